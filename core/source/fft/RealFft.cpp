// The real drivers, which take their passes in the order of the complex ones. The inverse goes through the Hartley
// transform, which is its own inverse and one butterfly away from the half-complex spectrum (Bracewell, JOSA 73, 1983).

#include "fft/fft.h"
#include "fft/prime_stages.h"

namespace quern {
namespace {

ErrorCode RunLeaves(const qxfft_table* table, const double* in, double* out, ptrdiff_t is, ptrdiff_t os) {
  const int32_t i = table->nfactors - 1, f = table->factor[i], howmany = table->n / f;
  if (table->kind[i] == FactorKind::kCodelet) {
    table->r2hc[i](in, out, is, os, howmany, table->stage[i]->leaf_starts);
    return kOk;
  }
  const auto pass = table->kind[i] == FactorKind::kGeneric ? r2hc_generic : r2hc_rader;
  return pass(f, in, out, table->stage[i], is, os, howmany);
}

// Joins the leaves of a block whose length n is the product of the factors from i on.
ErrorCode r2hc_fft_stage(int32_t n, const qxfft_table* table, int32_t i, double* data, ptrdiff_t stride) {
  const int32_t f = table->factor[i], m = n / f;
  for (int32_t j = 0; i + 2 < table->nfactors && j < f; ++j) {
    const ErrorCode status = r2hc_fft_stage(m, table, i + 1, data + j * m * stride, stride);
    if (status != kOk) return status;
  }
  const qxfft_stage* stage = table->stage[i];
  if (table->kind[i] == FactorKind::kCodelet) {
    table->c2hc_tw[i](data, stage->tw_re, stage->tw_im, stride, m);
    return kOk;
  }
  return (table->kind[i] == FactorKind::kGeneric ? c2hc_tw_generic : c2hc_tw_rader)(f, data, stage, stride, m);
}

// H[k] = scale·(Re X[k] - Im X[k]), in place.
void HalfComplexToHartley(double* data, ptrdiff_t stride, int32_t n, double scale) {
  data[0] *= scale;
  if (n % 2 == 0) data[n / 2 * stride] *= scale;
  for (int32_t k = 1; k <= (n - 1) / 2; ++k) {
    const double re = data[k * stride] * scale, im = data[(n - k) * stride] * scale;
    data[k * stride] = re - im;
    data[(n - k) * stride] = re + im;
  }
}

}  // namespace

ErrorCode r2hc_fft(const qxfft_table* table, const double* in, double* out, int32_t is, int32_t os, int32_t n) {
  if (n != table->n) return kErrInternal;
  if (n == 1) {
    out[0] = in[0];
    return kOk;
  }
  const ErrorCode status = RunLeaves(table, in, out, is, os);
  return status != kOk || table->nfactors == 1 ? status : r2hc_fft_stage(n, table, 0, out, os);
}

ErrorCode hc2r_fft(const qxfft_table* table, double* in, double* out, int32_t is, int32_t os, int32_t n) {
  if (n != table->n) return kErrInternal;
  HalfComplexToHartley(in, is, n, 1.0 / n);
  const ErrorCode status = r2hc_fft(table, in, out, is, os, n);
  if (status == kOk) HalfComplexToHartley(out, os, n, 1);
  return status;
}

}  // namespace quern
