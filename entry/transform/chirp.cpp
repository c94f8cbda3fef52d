/*
 * Computes chirp z-transforms, their inverse and the Zak transform of real or complex vectors. The
 * shared templates check the arguments, size the output and call the core, while the entry points
 * decide what a failure does to the output. The Zak transform also needs a plan table, which is
 * kept between calls in a slot or in instance data, depending on the entry point.
 */
#include "transform/chirp.h"

#include "entry/transform/call_site.h"
#include "quern/transform.h"

namespace {

template <class T>
ErrorCode ChirpZ(ArrayHandle<T, 1> x, Complex a, Complex w, int32_t count, uint32_t algorithm, ComplexVector out) {
  if (IsEmpty(x)) return kErrEmptyInput;
  // The selector is unsigned, so this one comparison also catches a negative value from the
  // caller, which arrives as a very large one.
  if (algorithm > kChirpZConvolution) return kErrInvalidSelector;
  // A count below 1 means as many points as there are samples: 8 samples with count = 0 give 8
  // points.
  if (Resize(out, count < 1 ? Length(x) : count) != kOk) return kErrOutOfMemory;
  return quern::ChirpZT(Data(x), Length(x), algorithm, &a, &w, Data(out), Length(out));
}

ErrorCode InverseChirpZ(ComplexVector transform, Complex a, Complex w, int32_t count, ComplexVector out) {
  if (IsEmpty(transform)) return kErrEmptyInput;
  // The inverse may return fewer samples than the transform has points, but not more.
  if (count > Length(transform)) return kErrInconsistentSizes;
  if (Resize(out, count < 1 ? Length(transform) : count) != kOk) return kErrOutOfMemory;
  return quern::InvChirpZT(Data(transform), Length(transform), &a, &w, Data(out), Length(out));
}

template <class T>
ErrorCode Zak(ArrayHandle<T, 1> x, int32_t decimation, int32_t length, int32_t shift, int32_t count, ComplexVector out,
              CallSite site) {
  if (decimation < 1) return kErrOrderTooLow;
  if (length < 1 || count < 1) return kErrTransformLength;
  // Empty input succeeds with an empty output, but only after the parameters have passed their
  // checks.
  if (IsEmpty(x)) {
    Empty(out);
    return kOk;
  }
  // The product must fit in 32 bits: a decimation of 65536 with a length of 32768 gives
  // 2147483648, one too many.
  if (quern::ElementCount(decimation, length) < 0) return kErrLengthTooLarge;
  const qxfft_table* table = site.Reserve(length);
  if (!table) return kErrOutOfMemory;
  // Passes on the host's own status, which EmptyOnOwnError tells from the library's negative codes
  // and for which it leaves the output alone.
  QUERN_TRY(Resize(out, count));
  return quern::ZakTransform(table, Data(x), Length(x), decimation, length, shift, Data(out), count);
}

}  // namespace

ErrorCode ChirpZT_head(RealVector x, const Complex* a, const Complex* w, int32_t count, uint32_t algorithm,
                       ComplexVector out) {
  return EmptyOnError(ChirpZ(x, *a, *w, count, algorithm, out), out);
}

ErrorCode CxChirpZT_head(ComplexVector x, const Complex* a, const Complex* w, int32_t count, uint32_t algorithm,
                         ComplexVector out) {
  return EmptyOnError(ChirpZ(x, *a, *w, count, algorithm, out), out);
}

ErrorCode InvChirpZT_head(ComplexVector transform, const Complex* a, const Complex* w, int32_t count,
                          ComplexVector out) {
  return EmptyOnError(InverseChirpZ(transform, *a, *w, count, out), out);
}

ErrorCode ReDZTH(RealVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count, ComplexVector out,
                 PlanCell** slot) {
  // The slot turns into a CallSite implicitly. The _IDP twin passes its instance data instead,
  // which selects the other constructor and so the other place for the table.
  return EmptyOnOwnError(Zak(x, decimation, length, shift, count, out, slot), out);
}

ErrorCode ReDZTH_IDP(RealVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count, ComplexVector out,
                     InstanceHolder** instanceData) {
  return EmptyOnOwnError(Zak(x, decimation, length, shift, count, out, instanceData), out);
}

ErrorCode CxDZTH(ComplexVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count, ComplexVector out,
                 PlanCell** slot) {
  return EmptyOnOwnError(Zak(x, decimation, length, shift, count, out, slot), out);
}

ErrorCode CxDZTH_IDP(ComplexVector x, int32_t decimation, int32_t length, int32_t shift, int32_t count,
                     ComplexVector out, InstanceHolder** instanceData) {
  return EmptyOnOwnError(Zak(x, decimation, length, shift, count, out, instanceData), out);
}
