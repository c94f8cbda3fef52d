// Dense linear algebra. Matrices are row-major.

#ifndef QUERN_LINALG_H_
#define QUERN_LINALG_H_

#include "quern/status.h"
#include "quern/types.h"

// ---------------------------------------------------------------------------------------------------------------------
// Products, transposes and vector norms
//
// An output must be another array than the inputs. A nonzero `aligned` makes the BLAS work on private copies of the
// operands; the product is the same, and the forms without `Aligned` pass 0.
// ---------------------------------------------------------------------------------------------------------------------

// C = A·B. An inner dimension of 0 fills C with NaN, and is no error.
// Codes: kErrInnerDimensions; kErrNegativeSize.
QUERN_API HostStatus MatrixMulAligned_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t aligned,
                                           ErrorCode* errorOut);
QUERN_API HostStatus MatrixMul_head(RealMatrix a, RealMatrix b, RealMatrix c, ErrorCode* errorOut);
QUERN_API HostStatus AxBCxAlignedWBK(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t aligned,
                                     ErrorCode* errorOut);
QUERN_API HostStatus AxBCxWBK(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, ErrorCode* errorOut);

// y = A·x, which is empty if A is. The complex forms always return 0.
// Codes: kErrInnerDimensions; kErrNegativeSize.
QUERN_API HostStatus AxVectAligned_head(RealMatrix a, RealVector x, RealVector y, int32_t aligned, ErrorCode* errorOut);
QUERN_API HostStatus AxVect_head(RealMatrix a, RealVector x, RealVector y, ErrorCode* errorOut);
QUERN_API HostStatus AxVectorCxAligned(ComplexMatrix a, ComplexVector x, ComplexVector y, int32_t aligned,
                                       ErrorCode* errorOut);
QUERN_API HostStatus AxVectorCx(ComplexMatrix a, ComplexVector x, ComplexVector y, ErrorCode* errorOut);

// The row y = x·A, which is empty if A is.
// Codes: kErrNegativeSize; kErrInnerDimensions; the host's status.
QUERN_API ErrorCode vectxAAligned_head(RealVector x, RealMatrix a, RealVector y, int32_t aligned);
QUERN_API ErrorCode vectxA_head(RealVector x, RealMatrix a, RealVector y);
QUERN_API ErrorCode CxVectxAAligned_head(ComplexVector x, ComplexMatrix a, ComplexVector y, int32_t aligned);
QUERN_API ErrorCode CxVectxA_head(ComplexVector x, ComplexMatrix a, ComplexVector y);

// product[i][j] = x[i]·y[j]. Nothing is conjugated.
// Codes: kErrEmptyInput.
QUERN_API HostStatus OuterProd_head(RealVector x, RealVector y, RealMatrix product, ErrorCode* errorOut);
QUERN_API HostStatus OuterProdCx_head(ComplexVector x, ComplexVector y, ComplexMatrix product, ErrorCode* errorOut);

// C = A ⊗ B, whose block (i, j) is A[i][j]·B.
// Codes: kErrEmptyInput.
QUERN_API ErrorCode KroneckerProd_H(RealMatrix a, RealMatrix b, RealMatrix c);
QUERN_API ErrorCode CxKroneckerProd_H(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c);

// Σ x[i]·y[i]. Nothing is conjugated.
// Codes: kErrLengthMismatch; kErrEmptyInput.
QUERN_API HostStatus DotProduct_head(RealVector x, RealVector y, double* product, ErrorCode* errorOut);
QUERN_API HostStatus DotprodCx(ComplexVector x, ComplexVector y, Complex* product, ErrorCode* errorOut);

// The sum of the diagonal of A, which need not be square.
// Codes: kErrEmptyInput.
QUERN_API HostStatus Trace_head(RealMatrix a, double* trace, ErrorCode* errorOut);
QUERN_API HostStatus CxTrace_head(ComplexMatrix a, Complex* trace, ErrorCode* errorOut);

// (Σ|x[i]|^p)^(1/p), free of needless overflow and underflow. p = +∞ gives the largest modulus and p = −∞ the smallest;
// these two pass over NaN elements, except that p = −∞ keeps one that comes first.
// Codes: kErrEmptyInput; kErrNonFinite for a p that is NaN; kErrZeroValue for p = 0.
QUERN_API ErrorCode vectorNormH(RealVector x, double* norm, double p);
QUERN_API ErrorCode CxVectorNormH(ComplexVector x, double* norm, double p);

// The transpose. That of a complex matrix is conjugated.
// Codes: kErrEmptyInput; the host's status.
QUERN_API ErrorCode Transpose_head(RealMatrix a, RealMatrix transpose);
QUERN_API HostStatus CxTranspose_head(ComplexMatrix a, ComplexMatrix transpose, ErrorCode* errorOut);

// A matrix of zeros.
// Codes: kErrEmptyInput.
QUERN_API ErrorCode InitialMatrixH(int32_t rows, int32_t cols, RealMatrix zeros);
QUERN_API ErrorCode CxInitialMatrixH(int32_t rows, int32_t cols, ComplexMatrix zeros);

// ---------------------------------------------------------------------------------------------------------------------
// Special matrices, packed storage and matrix checks
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// LU, triangular, band and Cholesky solvers
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// QR and singular value decompositions, least squares
// ---------------------------------------------------------------------------------------------------------------------

enum { kQrHouseholder = 0, kQrGivens = 1, kQrFastGivens = 2 };

// The norms of a matrix: s₀, the largest sum of moduli in a column, the root of the sum of all squared moduli, and the
// largest sum of moduli in a row.
enum { kNormTwo = 0, kNormOne = 1, kNormFrobenius = 2, kNormInfinity = 3 };

// ---------------------------------------------------------------------------------------------------------------------
// Eigenvalues and eigenvectors
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// Hessenberg, Schur and QZ forms
// ---------------------------------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------------------------------
// Matrix equations and matrix functions
// ---------------------------------------------------------------------------------------------------------------------

#endif  // QUERN_LINALG_H_
