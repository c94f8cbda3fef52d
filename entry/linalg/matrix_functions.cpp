/*
 * Computes powers, exponentials, square roots and logarithms of square matrices. Where the result
 * has the element type of the input it overwrites the input; where a real matrix can have a
 * complex result, a separate complex matrix is sized to receive it. Shape checks come first in
 * each template or helper, because the core is told a single order and takes the matrix to be
 * square.
 */
#include "linalg/matrix_functions.h"

#include "entry/linalg/shapes.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace {

// The core function is a parameter, so one check serves several operations. It receives a single
// buffer and has to write its result over the input.
template <class T>
ErrorCode InPlace(ErrorCode (*core)(T*, int32_t), ArrayHandle<T, 2> a) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return core(Data(a), Rows(a));
}

template <class T>
ErrorCode Power(ArrayHandle<T, 2> a, int32_t p) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  return quern::MatrixPower(Data(a), Rows(a), p, Data(a));
}

// The root of a real matrix may be complex, so it is computed in scratch memory and only the real
// parts are copied back. For the 1 × 1 matrix -4 the root is purely imaginary and a receives 0;
// MatrixSqrtH keeps the complex result.
ErrorCode RealPartOfRoot(RealMatrix a) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  const quern::Scratch<Complex> root(Count(a));
  if (!root) return kErrOutOfMemory;
  const ErrorCode status = quern::MatrixSqrt(Data(a), Rows(a), root);
  std::transform(root.data(), root + Count(a), Data(a), [](Complex z) { return z.re; });
  return status;
}

// Emptiness is tested before squareness, the reverse of LogarithmOfReal: a 0 × 3 matrix gives
// kErrEmptyInput here and kErrNotSquare there. Any failure to size x is returned as
// kErrOutOfMemory.
ErrorCode RootOfReal(RealMatrix a, ComplexMatrix x) {
  QUERN_TRY(CheckNonEmptyThenSquare(a));
  if (ResizeLike(x, a) != kOk) return kErrOutOfMemory;
  return quern::MatrixSqrt(Data(a), Rows(a), Data(x));
}

ErrorCode LogarithmOfReal(RealMatrix a, ComplexMatrix x) {
  QUERN_TRY(CheckSquareThenNonEmpty(a));
  if (ResizeLike(x, a) != kOk) return kErrOutOfMemory;
  return quern::MatrixLn(Data(a), Rows(a), Data(x));
}

}  // namespace

HostStatus MatrixExp_head(RealMatrix a, ErrorCode* errorOut) {
  return Report(InPlace(quern::MatrixExp<double>, a), errorOut, a);
}

HostStatus CxMatrixExp_head(ComplexMatrix a, ErrorCode* errorOut) {
  return Report(InPlace(quern::CxMatrixExp, a), errorOut, a);
}

ErrorCode MatrixPower_head(RealMatrix a, int32_t p) { return EmptyOnError(Power(a, p), a); }

ErrorCode CxMatrixPower_head(ComplexMatrix a, int32_t p) { return EmptyOnError(Power(a, p), a); }

ErrorCode MatrixSqrtH(RealMatrix a, ComplexMatrix x) { return EmptyOnError(RootOfReal(a, x), x); }

HostStatus MatrixSqrt_head(RealMatrix a, ErrorCode* errorOut) { return Report(RealPartOfRoot(a), errorOut, a); }

HostStatus CxMatrixSqrt_head(ComplexMatrix a, ErrorCode* errorOut) {
  return Report(InPlace(quern::CxMatrixSqrt, a), errorOut, a);
}

HostStatus MatrixLn_head(RealMatrix a, ComplexMatrix x, ErrorCode* errorOut) {
  return Report(LogarithmOfReal(a, x), errorOut, x);
}

HostStatus CxMatrixLn_head(ComplexMatrix a, ErrorCode* errorOut) {
  return Report(InPlace(quern::CxMatrixLn, a), errorOut, a);
}
