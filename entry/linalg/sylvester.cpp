/*
 * Solves Lyapunov and Sylvester matrix equations for real and complex matrices, writing the
 * solution over the right-hand side c. The two templates check the shapes and call the numeric
 * core; the exported functions then pass the status, c and a fallback of 1 for scale to
 * EmptyOnError. The shorter entry points fix one argument and forward to the 85 and 81 variants,
 * so their checks and error handling are inherited from there.
 */
#include "linalg/sylvester.h"

#include "entry/linalg/shapes.h"
#include "quern/linalg.h"

namespace {

template <class T>
ErrorCode SolveLyapunov(ArrayHandle<T, 2> a, ArrayHandle<T, 2> c, int32_t triangular, int32_t type, double* scale) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  // The solution replaces c in place, so c must already have the shape of a: a 3 by 3 a needs a 3
  // by 3 c.
  if (!SameShape(a, c)) return kErrLengthMismatch;
  if (type != kLyapunovContinuous && type != kLyapunovDiscrete) return kErrInvalidSelector;
  // Both cores share one signature, so the choice can be held as a function pointer. The check
  // above leaves two possible types, which is why anything not discrete is continuous here.
  const auto core = type == kLyapunovDiscrete ? quern::DiscreteLyapunov<T> : quern::Lyapunov<T>;
  return core(Data(a), Data(c), Rows(a), triangular, nullptr, scale);
}

template <class T>
ErrorCode SolveSylvester(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> c, int32_t adjoint_a,
                         int32_t adjoint_b, int32_t sign, int32_t triangular, double* scale, int32_t* perturbed) {
  if (Rows(a) != Cols(a) || Rows(b) != Cols(b)) return kErrNotSquare;
  // c has as many rows as a and as many columns as b, so a 3 by 3 a with a 2 by 2 b needs a 3 by 2
  // c. Its dimensions then give the core the orders of both a and b.
  if (!HasShape(c, Rows(a), Rows(b))) return kErrLengthMismatch;
  return quern::sylvestersolver(adjoint_a, adjoint_b, sign, triangular, Data(a), Data(b), Data(c), Rows(c), Cols(c),
                                nullptr, scale, perturbed);
}

}  // namespace

ErrorCode Lyapunov85_head(RealMatrix a, RealMatrix c, int32_t triangular, int32_t type, double* scale) {
  return EmptyOnError(SolveLyapunov(a, c, triangular, type, scale), c, Fallback(scale, 1));
}

ErrorCode CxLyapunov85_head(ComplexMatrix a, ComplexMatrix c, int32_t triangular, int32_t type, double* scale) {
  return EmptyOnError(SolveLyapunov(a, c, triangular, type, scale), c, Fallback(scale, 1));
}

ErrorCode Lyapunov_head(RealMatrix a, RealMatrix c, int32_t triangular, double* scale) {
  return Lyapunov85_head(a, c, triangular, kLyapunovContinuous, scale);
}

ErrorCode CxLyapunov_head(ComplexMatrix a, ComplexMatrix c, int32_t triangular, double* scale) {
  return CxLyapunov85_head(a, c, triangular, kLyapunovContinuous, scale);
}

ErrorCode Sylvester81_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t adjointA, int32_t adjointB, int32_t sign,
                           int32_t triangular, double* scale, int32_t* perturbed) {
  return EmptyOnError(SolveSylvester(a, b, c, adjointA, adjointB, sign, triangular, scale, perturbed), c,
                      Fallback(scale, 1));
}

ErrorCode CxSylvester81_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t adjointA, int32_t adjointB,
                             int32_t sign, int32_t triangular, double* scale, int32_t* perturbed) {
  return EmptyOnError(SolveSylvester(a, b, c, adjointA, adjointB, sign, triangular, scale, perturbed), c,
                      Fallback(scale, 1));
}

ErrorCode Sylvester_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t adjointA, int32_t adjointB, int32_t sign,
                         double* scale, int32_t* perturbed) {
  // true converts to 1 for the int32_t parameter triangular.
  return Sylvester81_head(a, b, c, adjointA, adjointB, sign, true, scale, perturbed);
}

ErrorCode CxSylvester_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t adjointA, int32_t adjointB,
                           int32_t sign, double* scale, int32_t* perturbed) {
  return CxSylvester81_head(a, b, c, adjointA, adjointB, sign, true, scale, perturbed);
}
