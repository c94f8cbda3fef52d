// Outlier removal.

#include "fitting/outliers.h"

#include "entry/fitting/fit_entry.h"
#include "frame/memory.h"

namespace {

// Holds handles and not elements, so a copy refers to the same arrays, and resizing a member of
// `kept` reaches the caller. The entry points fill it by position: y, x, weights.
struct DataSet {
  RealVector y, x, weights;
};

ErrorCode CheckLengths(DataSet data) {
  if (IsEmpty(data.y)) return kErrEmptyInput;
  const int32_t n = Length(data.y);
  return Length(data.x) == n && WeightsSuit(data.weights, n) ? kOk : kErrLengthMismatch;
}

ErrorCode KeepValues(RealVector values, const uint8_t* mask, int32_t num_kept, RealVector kept) {
  // num_kept must equal the number of unmasked entries, since the copy below fills exactly that
  // many places. Absent weights give an empty result: with 5 points and 3 kept, y and x get 3
  // elements and empty weights get 0.
  if (Resize(kept, IsEmpty(values) ? 0 : num_kept) != kOk) return kErrOutOfMemory;
  quern::CopyUnmasked(Data(values), mask, Length(values), Data(kept));
  return kOk;
}

ErrorCode KeepPoints(DataSet data, const uint8_t* mask, int32_t num_kept, DataSet kept) {
  QUERN_TRY(KeepValues(data.y, mask, num_kept, kept.y));
  QUERN_TRY(KeepValues(data.x, mask, num_kept, kept.x));
  return KeepValues(data.weights, mask, num_kept, kept.weights);
}

ErrorCode RemoveListed(DataSet data, IntVector indices, DataSet kept, ByteVector mask) {
  QUERN_TRY(CheckLengths(data));
  if (IsEmpty(indices)) return kErrEmptyInput;
  // The mask is a result as well as a working array. It needs one byte per point before the core
  // marks the points to drop.
  if (ResizeLike(mask, data.y) != kOk) return kErrOutOfMemory;
  int32_t num_kept;
  QUERN_TRY(quern::RmvOutlierIndx(Length(mask), Data(indices), Length(indices), Data(mask), &num_kept));
  return KeepPoints(data, Data(mask), num_kept, kept);
}

ErrorCode RemoveOutOfRange(DataSet data, RealVector limits, int32_t mode, DataSet kept, IntVector removed) {
  QUERN_TRY(CheckLengths(data));
  if (IsEmpty(limits)) return kErrEmptyInput;
  const int32_t n = Length(data.y);
  const quern::Scratch<uint8_t> mask(n);
  if (!mask) return kErrOutOfMemory;
  int32_t num_kept;
  QUERN_TRY(quern::RmvOutlierRng(Data(data.x), Data(data.y), n, Data(limits), Length(limits), mode, mask, &num_kept));
  // The list must have room for each masked point before ListMasked writes it: 10 points with 7
  // kept leave 3 indices.
  if (Resize(removed, n - num_kept) != kOk) return kErrOutOfMemory;
  quern::ListMasked(mask, n, Data(removed));
  return KeepPoints(data, mask, num_kept, kept);
}

}  // namespace

ErrorCode RmvOutlierIndx_head(RealVector y, RealVector x, RealVector weights, IntVector indices, RealVector yKept,
                              RealVector xKept, RealVector weightsKept, ByteVector mask) {
  const ErrorCode status = RemoveListed({y, x, weights}, indices, {yKept, xKept, weightsKept}, mask);
  return EmptyOnError(status, yKept, xKept, weightsKept, mask);
}

ErrorCode RmvOutlierRng_head(RealVector y, RealVector x, RealVector weights, RealVector limits, int32_t mode,
                             RealVector yKept, RealVector xKept, RealVector weightsKept, IntVector removed) {
  const ErrorCode status = RemoveOutOfRange({y, x, weights}, limits, mode, {yKept, xKept, weightsKept}, removed);
  return EmptyOnError(status, yKept, xKept, weightsKept, removed);
}
