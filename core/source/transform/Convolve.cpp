#include "transform/convolve.h"

#include <algorithm>
#include <cmath>

#include "frame/integers.h"
#include "frame/memory.h"
#include "transform/fir.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// The arithmetic of a transform of this length, roughly.
double TransformCost(int32_t size) { return size * std::log2(static_cast<double>(size)); }

// The length of the transforms by which a sequence of `longer` values is best convolved with one of `shorter`: that
// of one padded transform of both, or a shorter one that takes the longer sequence in blocks.
int32_t BlockLength(int32_t longer, int32_t shorter, int32_t length) {
  const int32_t whole = next_smooth_length(length);
  int32_t best = whole;
  double least = 3 * TransformCost(whole);
  for (int64_t size = 8; size < whole && size <= int64_t{1} << 24; size *= 2) {
    const int64_t step = size - shorter + 1;
    if (step < shorter) continue;
    const double blocks = std::ceil(static_cast<double>(longer) / static_cast<double>(step));
    const double cost = (2 * blocks + 1) * TransformCost(static_cast<int32_t>(size));
    if (cost < least) {
      least = cost;
      best = static_cast<int32_t>(size);
    }
  }
  return best;
}

// Overwrites `padded` with its circular convolution with the sequence whose transform is `other`, of which the first
// `count` values are wanted. The product of the spectra is lowered where it would overflow and the result need not.
template <class T>
ErrorCode ConvolveWithSpectrum(const PlanReference& plan, const T* other, T* padded, T* spectrum, int32_t size,
                               int32_t count) {
  QUERN_TRY(Dft(plan, padded, spectrum));
  const int32_t excess = LowerForProduct(spectrum, other, size);
  if constexpr (kIsComplex<T>) {
    CxMultiplyArray(spectrum, other, size, spectrum);
  } else {
    HalfComplexMultiply(spectrum, other, spectrum, size);
  }
  QUERN_TRY(InverseDft(plan, spectrum, padded));
  ScaleByPowerOfTwo(padded, count, excess);
  return kOk;
}

// Circular convolutions of `size`, with padding enough that nothing wraps round: of the whole sequences if that is
// their length, else of blocks of g with s, whose overlaps add up (overlap-add). s is the shorter.
template <class T>
ErrorCode ConvolveByFft(const T* g, int32_t q, const T* s, int32_t p, T* y, int32_t length) {
  const int32_t size = BlockLength(q, p, length), step = size - p + 1;
  Scratch<T> work(3, size);
  if (!work) return kErrOutOfMemory;
  const PlanReference plan(size);
  if (!plan) return kErrOutOfMemory;

  T* padded = work;
  T* s_spectrum = padded + size;
  T* spectrum = s_spectrum + size;
  PadWithZeros(s, p, padded, size);
  QUERN_TRY(Dft(plan, padded, s_spectrum));
  if (step >= q) {
    PadWithZeros(g, q, padded, size);
    QUERN_TRY(ConvolveWithSpectrum(plan, s_spectrum, padded, spectrum, size, length));
    std::copy_n(padded, length, y);
    return kOk;
  }
  std::fill_n(y, length, T{});
  for (int32_t start = 0; start < q; start += std::min(step, q - start)) {
    const int32_t count = std::min(step, q - start), reach = count + p - 1;
    PadWithZeros(g + start, count, padded, size);
    QUERN_TRY(ConvolveWithSpectrum(plan, s_spectrum, padded, spectrum, size, reach));
    for (int32_t i = 0; i < reach; ++i) y[start + i] += padded[i];
  }
  return kOk;
}

template <class T>
ErrorCode ConvolveSequences(const T* x, int32_t n, const T* h, int32_t m, int32_t algorithm, T* y) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  const int32_t length = ElementCount(int64_t{n} + m - 1);
  if (length < 0) return kErrOutOfMemory;
  if (algorithm == kConvolutionFft) {
    return n >= m ? ConvolveByFft(x, n, h, m, y, length) : ConvolveByFft(h, m, x, n, y, length);
  }
  if (algorithm != kConvolutionDirect) return kErrInvalidSelector;
  std::fill_n(y, length, T{});
  AccumulateConvolution(x, n, h, m, 0, length, y);
  return kOk;
}

}  // namespace

ErrorCode ConvolveReal(const double* x, int32_t n, const double* h, int32_t m, int32_t algorithm, double* y) {
  return ConvolveSequences(x, n, h, m, algorithm, y);
}

ErrorCode ConvolveCx(const Complex* x, int32_t n, const Complex* h, int32_t m, Complex* y, int32_t algorithm) {
  return ConvolveSequences(x, n, h, m, algorithm, y);
}

}  // namespace quern
