/*
 * Runs the cosine and sine transforms through two shared drivers, one for vectors and one for
 * matrices, and the FHT and Hilbert transforms in place. A Kind supplies the drivers with the
 * cores and the rule for the table length, so the drivers hold no case for sine or cosine. Both
 * drivers take a size below 1 to mean the size of the input, which the inverse functions use by
 * passing 0. The drivers' codes go through EmptyOnError with the output.
 */
#include "transform/real_transforms.h"

#include "entry/transform/call_site.h"
#include "frame/memory.h"
#include "quern/transform.h"

namespace {

// In one dimension a kind has a forward core or an inverse one, whose parameters differ.
struct Kind {
  // Gives the table length for a transform length. The two can differ, so the drivers must reserve
  // by this result and not by the transform length itself.
  int64_t (*table_length)(int32_t);
  // Just one of `forward` and `inverse` is set in each kind. Transform1D calls `forward` without a
  // test once `inverse` is null, so a kind with neither would crash there.
  decltype(quern::DCT1D)* forward;
  decltype(quern::InvDCT1D)* inverse;
  // Both directions share this signature, so one field is enough for matrices.
  quern::RealTransform2D* matrix;
};

// The forward and inverse kinds of a family use the same length rule, so equal transform lengths
// ask for equal table lengths.
constexpr Kind kCosine = {quern::DctTableLength, quern::DCT1D, nullptr, quern::DCT2D};
constexpr Kind kInverseCosine = {quern::DctTableLength, nullptr, quern::InvDCT1D, quern::InvDCT2D};
constexpr Kind kSine = {quern::DstTableLength, quern::DST1D, nullptr, quern::DST2D};
constexpr Kind kInverseSine = {quern::DstTableLength, nullptr, quern::InvDST1D, quern::InvDST2D};

// The forward core gets Length(x) as well as `length`, so the two may differ. The inverse core
// gets `length` alone, so for an inverse kind it must equal Length(x). The inverse callers ensure
// that by passing 0.
ErrorCode Transform1D(const Kind& kind, RealVector x, RealVector out, int32_t length, CallSite site) {
  if (IsEmpty(x)) return kErrEmptyInput;
  if (length < 1) length = Length(x);
  QUERN_TRY(Resize(out, length));
  const qxfft_table* table = site.Reserve(kind.table_length(length));
  // The scratch space is sized by the table length too. One test then covers both the table and
  // the scratch, and it has to pass before either is used.
  const quern::Scratch<double> work(2, kind.table_length(length));
  if (!table || !work) return kErrOutOfMemory;
  if (kind.inverse) return kind.inverse(Data(x), Data(out), 1, 1, length, work, table);
  return kind.forward(table, Data(x), Length(x), Data(out), 1, 1, length, work);
}

// If the sizes match, the core reads x and writes `out`. Otherwise x is first cut or padded into
// `out`, and the core works there in place. A 3 by 3 input with rows 4 and cols 2 gives a 4 by 2
// output whose last row is zero before the transform.
ErrorCode Transform2D(const Kind& kind, RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, CallSite site) {
  if (IsEmpty(x)) return kErrEmptyInput;
  if (rows < 1) rows = Rows(x);
  if (cols < 1) cols = Cols(x);
  const bool same_size = rows == Rows(x) && cols == Cols(x);
  // Zeros are needed just where the copy may leave cells of `out` unfilled. The copy must come
  // later, or this step would wipe it.
  QUERN_TRY(same_size ? Resize(out, rows, cols) : ResizeToZeros(out, rows, cols));
  // Rows come first here and in the callers' slot pairs, the reverse of the order in the Fourier
  // functions. The test below relies on the second table being null if either reservation fails.
  const auto [table_rows, table_cols] = site.ReserveBoth(kind.table_length(rows), kind.table_length(cols));
  if (!table_cols) return kErrOutOfMemory;
  if (!same_size) quern::CopySubMatrix(Data(x), Rows(x), Cols(x), Data(out), rows, cols);
  // With a changed size both pointers are Data(out), so the matrix cores must accept the same
  // block as input and output.
  return kind.matrix(Data(same_size ? x : out), Data(out), rows, cols, table_rows, table_cols);
}

}  // namespace

ErrorCode DCT_1DH(RealVector x, RealVector out, int32_t length, PlanCell** slot) {
  return EmptyOnError(Transform1D(kCosine, x, out, length, slot), out);
}

ErrorCode DCT_1DH_IDP(RealVector x, RealVector out, int32_t length, InstanceHolder** instanceData) {
  return EmptyOnError(Transform1D(kCosine, x, out, length, instanceData), out);
}

// There is no length parameter: the 0 makes Transform1D use the length of x.
ErrorCode InvDCT_1DH(RealVector x, RealVector out, PlanCell** slot) {
  return EmptyOnError(Transform1D(kInverseCosine, x, out, 0, slot), out);
}

ErrorCode InvDCT_1DH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform1D(kInverseCosine, x, out, 0, instanceData), out);
}

ErrorCode DCT_2DH(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, PlanCell** slotRows, PlanCell** slotCols) {
  return EmptyOnError(Transform2D(kCosine, x, out, rows, cols, {slotRows, slotCols}), out);
}

ErrorCode DCT_2DH_IDP(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, InstanceHolder** instanceData) {
  return EmptyOnError(Transform2D(kCosine, x, out, rows, cols, instanceData), out);
}

ErrorCode InvDCT_2DH(RealMatrix x, RealMatrix out, PlanCell** slotRows, PlanCell** slotCols) {
  return EmptyOnError(Transform2D(kInverseCosine, x, out, 0, 0, {slotRows, slotCols}), out);
}

ErrorCode InvDCT_2DH_IDP(RealMatrix x, RealMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform2D(kInverseCosine, x, out, 0, 0, instanceData), out);
}

ErrorCode DST_1DH(RealVector x, RealVector out, int32_t length, PlanCell** slot) {
  return EmptyOnError(Transform1D(kSine, x, out, length, slot), out);
}

ErrorCode DST_1DH_IDP(RealVector x, RealVector out, int32_t length, InstanceHolder** instanceData) {
  return EmptyOnError(Transform1D(kSine, x, out, length, instanceData), out);
}

ErrorCode InvDST_1DH(RealVector x, RealVector out, PlanCell** slot) {
  return EmptyOnError(Transform1D(kInverseSine, x, out, 0, slot), out);
}

ErrorCode InvDST_1DH_IDP(RealVector x, RealVector out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform1D(kInverseSine, x, out, 0, instanceData), out);
}

ErrorCode DST_2DH(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, PlanCell** slotRows, PlanCell** slotCols) {
  return EmptyOnError(Transform2D(kSine, x, out, rows, cols, {slotRows, slotCols}), out);
}

ErrorCode DST_2DH_IDP(RealMatrix x, RealMatrix out, int32_t rows, int32_t cols, InstanceHolder** instanceData) {
  return EmptyOnError(Transform2D(kSine, x, out, rows, cols, instanceData), out);
}

ErrorCode InvDST_2DH(RealMatrix x, RealMatrix out, PlanCell** slotRows, PlanCell** slotCols) {
  return EmptyOnError(Transform2D(kInverseSine, x, out, 0, 0, {slotRows, slotCols}), out);
}

ErrorCode InvDST_2DH_IDP(RealMatrix x, RealMatrix out, InstanceHolder** instanceData) {
  return EmptyOnError(Transform2D(kInverseSine, x, out, 0, 0, instanceData), out);
}

// There is no output array here or in the functions below: the result replaces the content of x.
ErrorCode FHTH(RealVector x, PlanCell** slot) { return TransformInPlace(quern::FHT, x, slot); }

ErrorCode FHTH_IDP(RealVector x, InstanceHolder** instanceData) {
  return TransformInPlace(quern::FHT, x, instanceData);
}

ErrorCode InvFHTH(RealVector x, PlanCell** slot) { return TransformInPlace(quern::InvFHT, x, slot); }

ErrorCode InvFHTH_IDP(RealVector x, InstanceHolder** instanceData) {
  return TransformInPlace(quern::InvFHT, x, instanceData);
}

ErrorCode FastHilbertTransformH(RealVector x, PlanCell** slot) { return TransformInPlace(quern::FastHilbert, x, slot); }

ErrorCode FastHilbertTransformH_IDP(RealVector x, InstanceHolder** instanceData) {
  return TransformInPlace(quern::FastHilbert, x, instanceData);
}

ErrorCode InvFastHilbertTransformH(RealVector x, PlanCell** slot) {
  return TransformInPlace(quern::InvFastHilbert, x, slot);
}

ErrorCode InvFastHilbertTransformH_IDP(RealVector x, InstanceHolder** instanceData) {
  return TransformInPlace(quern::InvFastHilbert, x, instanceData);
}
