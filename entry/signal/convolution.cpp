/*
 * Convolves, correlates and deconvolves real and complex vectors and matrices. Vector routines
 * size the output for the full result, n + m - 1, before they call the core, and matrix routines
 * derive it from the mode. AutoCorrelation and Deconvolution reuse x for the result, so the length
 * of x changes. Which failures clear the output differs between entry points and depends on where
 * the check sits relative to EmptyOnError or Report.
 */
#include "signal/convolution.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "quern/signal.h"

namespace {

template <class T>
HostStatus SizeForConvolution(ArrayHandle<T, 1> y, int32_t n, int32_t m) {
  // Lengths 5 and 3 give 7. Widening n first keeps the sum from overflowing 32 bits.
  return Resize(y, int64_t{n} + m - 1);
}

ErrorCode ConvolveVectors(RealVector x, RealVector h, RealVector y, int32_t algorithm) {
  const int32_t n = Length(x), m = Length(h);
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (SizeForConvolution(y, n, m) != kOk) return kErrOutOfMemory;
  return quern::ConvolveInRange(Data(x), n, Data(h), m, algorithm, Data(y));
}

ErrorCode CorrelateVectors(RealVector x, RealVector y, RealVector out, int32_t algorithm, int32_t normalisation) {
  const int32_t n = Length(x), m = Length(y);
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (SizeForConvolution(out, n, m) != kOk) return kErrOutOfMemory;
  return quern::CorrelateReal(Data(x), n, Data(y), m, algorithm, Data(out), normalisation);
}

ErrorCode Autocorrelate(RealVector x, int32_t normalisation) {
  const int32_t n = Length(x);
  if (n < 1) return kErrEmptyInput;
  // x is both the input and the result, and it is about to be resized and overwritten, so the
  // samples must be copied out first.
  const quern::Scratch<double> copy = quern::ScratchCopy(Data(x), n);
  if (!copy) return kErrOutOfMemory;
  // With n = 4 the array grows to 7, and the fill below zeroes elements 4 to 6.
  if (SizeForConvolution(x, n, n) != kOk) return kErrOutOfMemory;
  std::fill(Data(x) + n, Data(x) + Length(x), 0);  // The caller gets to see it after an error too.
  return quern::CorrelateReal(copy, n, copy, n, kConvolutionFft, Data(x), normalisation);
}

ErrorCode CombineComplex(ComplexVector x, ComplexVector h, ComplexVector y, int32_t algorithm, int32_t correlate,
                         uint32_t normalisation) {
  const int32_t n = Length(x), m = Length(h);
  QUERN_TRY(SizeForConvolution(y, n, m));
  // normalisation has no effect on a convolution, so even an out-of-range value is accepted on
  // this path.
  if (!correlate) return quern::ConvolveInRange(Data(x), n, Data(h), m, algorithm, Data(y));
  // y has already been resized by now; the caller's EmptyOnError handles it when this check fails.
  if (normalisation > kCorrelationBiased) return kErrInvalidSelector;
  return quern::CorrelateCx(Data(x), n, Data(h), m, Data(y), algorithm, static_cast<int32_t>(normalisation));
}

// Sizes y and returns core(). A failed check leaves y as it was.
template <class T, class Core>
ErrorCode CombineMatrices(ArrayHandle<T, 2> x, ArrayHandle<T, 2> h, ArrayHandle<T, 2> y, uint32_t mode, Core core) {
  QUERN_TRY(quern::CheckConvolution2D(Rows(x), Cols(x), Rows(h), Cols(h), mode));
  // Rows and columns are sized separately. In full mode a 4 by 4 x with a 3 by 3 h gives a 6 by 6
  // y.
  const HostStatus resized =
      Resize(y, quern::SpanOfMode(mode, Rows(x), Rows(h)).count, quern::SpanOfMode(mode, Cols(x), Cols(h)).count);
  return EmptyOnError(resized == kOk ? core() : kErrOutOfMemory, y);
}

template <class T>
ErrorCode ConvolveMatrices(ArrayHandle<T, 2> x, ArrayHandle<T, 2> h, ArrayHandle<T, 2> y, uint32_t mode,
                           int32_t algorithm) {
  // The lambda copies the handles, not the arrays, and runs after y has been resized. Data(y) must
  // be evaluated inside it, since resizing can move the storage.
  return CombineMatrices(x, h, y, mode, [=] {
    return quern::Convolve2D(Data(x), Rows(x), Cols(x), Data(h), Rows(h), Cols(h), Data(y), mode, algorithm);
  });
}

template <class T>
ErrorCode CorrelateMatrices(ArrayHandle<T, 2> x, ArrayHandle<T, 2> h, ArrayHandle<T, 2> y, int32_t algorithm) {
  // Correlate2D takes no mode, so y is given the full size here.
  return CombineMatrices(x, h, y, kConvolutionFull, [=] {
    return quern::Correlate2D(Data(x), Rows(x), Cols(x), Data(h), Rows(h), Cols(h), Data(y), algorithm);
  });
}

ErrorCode Deconvolve(RealVector x, RealVector h) {
  constexpr int32_t kLongest = 1 << 23;
  const int32_t n = Length(x), m = Length(h);
  // Neither vector may exceed 8,388,608 elements, which is 1 << 23; exactly that length is still
  // accepted.
  if (n > kLongest || m > kLongest) return kErrLengthTooLarge;
  QUERN_TRY(quern::DeconvolveReal(Data(x), n, Data(h), m, Data(x)));
  // This undoes the length of a full convolution: 7 samples deconvolved by 3 leave 5. It has to
  // wait until the core has finished, because the core reads all n samples.
  Shrink(x, n - m + 1);
  return kOk;
}

}  // namespace

HostStatus Convolution(RealVector x, RealVector h, RealVector y, const int32_t* algorithm, ErrorCode* errorOut) {
  return Report(ConvolveVectors(x, h, y, *algorithm), errorOut, y);
}

HostStatus Rxy80(RealVector x, RealVector y, RealVector out, const int32_t* algorithm, int32_t normalisation,
                 ErrorCode* errorOut) {
  return Report(CorrelateVectors(x, y, out, *algorithm, normalisation), errorOut, out);
}

HostStatus Rxy(RealVector x, RealVector y, RealVector out, const int32_t* algorithm, ErrorCode* errorOut) {
  return Rxy80(x, y, out, algorithm, kCorrelationRaw, errorOut);
}

HostStatus AutoCorrelation80(RealVector x, int32_t normalisation, ErrorCode* errorOut) {
  // x isn't handed to Report, so a failure doesn't clear it and the caller keeps the array in its
  // current state.
  return Report(Autocorrelate(x, normalisation), errorOut);
}

HostStatus AutoCorrelation(RealVector x, ErrorCode* errorOut) {
  return AutoCorrelation80(x, kCorrelationRaw, errorOut);
}

ErrorCode CxConvolution(ComplexVector x, ComplexVector h, ComplexVector y, int32_t algorithm, int32_t correlate,
                        uint32_t normalisation) {
  // Returning before EmptyOnError leaves y untouched for empty input, whereas later failures clear
  // it.
  if (IsEmpty(x) || IsEmpty(h)) return kErrEmptyInput;
  return EmptyOnError(CombineComplex(x, h, y, algorithm, correlate, normalisation), y);
}

ErrorCode Convolve_2DH(RealMatrix x, RealMatrix h, RealMatrix y, uint32_t mode, int32_t algorithm) {
  // No EmptyOnError is needed here: CombineMatrices applies it to y itself, after its size check
  // has passed.
  return ConvolveMatrices(x, h, y, mode, algorithm);
}

ErrorCode CxConvolve_2DH(ComplexMatrix x, ComplexMatrix h, ComplexMatrix y, uint32_t mode, int32_t algorithm) {
  return ConvolveMatrices(x, h, y, mode, algorithm);
}

ErrorCode Correlation_2DH(RealMatrix x, RealMatrix h, RealMatrix y, int32_t algorithm) {
  return CorrelateMatrices(x, h, y, algorithm);
}

ErrorCode CxCorrelation_2DH(ComplexMatrix x, ComplexMatrix h, ComplexMatrix y, int32_t algorithm) {
  return CorrelateMatrices(x, h, y, algorithm);
}

ErrorCode Deconvolution(RealVector x, RealVector h, ErrorCode* errorOut) {
  // A failure clears x, including when a vector is merely too long, so the caller's samples are
  // gone in that case.
  return *errorOut = EmptyOnError(Deconvolve(x, h), x);
}
