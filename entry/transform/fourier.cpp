/*
 * Turns array handles into the raw pointers, lengths and tables that the Fourier cores in quern
 * take. A call goes through one of the templates, which checks the input, reserves tables through
 * the CallSite, resizes the output and then runs the core. The functions below the namespace fix
 * the element types and build the CallSite from PlanCell slots or from an InstanceHolder. They
 * hand the resulting code and the output to EmptyOnError, or call a fuller function that does.
 */
#include "transform/fourier.h"

#include "entry/transform/call_site.h"
#include "quern/transform.h"

namespace {

// The result has `length` elements, however many x has left after `start`. The core is therefore
// told both numbers, one through the table and one as a count. With 10 elements, start 4 and
// length 8 it gets 6 elements and a table reserved for 8.
template <class T>
ErrorCode Forward(ArrayHandle<T, 1> x, ComplexVector out, CallSite site, int32_t start, int32_t length, int32_t shift) {
  // This test comes first because a length of 0 would fail the range test for every start and so
  // hide the real cause.
  if (IsEmpty(x)) return kErrEmptyInput;
  if (start < 0 || start >= Length(x)) return kErrIndexOutOfRange;
  if (length < 1) return kErrTransformLength;
  const qxfft_table* table = site.Reserve(length);
  if (!table) return kErrOutOfMemory;
  QUERN_TRY(Resize(out, length));
  // The pointer moves forward by `start`, so the count must shrink by as much, or it would reach
  // past the end of x. Data(out) has to be read after Resize, which can move the block.
  return quern::FullSpectrum(table, Data(x) + start, Length(x) - start, shift, Data(out));
}

// For a transform whose output is as long as its input.
template <class In, class Out, class Core>
ErrorCode Transform(ArrayHandle<In, 1> in, ArrayHandle<Out, 1> out, CallSite site, Core core) {
  if (IsEmpty(in)) return kErrEmptyInput;
  // Input and output have the same length, so one table length describes the whole transform.
  const qxfft_table* table = site.Reserve(Length(in));
  if (!table) return kErrOutOfMemory;
  QUERN_TRY(ResizeLike(out, in));
  return core(table, Data(in), Data(out));
}

// Transform gives its core a table, an input and an output and nothing more, so the lambda carries
// `shift` and puts the arguments in the order that InvertFullSpectrum takes. T follows from the
// type of `out`, which lets one body serve real and complex results.
template <class T>
ErrorCode Inverse(ComplexVector spectrum, ArrayHandle<T, 1> out, CallSite site, int32_t shift) {
  return Transform(spectrum, out, site, [shift](const qxfft_table* table, const Complex* in, T* x) {
    return quern::InvertFullSpectrum(table, in, shift, x);
  });
}

// The result is rows by cols, whatever the size of x. Unlike Forward, this hands over the matrix
// from its first element with its full size, and passes the corner as two separate indices.
template <class T>
ErrorCode Forward2D(ArrayHandle<T, 2> x, int32_t start_row, int32_t start_col, int32_t rows, int32_t cols,
                    int32_t shift, ComplexMatrix out, CallSite site) {
  if (IsEmpty(x)) return kErrEmptyInput;
  if (start_row >= Rows(x) || start_col >= Cols(x)) return kErrIndexOutOfRange;
  if (rows < 1 || cols < 1) return kErrInconsistentSizes;
  // A row of the result has `cols` elements, so the first table is the one for length `cols`.
  // Testing the second table alone relies on ReserveBoth leaving it null when either reservation
  // fails.
  const auto [table_cols, table_rows] = site.ReserveBoth(cols, rows);
  if (!table_rows) return kErrOutOfMemory;
  QUERN_TRY(Resize(out, rows, cols));
  return quern::Fft2D(table_cols, table_rows, Data(x), Rows(x), Cols(x), start_row, start_col, shift, Data(out));
}

// Takes the output's shape from the spectrum, so there are no sizes to check beyond emptiness.
template <class T>
ErrorCode Inverse2D(ComplexMatrix spectrum, int32_t shift, ArrayHandle<T, 2> out, CallSite site) {
  if (IsEmpty(spectrum)) return kErrEmptyInput;
  const auto [table_cols, table_rows] = site.ReserveBoth(Cols(spectrum), Rows(spectrum));
  if (!table_rows) return kErrOutOfMemory;
  QUERN_TRY(ResizeLike(out, spectrum));
  return quern::InverseFft2D(table_cols, table_rows, Data(spectrum), shift, Data(out));
}

}  // namespace

ErrorCode CxQXFFTH80(ComplexVector x, ComplexVector out, PlanCell** slot, int32_t start, int32_t length,
                     int32_t shift) {
  return EmptyOnError(Forward(x, out, slot, start, length, shift), out);
}

ErrorCode CxQXFFTH80_IDP(ComplexVector x, ComplexVector out, InstanceHolder** instanceData, int32_t start,
                         int32_t length, int32_t shift) {
  return EmptyOnError(Forward(x, out, instanceData, start, length, shift), out);
}

// An empty x makes the length 0 here, yet the caller still gets kErrEmptyInput, as Forward tests
// for that before it looks at the length.
ErrorCode CxQXFFTH(ComplexVector x, ComplexVector out, PlanCell** slot) {
  return CxQXFFTH80(x, out, slot, 0, Length(x), 0);
}

ErrorCode ReQXFFTH80(RealVector x, ComplexVector out, PlanCell** slot, int32_t start, int32_t length, int32_t shift) {
  return EmptyOnError(Forward(x, out, slot, start, length, shift), out);
}

ErrorCode ReQXFFTH80_IDP(RealVector x, ComplexVector out, InstanceHolder** instanceData, int32_t start, int32_t length,
                         int32_t shift) {
  return EmptyOnError(Forward(x, out, instanceData, start, length, shift), out);
}

ErrorCode ReQXFFTH(RealVector x, ComplexVector out, PlanCell** slot) {
  return ReQXFFTH80(x, out, slot, 0, Length(x), 0);
}

// Has no start or length, because the inverse uses the whole spectrum and returns as many
// elements.
ErrorCode InvCxQXFFTH80(ComplexVector spectrum, ComplexVector out, PlanCell** slot, int32_t shift) {
  return EmptyOnError(Inverse(spectrum, out, slot, shift), out);
}

ErrorCode InvCxQXFFTH80_IDP(ComplexVector spectrum, ComplexVector out, InstanceHolder** instanceData, int32_t shift) {
  return EmptyOnError(Inverse(spectrum, out, instanceData, shift), out);
}

ErrorCode InvCxQXFFTH(ComplexVector spectrum, ComplexVector out, PlanCell** slot) {
  return InvCxQXFFTH80(spectrum, out, slot, 0);
}

ErrorCode InvReQXFFTH80(ComplexVector spectrum, RealVector out, PlanCell** slot, int32_t shift) {
  return EmptyOnError(Inverse(spectrum, out, slot, shift), out);
}

ErrorCode InvReQXFFTH80_IDP(ComplexVector spectrum, RealVector out, InstanceHolder** instanceData, int32_t shift) {
  return EmptyOnError(Inverse(spectrum, out, instanceData, shift), out);
}

ErrorCode InvReQXFFTH(ComplexVector spectrum, RealVector out, PlanCell** slot) {
  return InvReQXFFTH80(spectrum, out, slot, 0);
}

// The half-complex form keeps the spectrum of n real values in n real values, so Transform fits
// without a change of length, and the core can be passed without a lambda.
ErrorCode ReQXFFTHCH(RealVector x, RealVector out, PlanCell** slot) {
  return EmptyOnError(Transform(x, out, slot, quern::HalfComplexSpectrum), out);
}

ErrorCode ReQXFFTHCH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform(x, out, instanceData, quern::HalfComplexSpectrum), out);
}

ErrorCode InvReQXFFTHCH(RealVector spectrum, RealVector out, PlanCell** slot) {
  return EmptyOnError(Transform(spectrum, out, slot, quern::InvertHalfComplex), out);
}

ErrorCode InvReQXFFTHCH_IDP(RealVector spectrum, RealVector out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform(spectrum, out, instanceData, quern::InvertHalfComplex), out);
}

// The slots are listed with columns first to match the ReserveBoth call in Forward2D. If one order
// changed without the other, each length would be reserved in the other's slot.
ErrorCode CxFFT2D_H(ComplexMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                    int32_t shift, ComplexMatrix out, PlanCell** slotCols, PlanCell** slotRows) {
  return EmptyOnError(Forward2D(x, startRow, startCol, outRows, outCols, shift, out, {slotCols, slotRows}), out);
}

ErrorCode CxFFT2D_H_IDP(ComplexMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                        int32_t shift, ComplexMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Forward2D(x, startRow, startCol, outRows, outCols, shift, out, instanceData), out);
}

ErrorCode ReFFT2D_H(RealMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols, int32_t shift,
                    ComplexMatrix out, PlanCell** slotCols, PlanCell** slotRows) {
  return EmptyOnError(Forward2D(x, startRow, startCol, outRows, outCols, shift, out, {slotCols, slotRows}), out);
}

ErrorCode ReFFT2D_H_IDP(RealMatrix x, int32_t startRow, int32_t startCol, int32_t outRows, int32_t outCols,
                        int32_t shift, ComplexMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Forward2D(x, startRow, startCol, outRows, outCols, shift, out, instanceData), out);
}

ErrorCode CxInvFFT2D_H(ComplexMatrix spectrum, int32_t shift, ComplexMatrix out, PlanCell** slotCols,
                       PlanCell** slotRows) {
  return EmptyOnError(Inverse2D(spectrum, shift, out, {slotCols, slotRows}), out);
}

ErrorCode CxInvFFT2D_H_IDP(ComplexMatrix spectrum, int32_t shift, ComplexMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Inverse2D(spectrum, shift, out, instanceData), out);
}

ErrorCode ReInvFFT2D_H(ComplexMatrix spectrum, int32_t shift, RealMatrix out, PlanCell** slotCols,
                       PlanCell** slotRows) {
  return EmptyOnError(Inverse2D(spectrum, shift, out, {slotCols, slotRows}), out);
}

ErrorCode ReInvFFT2D_H_IDP(ComplexMatrix spectrum, int32_t shift, RealMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Inverse2D(spectrum, shift, out, instanceData), out);
}
