// What Rader's method needs for a prime p: the orders in which it reads and writes, and the spectrum of its kernel.

#include <cmath>

#include "fft/fft.h"
#include "fft/roots.h"

namespace quern {
namespace {

void FillPermutations(int32_t p, int32_t* gather, int32_t* scatter) {
  const int32_t g = PrimitiveRoot(p);
  gather[0] = scatter[0] = 0;
  gather[1] = scatter[1] = 1;
  for (int32_t q = 1; q < p - 1; ++q) gather[p - q] = scatter[q + 1] = ProductModulo(scatter[q], g, p);
}

// The kernel's spectrum is made of Gauss sums, which are -1 at the start and have the modulus √p elsewhere. Holding it
// to that takes out much of the error of the transform that made it, which nested stages would multiply.
void NormaliseGaussSums(int32_t p, double* re, double* im) {
  const double modulus = std::sqrt(p) / (p - 1);
  re[0] = -1.0 / (p - 1);
  im[0] = 0;
  for (int32_t k = 1; k < p - 1; ++k) {
    const double scale = modulus / Abs(Complex(re[k], im[k]));
    re[k] *= scale;
    im[k] *= scale;
  }
}

// The kernel carries the scale of the inverse transform that ends the convolution.
ErrorCode FillKernelSpectrum(int32_t p, qxfft_stage* stage) {
  const int32_t length = p - 1;
  const Scratch<Complex> kernel(length);
  const UnitRoots roots(p);
  if (!kernel || !roots) return kErrOutOfMemory;
  for (int32_t j = 0; j < length; ++j) kernel[j] = roots(stage->rader_scatter[j + 1]) / length;
  const double* parts = Parts(kernel.data());
  const ErrorCode status =
      c2c_fft(stage->rader_table, parts, parts + 1, stage->rader_re, stage->rader_im, 2, 1, length);
  if (status == kOk) NormaliseGaussSums(p, stage->rader_re, stage->rader_im);
  return status;
}

// The arrays come before the inner table, so that a prime too large for the memory is refused before any work is done.
ErrorCode MakeRaderStage(int32_t p, qxfft_stage* stage) {
  stage->rader_gather = Scratch<int32_t>(p).Release();
  stage->rader_scatter = Scratch<int32_t>(p).Release();
  stage->rader_re = Scratch<double>(p - 1).Release();
  stage->rader_im = Scratch<double>(p - 1).Release();
  if (!stage->rader_gather || !stage->rader_scatter || !stage->rader_re || !stage->rader_im) return kErrOutOfMemory;
  stage->rader_table = build_table(p - 1);
  if (!stage->rader_table) return kErrOutOfMemory;
  FillPermutations(p, stage->rader_gather, stage->rader_scatter);
  return FillKernelSpectrum(p, stage);
}

}  // namespace

ErrorCode make_rader_tables(qxfft_table* table) {
  for (int32_t i = 0; i < table->nfactors; ++i) {
    if (table->kind[i] != FactorKind::kRader) continue;
    if (const ErrorCode status = MakeRaderStage(table->factor[i], table->stage[i]); status != kOk) return status;
  }
  return kOk;
}

}  // namespace quern
