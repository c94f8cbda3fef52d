/*
 * Builds autocorrelation matrices for real and complex signals that may arrive in blocks. Both
 * entries share Correlate, which validates the lag and the stream state, sizes the two output
 * matrices and calls the core; history, correlation and count link one block to the next.
 */
#include "linalg/autocorrelation.h"

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode Correlate(ArrayHandle<T, 1> x, ArrayHandle<T, 1> history, ArrayHandle<T, 2> correlation,
                    ArrayHandle<T, 2> data, int32_t lag, int32_t method, int32_t* count) {
  const int32_t n = Length(x);
  QUERN_TRY(quern::CheckAutoCorrLag(n, lag, method));
  // The history must already hold exactly lag values; it is not resized here.
  if (Length(history) != lag) return kErrInternal;
  QUERN_TRY(quern::CheckAutoCorrStream(n, method, *count));

  // Widening lag first keeps the addition from overflowing. A lag of 3 gives an order of 4.
  const int64_t order = int64_t{lag} + 1, rows = quern::AutoCorrRows(n, lag, method);
  // A count of zero marks the first block, the only time correlation is resized. Later blocks
  // build on its contents, so its shape is merely verified below.
  if (*count == 0 && Resize(correlation, order, order) != kOk) return kErrOutOfMemory;
  if (!HasShape(data, rows, order) && Resize(data, rows, order) != kOk) return kErrOutOfMemory;
  if (!HasShape(correlation, order, order)) return kErrInternal;
  return quern::AutoCorrMtrx(Data(x), n, Data(history), lag, method, Data(correlation), Data(data), count);
}

}  // namespace

ErrorCode AutoCorrMtrxH(RealVector x, RealVector history, RealMatrix correlation, RealMatrix data, int32_t lag,
                        int32_t method, int32_t* count, const int32_t* /*previousLength*/) {
  return EmptyOnError(Correlate(x, history, correlation, data, lag, method, count), correlation, data);
}

ErrorCode CxAutoCorrMtrxH(ComplexVector x, ComplexVector history, ComplexMatrix correlation, ComplexMatrix data,
                          int32_t lag, int32_t method, int32_t* count, const int32_t* /*previousLength*/) {
  return EmptyOnError(Correlate(x, history, correlation, data, lag, method, count), correlation, data);
}
