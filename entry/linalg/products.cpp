/*
 * Multiplies matrices and vectors in their various combinations, and also provides trace, vector
 * norm, transpose and zero-filled matrices. Most entry points go through a template that compares
 * sizes, resizes the output and calls the core; trace and norm go to the core directly. The
 * variants without an aligned argument forward to their aligned counterparts with false, so both
 * share one path. Checks stand before the resize throughout, so that an output is not reshaped for
 * operands that do not fit.
 */
#include "linalg/products.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "quern/linalg.h"

namespace {

// Sizes are signed, so two negative ones could agree with each other and pass a mere comparison.
// The product templates therefore test the sign as well.
template <class T>
bool HasNegativeSize(ArrayHandle<T, 2> a) {
  return Rows(a) < 0 || Cols(a) < 0;
}

// A 2 × 3 matrix times a 3 × 4 matrix gives a 2 × 4 result. Inner dimensions are compared first,
// so a mismatch is reported ahead of a negative size. There is no shortcut for empty operands,
// which go on to Resize and the core.
template <class T>
ErrorCode MatrixTimesMatrix(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> c, int32_t aligned) {
  if (Cols(a) != Rows(b)) return kErrInnerDimensions;
  if (HasNegativeSize(a) || HasNegativeSize(b)) return kErrNegativeSize;
  QUERN_TRY(Resize(c, Rows(a), Cols(b)));
  return quern::MatrixMulAligned(Data(a), Data(b), Rows(a), Cols(a), Cols(b), Data(c), aligned);
}

// A 2 × 3 matrix needs 3 values in x and gives 2 in y. An empty matrix is no error: y is emptied
// and the core is not called.
template <class T>
ErrorCode MatrixTimesVector(ArrayHandle<T, 2> a, ArrayHandle<T, 1> x, ArrayHandle<T, 1> y, int32_t aligned) {
  if (Cols(a) != Length(x)) return kErrInnerDimensions;
  if (HasNegativeSize(a)) return kErrNegativeSize;
  if (IsEmpty(a)) {
    Empty(y);
    return kOk;
  }
  QUERN_TRY(Resize(y, Rows(a)));
  return quern::AxVectAligned(Data(a), Rows(a), Cols(a), Data(x), Data(y), aligned);
}

// Treats x as a matrix of one row, so the general matrix product does the work: 2 values times a 2
// × 3 matrix gives 3 values in y. The sign test comes before the comparison here, the opposite of
// MatrixTimesVector.
template <class T>
ErrorCode VectorTimesMatrix(ArrayHandle<T, 1> x, ArrayHandle<T, 2> a, ArrayHandle<T, 1> y, int32_t aligned) {
  if (HasNegativeSize(a) || Length(x) < 0) return kErrNegativeSize;
  if (Rows(a) != Length(x)) return kErrInnerDimensions;
  // An empty matrix ends in an empty y, not in zeros: no values times a 0 × 3 matrix leaves y with
  // length 0 instead of 3.
  if (IsEmpty(a)) {
    Empty(y);
    return kOk;
  }
  QUERN_TRY(Resize(y, Cols(a)));
  return quern::MatrixMulAligned(Data(x), Data(a), 1, Rows(a), Cols(a), Data(y), aligned);
}

// The lengths need not agree, since each element of x meets each element of y: lengths 2 and 3
// give a 2 × 3 product.
template <class T>
ErrorCode Outer(ArrayHandle<T, 1> x, ArrayHandle<T, 1> y, ArrayHandle<T, 2> product) {
  if (IsEmpty(x) || IsEmpty(y)) return kErrEmptyInput;
  QUERN_TRY(Resize(product, Length(x), Length(y)));
  return quern::OuterProd(Data(x), Length(x), Data(y), Length(y), Data(product));
}

template <class T>
ErrorCode Kronecker(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> c) {
  if (IsEmpty(a) || IsEmpty(b)) return kErrEmptyInput;
  // The factors are widened before multiplying, because the product of two valid sizes can exceed
  // 32 bits: 50000 · 50000 is 2500000000, above the limit of 2147483647. In the ordinary case, 2 ×
  // 3 with 4 × 5 gives 8 × 15. Any refusal by Resize becomes kErrOutOfMemory.
  if (Resize(c, int64_t{Rows(a)} * Rows(b), int64_t{Cols(a)} * Cols(b)) != kOk) return kErrOutOfMemory;
  return quern::KroneckerProd(Data(a), Rows(a), Cols(a), Data(b), Rows(b), Cols(b), Data(c));
}

// Only unequal lengths are refused. Two empty vectors pass and reach the core with length 0.
template <class T>
ErrorCode Dot(ArrayHandle<T, 1> x, ArrayHandle<T, 1> y, T* product) {
  if (Length(x) != Length(y)) return kErrLengthMismatch;
  return quern::DotProduct(Data(x), Data(y), Length(x), product);
}

// Conjugation changes nothing for real elements, so one template gives the plain transpose for
// real matrices and the conjugate transpose for complex ones. A 2 × 3 input gives a 3 × 2 output.
template <class T>
ErrorCode Adjoint(ArrayHandle<T, 2> a, ArrayHandle<T, 2> transpose) {
  if (IsEmpty(a)) return kErrEmptyInput;
  const int32_t rows = Rows(a), cols = Cols(a);
  QUERN_TRY(Resize(transpose, cols, rows));
  return quern::ConjTranspose(Data(a), rows, cols, Data(transpose));
}

// The trial allocation is a temporary that ends with its condition, so its block and the one from
// the host need not exist together. Passing the trial does not guarantee that the host will agree,
// hence the second check.
template <class T>
ErrorCode Zeros(int32_t rows, int32_t cols, ArrayHandle<T, 2> zeros) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  // The host is not troubled with a size that the heap already refuses.
  if (!quern::Scratch<T>(rows, cols).data()) return kErrOutOfMemory;
  return ResizeToZeros(zeros, rows, cols) == kOk ? kOk : kErrOutOfMemory;
}

}  // namespace

HostStatus MatrixMulAligned_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t aligned, ErrorCode* errorOut) {
  return Report(MatrixTimesMatrix(a, b, c, aligned), errorOut, c);
}

HostStatus MatrixMul_head(RealMatrix a, RealMatrix b, RealMatrix c, ErrorCode* errorOut) {
  return MatrixMulAligned_head(a, b, c, false, errorOut);
}

HostStatus AxBCxAlignedWBK(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t aligned, ErrorCode* errorOut) {
  return Report(MatrixTimesMatrix(a, b, c, aligned), errorOut, c);
}

HostStatus AxBCxWBK(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, ErrorCode* errorOut) {
  return AxBCxAlignedWBK(a, b, c, false, errorOut);
}

HostStatus AxVectAligned_head(RealMatrix a, RealVector x, RealVector y, int32_t aligned, ErrorCode* errorOut) {
  return Report(MatrixTimesVector(a, x, y, aligned), errorOut, y);
}

HostStatus AxVect_head(RealMatrix a, RealVector x, RealVector y, ErrorCode* errorOut) {
  return AxVectAligned_head(a, x, y, false, errorOut);
}

HostStatus AxVectorCxAligned(ComplexMatrix a, ComplexVector x, ComplexVector y, int32_t aligned, ErrorCode* errorOut) {
  Report(MatrixTimesVector(a, x, y, aligned), errorOut, y);
  return kOk;
}

HostStatus AxVectorCx(ComplexMatrix a, ComplexVector x, ComplexVector y, ErrorCode* errorOut) {
  return AxVectorCxAligned(a, x, y, false, errorOut);
}

ErrorCode vectxAAligned_head(RealVector x, RealMatrix a, RealVector y, int32_t aligned) {
  return EmptyOnError(VectorTimesMatrix(x, a, y, aligned), y);
}

ErrorCode vectxA_head(RealVector x, RealMatrix a, RealVector y) { return vectxAAligned_head(x, a, y, false); }

ErrorCode CxVectxAAligned_head(ComplexVector x, ComplexMatrix a, ComplexVector y, int32_t aligned) {
  return EmptyOnError(VectorTimesMatrix(x, a, y, aligned), y);
}

ErrorCode CxVectxA_head(ComplexVector x, ComplexMatrix a, ComplexVector y) {
  return CxVectxAAligned_head(x, a, y, false);
}

HostStatus OuterProd_head(RealVector x, RealVector y, RealMatrix product, ErrorCode* errorOut) {
  return Report(Outer(x, y, product), errorOut, product);
}

HostStatus OuterProdCx_head(ComplexVector x, ComplexVector y, ComplexMatrix product, ErrorCode* errorOut) {
  return Report(Outer(x, y, product), errorOut, product);
}

ErrorCode KroneckerProd_H(RealMatrix a, RealMatrix b, RealMatrix c) { return EmptyOnError(Kronecker(a, b, c), c); }

ErrorCode CxKroneckerProd_H(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c) {
  return EmptyOnError(Kronecker(a, b, c), c);
}

HostStatus DotProduct_head(RealVector x, RealVector y, double* product, ErrorCode* errorOut) {
  return Report(Dot(x, y, product), errorOut, product);
}

HostStatus DotprodCx(ComplexVector x, ComplexVector y, Complex* product, ErrorCode* errorOut) {
  return Report(Dot(x, y, product), errorOut, product);
}

// Both dimensions are passed on because no shape check is made here; the same holds for the
// complex variant.
HostStatus Trace_head(RealMatrix a, double* trace, ErrorCode* errorOut) {
  return Report(quern::Trace(Data(a), Rows(a), Cols(a), trace), errorOut, trace);
}

HostStatus CxTrace_head(ComplexMatrix a, Complex* trace, ErrorCode* errorOut) {
  return Report(quern::CxTrace(Data(a), Rows(a), Cols(a), trace), errorOut, trace);
}

// The length goes to the core unchecked, zero included, and so does p.
ErrorCode vectorNormH(RealVector x, double* norm, double p) {
  return EmptyOnError(quern::VectorNorm(Data(x), Length(x), norm, false, p), norm);
}

ErrorCode CxVectorNormH(ComplexVector x, double* norm, double p) {
  return EmptyOnError(quern::CxVectorNorm(Data(x), Length(x), norm, false, p), norm);
}

ErrorCode Transpose_head(RealMatrix a, RealMatrix transpose) { return EmptyOnError(Adjoint(a, transpose), transpose); }

HostStatus CxTranspose_head(ComplexMatrix a, ComplexMatrix transpose, ErrorCode* errorOut) {
  return Report(Adjoint(a, transpose), errorOut, transpose);
}

ErrorCode InitialMatrixH(int32_t rows, int32_t cols, RealMatrix zeros) {
  return EmptyOnError(Zeros(rows, cols, zeros), zeros);
}

ErrorCode CxInitialMatrixH(int32_t rows, int32_t cols, ComplexMatrix zeros) {
  return EmptyOnError(Zeros(rows, cols, zeros), zeros);
}
