// The complex drivers. All leaves run first, in the order of the input; the twiddle passes follow depth first, so that
// each finds its data in the nearest cache that can hold them.

#include "fft/fft.h"
#include "fft/prime_stages.h"

namespace quern {
namespace {

ErrorCode RunLeaves(const qxfft_table* table, const double* in_re, const double* in_im, double* out_re, double* out_im,
                    ptrdiff_t is, ptrdiff_t os) {
  const int32_t i = table->nfactors - 1, f = table->factor[i], howmany = table->n / f;
  if (table->kind[i] == FactorKind::kCodelet) {
    table->c2c[i](in_re, in_im, out_re, out_im, is, os, howmany, table->stage[i]->leaf_starts);
    return kOk;
  }
  const auto pass = table->kind[i] == FactorKind::kGeneric ? c2c_generic : c2c_rader;
  return pass(f, in_re, in_im, out_re, out_im, table->stage[i], is, os, howmany);
}

// Joins the leaves of a block whose length n is the product of the factors from i on.
ErrorCode c2c_fft_stage(int32_t n, const qxfft_table* table, int32_t i, double* re, double* im, ptrdiff_t stride) {
  const int32_t f = table->factor[i], m = n / f;
  for (int32_t j = 0; i + 2 < table->nfactors && j < f; ++j) {
    const ErrorCode status = c2c_fft_stage(m, table, i + 1, re + j * m * stride, im + j * m * stride, stride);
    if (status != kOk) return status;
  }
  const qxfft_stage* stage = table->stage[i];
  if (table->kind[i] == FactorKind::kCodelet) {
    table->c2c_tw[i](re, im, stage->tw_re, stage->tw_im, stride, m);
    return kOk;
  }
  return (table->kind[i] == FactorKind::kGeneric ? c2c_tw_generic : c2c_tw_rader)(f, re, im, stage, stride, m);
}

// X[k] and X[n - k] change places, and all are divided by n.
void ReverseAndScale(double* re, double* im, ptrdiff_t stride, int32_t n) {
  const double scale = 1.0 / n;
  re[0] *= scale;
  im[0] *= scale;
  for (int32_t k = 1; k <= n / 2; ++k) {
    const ptrdiff_t low = k * stride, high = (n - k) * stride;
    const double low_re = re[low], low_im = im[low], high_re = re[high], high_im = im[high];
    re[low] = high_re * scale;
    im[low] = high_im * scale;
    re[high] = low_re * scale;
    im[high] = low_im * scale;
  }
}

}  // namespace

ErrorCode c2c_fft(const qxfft_table* table, const double* in_re, const double* in_im, double* out_re, double* out_im,
                  int32_t is, int32_t os, int32_t n) {
  if (n != table->n) return kErrPlanLength;
  if (n == 1) {
    out_re[0] = in_re[0];
    out_im[0] = in_im[0];
    return kOk;
  }
  const ErrorCode status = RunLeaves(table, in_re, in_im, out_re, out_im, is, os);
  return status != kOk || table->nfactors == 1 ? status : c2c_fft_stage(n, table, 0, out_re, out_im, os);
}

ErrorCode c2c_ifft(const qxfft_table* table, const double* in_re, const double* in_im, double* out_re, double* out_im,
                   int32_t is, int32_t os, int32_t n) {
  const ErrorCode status = c2c_fft(table, in_re, in_im, out_re, out_im, is, os, n);
  if (status == kOk) ReverseAndScale(out_re, out_im, os, n);
  return status;
}

}  // namespace quern
