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

enum {
  kMatrixIdentity = 0,     // Of order `size`, which no other type reads.
  kMatrixDiagonal = 1,     // x on the diagonal.
  kMatrixToeplitz = 2,     // x is the first column and y, but for y[0], the first row. No other type reads y.
  kMatrixVandermonde = 3,  // Row i holds the powers of x[i], descending to 1.
  kMatrixCompanion = 4,    // Of the polynomial x, highest power first: −x[k]/x[0] above a subdiagonal of ones.
};

// A matrix of one of these types. A companion matrix with x[0] = 0 holds infinities or NaN, and is no error.
// Codes: kErrEmptyInput; kErrNeedTwoValues for a companion matrix; kErrInvalidSelector.
QUERN_API HostStatus SpecialMatrix_head(const int32_t* type, const int32_t* size, RealVector x, RealVector y,
                                        RealMatrix matrix, ErrorCode* errorOut);
QUERN_API HostStatus CxSpecialMatrix_head(const int32_t* type, const int32_t* size, ComplexVector x, ComplexVector y,
                                          ComplexMatrix matrix, ErrorCode* errorOut);

// A real matrix with these eigenvalues, provided that the complex ones come in conjugate pairs, which is not tested. It
// has ones above its diagonal, and in its last row the negated real parts of the coefficients of ∏(z − eigenvalue),
// lowest power first.
// Codes: kErrEmptyInput.
QUERN_API HostStatus CreateMatrixFromEVs_head(ComplexVector eigenvalues, RealMatrix matrix, ErrorCode* errorOut);

// A packed triangle of order n has n(n + 1)/2 elements, column after column, the diagonal included.
enum {
  kTriangleLower = 0,
  kTriangleUpper = 1,
  kTriangleSymmetric = 2,  // The lower triangle of a symmetric or Hermitian matrix. For packing and unpacking only.
};

typedef struct PackedTriangleCluster {
  RealVector elements;
  int32_t triangle;
} PackedTriangleCluster;

typedef struct CxPackedTriangleCluster {
  ComplexVector elements;
  int32_t triangle;
} CxPackedTriangleCluster;

// Packs one triangle of A.
// Codes: kErrNotSquare; kErrEmptyInput; kErrInvalidSelector.
QUERN_API HostStatus Matrix_to_Compact_head(RealMatrix a, const int32_t* triangle, RealVector packed,
                                            ErrorCode* errorOut);
QUERN_API HostStatus CxMatrix_to_Compact_head(ComplexMatrix a, const int32_t* triangle, ComplexVector packed,
                                              ErrorCode* errorOut);

// The full matrix, with zeros or the conjugate mirror image in the other triangle. The diagonal is copied as it is.
// Codes: kErrNotSquare for a length that no triangle has; kErrEmptyInput; kErrInvalidSelector.
QUERN_API HostStatus Compact_to_Matrix_head(const PackedTriangleCluster* packed, RealMatrix a, ErrorCode* errorOut);
QUERN_API HostStatus CxCompact_to_Matrix_head(const CxPackedTriangleCluster* packed, ComplexMatrix a,
                                              ErrorCode* errorOut);

// Packing and unpacking as kTriangleSymmetric, in arrays that the caller has sized. The order is the number of rows of
// A, which may be 0. Nothing is ever resized or emptied.
// Codes: kErrNotSquare; kErrInconsistentSizes if `packed` is too short.
QUERN_API ErrorCode MatrixToCompact_H(RealMatrix a, RealVector packed);
QUERN_API ErrorCode CompactToMatrix_H(RealMatrix a, RealVector packed);

// The data matrix of a signal has lag + 1 columns, each the one before delayed by a sample. The methods differ in the
// zeros that they put around n samples, and so in the number of rows.
enum {
  kCorrelationFull = 0,             // Zeros at both ends: n + lag rows.
  kCorrelationPrewindowed = 1,      // Zeros before: n rows.
  kCorrelationPostwindowed = 2,     // Zeros after: n rows.
  kCorrelationCovariance = 3,       // No zeros: n − lag rows.
  kCorrelationForwardBackward = 4,  // The same rows, and then each reversed and conjugated: 2(n − lag) rows.
};

// The correlation matrix Xᴴ·X of a stream, where X is the data matrix of all its samples so far, divided by the root of
// its number of rows (for kCorrelationFull, of the samples). `data` receives the X of the block x alone.
//
// `history` (the last `lag` samples), `correlation` and `count` (the samples so far) are the state of the stream. Start
// with a count of 0 and a history of zeros: the history is not cleared. The block length may change from call to call,
// and `previousLength` is not needed for that; the lag and the method may not. An error empties both matrices and
// leaves the history and the count alone, so the stream must be started again.
// Codes: kErrEmptyInput; kErrNegativeIndex for the lag or the count; kErrTooFewPoints if X would have no rows;
// kErrInternal for state of the wrong size; kErrInvalidSelector; kErrLengthTooLarge if the count would overflow.
QUERN_API ErrorCode AutoCorrMtrxH(RealVector x, RealVector history, RealMatrix correlation, RealMatrix data,
                                  int32_t lag, int32_t method, int32_t* count, const int32_t* previousLength);
QUERN_API ErrorCode CxAutoCorrMtrxH(ComplexVector x, ComplexVector history, ComplexMatrix correlation,
                                    ComplexMatrix data, int32_t lag, int32_t method, int32_t* count,
                                    const int32_t* previousLength);

// Any other value is like kSymmetryHermitian, but lets the diagonal be complex.
enum { kSymmetryPlain = 0, kSymmetryHermitian = 1 };

// Whether A differs from its (conjugate) transpose by at most a threshold in every real and imaginary part: 1 or 0, and
// 0 after an error. The threshold is `tolerance`, or if `relative` n·tolerance times the largest part. A tolerance that
// is negative or NaN stands for 0, or if `relative` for ε.
// Codes: kErrEmptyInput; kErrNotSquare; kErrNonFinite.
QUERN_API ErrorCode CheckSym_head(RealMatrix a, int32_t relative, int32_t* symmetric, double tolerance);
QUERN_API ErrorCode CxCheckSym_head(ComplexMatrix a, int32_t relative, int32_t hermitian, int32_t* symmetric,
                                    double tolerance);

// Whether A is Hermitian and positive semidefinite, and if so its rank: else 0 and −1, as after an error. Anything up
// to n·tolerance times the largest diagonal element counts as zero, but a negative element on A's own diagonal is never
// excused. A tolerance that is negative or NaN stands for ε.
// Codes: kErrNotSquare; kErrEmptyInput; kErrNonFinite.
QUERN_API ErrorCode CheckPosSemiDef_head(RealMatrix a, int32_t* semidefinite, int32_t* rank, double tolerance);
QUERN_API ErrorCode CxCheckPosSemiDef_head(ComplexMatrix a, int32_t* semidefinite, int32_t* rank, double tolerance);

// ---------------------------------------------------------------------------------------------------------------------
// LU, triangular, band and Cholesky solvers
//
// An array that is replaced by a result is emptied by an error. Besides the codes that it lists, each reports
// kErrEmptyInput, kErrNotSquare for a matrix that must be square or a packed length that no triangle has, and
// kErrLengthMismatch for a right-hand side or pivots of the wrong length; the band and tridiagonal solvers list theirs.
//
// In an LU factorisation only a pivot that is exactly zero counts as singular. Where the rows or the columns number at
// most 128, the terms of each element are subtracted one by one, so that a real row that repeats another leaves an
// exact zero. Larger matrices are factored by blocks through the BLAS, as LAPACK does, and such a row may leave a pivot
// of the size of rounding instead. A complex matrix is scanned first (kErrNonFinite); a real one is not.
// ---------------------------------------------------------------------------------------------------------------------

// P·A = L·U by partial pivoting, for any m × n matrix. A is replaced by U and, below the diagonal, L without its unit
// diagonal. Step j exchanged rows j and pivots[j], counted from 0; there are m of them, and `parity` is the number of
// true exchanges modulo 2.
// Codes: kWarnSingular.
QUERN_API HostStatus LU_head(RealMatrix a, IntVector pivots, int32_t* parity, ErrorCode* errorOut);
QUERN_API HostStatus CxLU_head(ComplexMatrix a, IntVector pivots, int32_t* parity, ErrorCode* errorOut);

// From those factors, replaces b by A⁻¹·b, or the factors by A⁻¹.
// Codes: kErrIndexOutOfRange for a pivot; kErrSingular.
QUERN_API HostStatus LULinEqs_head(RealMatrix lu, IntVector pivots, RealVector b, ErrorCode* errorOut);
QUERN_API HostStatus CxLULinEqs_head(ComplexMatrix lu, IntVector pivots, ComplexVector b, ErrorCode* errorOut);
QUERN_API HostStatus LUInvMatrix_head(RealMatrix lu, IntVector pivots, ErrorCode* errorOut);
QUERN_API HostStatus CxLUInvMatrix_head(ComplexMatrix lu, IntVector pivots, ErrorCode* errorOut);

// Solves A·x = b, or replaces A by its inverse.
// Codes: kErrSingular.
QUERN_API HostStatus EqsByLUDri_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut);
QUERN_API HostStatus CxEqsByLUDri_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut);
QUERN_API HostStatus InvMatrixLUDri_head(RealMatrix a, ErrorCode* errorOut);
QUERN_API HostStatus CxInvMatrixLUDri_head(ComplexMatrix a, ErrorCode* errorOut);

// These check the shapes of A·X = B, but solve nothing.
// Codes: kErrNotAvailable.
QUERN_API ErrorCode EqsSetByLUDri_head(RealMatrix a, RealMatrix b, RealMatrix x);
QUERN_API ErrorCode CxEqsSetByLUDri_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x);

enum {
  kDeterminantGeneral = 0,           // By LU, with no error for a singular matrix. It is 0 only where the elimination
                                     // meets a pivot that is exactly 0. Rounding mostly leaves a last pivot of order
                                     // ε·‖A‖ instead: [[1, 2, 3], [4, 5, 6], [7, 8, 9]] gives 6.7e-16.
  kDeterminantPositiveDefinite = 1,  // By Cholesky, from the lower triangle.
  kDeterminantLowerTriangular = 2,   // The product of the diagonal,
  kDeterminantUpperTriangular = 3,   // and the same.
};

// The determinant, which can overflow or underflow. A 2 × 2 matrix takes the closed form whatever its type.
// Codes: kErrInvalidSelector; kErrNonFinite, for real matrices too; kErrNotPositiveDefinite.
QUERN_API HostStatus Determinant_head(RealMatrix a, const int32_t* type, double* determinant, ErrorCode* errorOut);
QUERN_API HostStatus CxDeterminant_head(ComplexMatrix a, const int32_t* type, Complex* determinant,
                                        ErrorCode* errorOut);

// Replaces b by T⁻¹·b for a packed triangle, or solves T·X = B for one triangle of a full matrix.
// Codes: kErrInvalidSelector; kErrNonFinite; kErrSingular for a diagonal element of at most ε times the largest
// element, or in the complex forms √ε times.
QUERN_API HostStatus TriLinEqs_head(const PackedTriangleCluster* t, RealVector b, ErrorCode* errorOut);
QUERN_API HostStatus CxTriLinEqs_head(const CxPackedTriangleCluster* t, ComplexVector b, ErrorCode* errorOut);
QUERN_API ErrorCode TriEqsSetDri_head(RealMatrix a, int32_t triangle, RealMatrix b, RealMatrix x);
QUERN_API ErrorCode CxTriEqsSetDri_head(ComplexMatrix a, int32_t triangle, ComplexMatrix b, ComplexMatrix x);

// Replaces a packed triangle by its inverse, or a full matrix by the inverse of one of its triangles.
// Codes: kErrInvalidSelector; kErrSingular for a diagonal element of at most ε times the largest element.
QUERN_API HostStatus Tri_InvMatrix_head(PackedTriangleCluster* t, ErrorCode* errorOut);
QUERN_API HostStatus CxTri_InvMatrix_head(CxPackedTriangleCluster* t, ErrorCode* errorOut);
QUERN_API HostStatus InvMatrixTriDri_head(RealMatrix a, const int32_t* triangle, ErrorCode* errorOut);
QUERN_API HostStatus CxInvMatrixTriDri_head(ComplexMatrix a, const int32_t* triangle, ErrorCode* errorOut);

// Replaces b by M⁻¹·b for a matrix of order n with kl diagonals below the main one and ku above it. `band` is
// (kl + ku + 1) × n, with M[i][j] at band[ku + i − j][j]; its two unused corners are ignored.
// Codes: kErrInconsistentSizes for another number of diagonals, more than n of them, or no columns in b;
// kErrMatrixSizes if b does not have n rows; kErrEmptyInput; kErrSingular.
QUERN_API ErrorCode BandEqsDriH(RealMatrix band, RealVector b, int32_t kl, int32_t ku);
QUERN_API ErrorCode CxBandEqsDriH(ComplexMatrix band, ComplexVector b, int32_t kl, int32_t ku);
QUERN_API ErrorCode BandEqsSetDriH(RealMatrix band, RealMatrix b, int32_t kl, int32_t ku);
QUERN_API ErrorCode CxBandEqsSetDriH(ComplexMatrix band, ComplexMatrix b, int32_t kl, int32_t ku);

// Replaces the lower, main and upper diagonal of a tridiagonal matrix by its LU factors as LAPACK's dgttrf has them:
// du2 is the second upper diagonal of U, and ipiv counts rows from 1.
// Codes: kErrTooFewValues for an order below 3; kErrInconsistentSizes; kWarnSingular.
QUERN_API ErrorCode TriDiagLU_head(RealVector dl, RealVector d, RealVector du, RealVector du2, IntVector ipiv);

// From those factors, replaces b by A⁻¹·b, or if `transpose` by A⁻ᵀ·b.
// Codes: kErrTooFewValues; kErrInconsistentSizes; kErrEmptyInput for no columns; kErrIndexOutOfRange for a pivot;
// kErrSingular.
QUERN_API ErrorCode TriDiagEqsByLU_head(int32_t transpose, RealVector dl, RealVector d, RealVector du, RealVector du2,
                                        IntVector ipiv, RealVector b);
QUERN_API ErrorCode TriDiagEqsSetByLU_head(int32_t transpose, RealVector dl, RealVector d, RealVector du,
                                           RealVector du2, IntVector ipiv, RealMatrix b);

// Replaces the packed lower triangle of a Hermitian positive definite A by the L of A = L·Lᴴ. The imaginary parts of
// the diagonal are neither used nor changed. NaN passes through, and is no error.
// Codes: kErrNotPositiveDefinite. The real form also reports it if a diagonal element of L lies below √ε times the
// largest element, as for diag(1, 1e-17). So do the real solvers below that factor a matrix themselves.
QUERN_API HostStatus Cholesky_head(RealVector packed, ErrorCode* errorOut);
QUERN_API HostStatus CxCholesky_head(ComplexVector packed, ErrorCode* errorOut);

// From that factor, replaces b by A⁻¹·b, or the factor by the lower triangle of A⁻¹. Its diagonal is not tested.
QUERN_API HostStatus CholeskyLinEqs_head(RealVector factor, RealVector b, ErrorCode* errorOut);
QUERN_API HostStatus CxCholeskyLinEqs_head(ComplexVector factor, ComplexVector b, ErrorCode* errorOut);
QUERN_API HostStatus Cholesky_InvMatrix_head(RealVector factor, ErrorCode* errorOut);
QUERN_API HostStatus CxCholesky_InvMatrix_head(ComplexVector factor, ErrorCode* errorOut);

// Solves A·x = b from the upper triangle of a positive definite A, or A·X = B from the chosen one.
// Codes: kErrInvalidSelector; kErrNonFinite, for either triangle; kErrNotPositiveDefinite.
QUERN_API HostStatus EqsByCholeskyDri_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut);
QUERN_API HostStatus CxEqsByCholeskyDri_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut);
QUERN_API ErrorCode EqsSetByCholeskyDri_head(RealMatrix a, int32_t triangle, RealMatrix b, RealMatrix x);
QUERN_API ErrorCode CxEqsSetByCholeskyDri_head(ComplexMatrix a, int32_t triangle, ComplexMatrix b, ComplexMatrix x);

// Replaces A, of which the upper triangle is read, by the U of A = Uᴴ·U. The code is both stored and returned.
// Codes: kErrNotPositiveDefinite.
QUERN_API ErrorCode FullCholesky_head(RealMatrix a, ErrorCode* errorOut);
QUERN_API ErrorCode CxFullCholesky_head(ComplexMatrix a, ErrorCode* errorOut);

// Replaces A, of which the lower triangle is read, by its inverse.
// Codes: kErrNotPositiveDefinite.
QUERN_API HostStatus InvMatrixChoDri_head(RealMatrix a, ErrorCode* errorOut);
QUERN_API HostStatus CxInvMatrixChoDri_head(ComplexMatrix a, ErrorCode* errorOut);

// The same without allocating, resizing or emptying anything, and without the test against √ε. `packed` needs at least
// n(n + 1)/2 elements and is left with the packed inverse; `work` needs n. An A without rows is no error.
// Codes: kErrInconsistentSizes for a work array that is too short; kErrNotPositiveDefinite, after which A is spoilt.
QUERN_API ErrorCode PreallocInvMatrixChoDri_H(RealMatrix a, RealVector packed, RealVector work);

// ---------------------------------------------------------------------------------------------------------------------
// QR and singular value decompositions, least squares
// ---------------------------------------------------------------------------------------------------------------------

// Throughout, A is m × n and k = min(m, n). The singular values s₀ ≥ s₁ ≥ … are accurate to about ε·s₀.
// Codes of all: kErrEmptyInput for an empty A; kErrNonFinite; kErrNoConvergence where singular values are needed, if
// the iteration on the bidiagonal takes more than 99 passes a value over all of them, or 990 on one.

// The factors that QRDecH delivers: Q of m × m and R of m × n; Q of m × k and R of k × n; or that R and an empty Q.
enum { kQrFull = 0, kQrEconomy = 1, kQrOnlyR = 2 };

// A = Q·R with orthonormal columns in Q and an upper triangular R, whose diagonal may have either sign. With a nonzero
// `pivot` it is A·P = Q·R for an n × n permutation matrix P that makes R's diagonal descend in magnitude; otherwise P
// is emptied.
// Codes: kErrInvalidSelector for the mode; the host's status.
QUERN_API ErrorCode QRDecH(RealMatrix a, int32_t pivot, int32_t mode, IntMatrix p, RealMatrix q, RealMatrix r);
QUERN_API ErrorCode CxQRDecH(ComplexMatrix a, int32_t pivot, int32_t mode, IntMatrix p, ComplexMatrix q,
                             ComplexMatrix r);

enum { kQrHouseholder = 0, kQrGivens = 1, kQrFastGivens = 2 };

// The full factors by a chosen method. The two Givens methods give R in staircase form: a column that depends on those
// before it starts no new row. The complex form uses reflections whatever the method, even an invalid one.
// Codes: kErrInvalidSelector.
QUERN_API HostStatus qrd_head(RealMatrix a, const int32_t* method, RealMatrix q, RealMatrix r, ErrorCode* errorOut);
QUERN_API HostStatus Cxqrd_head(ComplexMatrix a, const int32_t* method, ComplexMatrix q, ComplexMatrix r,
                                ErrorCode* errorOut);

// A = U·diag(s)·Vᴴ with the k singular values in s, and the singular vectors in the columns of U (m × k) and V (n × k).
// With a nonzero `full` both are completed to square matrices. The signs of the vectors need not be LAPACK's. From
// k = 512 on (128 for complex A) the reduction runs in blocks through the BLAS, whose rounding then reaches the last
// bits of s too, and GenLinEqs2010_head, which has no room for the blocks, may differ from these there.
QUERN_API ErrorCode SVDEx_head(RealMatrix a, int32_t full, RealMatrix u, RealVector s, RealMatrix v);
QUERN_API ErrorCode CxSVDEx_head(ComplexMatrix a, int32_t full, ComplexMatrix u, RealVector s, ComplexMatrix v);

// The same with the m × k matrix U in place of A. The complex form delivers s as complex numbers.
QUERN_API HostStatus SVD_head(RealMatrix a, RealVector s, RealMatrix v, ErrorCode* errorOut);
QUERN_API HostStatus CxSVD_head(ComplexMatrix a, ComplexVector s, ComplexMatrix v, ErrorCode* errorOut);

// The singular values alone.
QUERN_API HostStatus SVDS_head(RealMatrix a, RealVector s, ErrorCode* errorOut);
QUERN_API HostStatus CxSVDS_head(ComplexMatrix a, RealVector s, ErrorCode* errorOut);

// The norms of a matrix: s₀, the largest sum of moduli in a column, the root of the sum of all squared moduli, and the
// largest sum of moduli in a row.
enum { kNormTwo = 0, kNormOne = 1, kNormFrobenius = 2, kNormInfinity = 3 };

// Codes: kErrInvalidSelector.
QUERN_API HostStatus Norm_head(RealMatrix a, const int32_t* type, double* norm, ErrorCode* errorOut);
QUERN_API HostStatus CxNorm_head(ComplexMatrix a, const int32_t* type, double* norm, ErrorCode* errorOut);

// ‖A‖·‖A⁻¹‖, which for kNormTwo is the largest singular value over the smallest, for any shape. A singular matrix
// gives +∞, or through rounding a number near 1/ε or above.
// Codes: kErrInvalidSelector, then kErrNotSquare for the other norms.
QUERN_API HostStatus CondNumber_head(RealMatrix a, const int32_t* type, double* condition, ErrorCode* errorOut);
QUERN_API HostStatus CxCondNumber_head(ComplexMatrix a, const int32_t* type, double* condition, ErrorCode* errorOut);

// The number of singular values above an absolute tolerance; -1 after an error. A negative tolerance stands for
// max(m, n)·s₀·ε, and no value lies above NaN.
QUERN_API HostStatus Rank_head(RealMatrix a, const double* tolerance, int32_t* rank, ErrorCode* errorOut);
QUERN_API HostStatus CxRank_head(ComplexMatrix a, const double* tolerance, int32_t* rank, ErrorCode* errorOut);

// Replaces A by its n × m pseudo-inverse over the singular values that Rank_head counts. Dropping some is no warning.
QUERN_API HostStatus PseudoInverse_head(RealMatrix a, const double* tolerance, ErrorCode* errorOut);
QUERN_API HostStatus CxPseudoInverse_head(ComplexMatrix a, const double* tolerance, ErrorCode* errorOut);

// The least-squares solution of least norm of A·X = B, for B of m × p and X of n × p. Here the tolerance is relative:
// singular values up to max(m, n)·s₀·tolerance count as zero. It is ε where it is not given or not positive. From
// m ≥ 2n on, A is first reduced to a triangle, with scratch for (n + p)·m elements, and its values are the triangle's.
// Codes: kErrEmptyInput for p < 1; kErrLengthMismatch unless B has m rows; kWarnRankDeficient if a value was dropped.
QUERN_API ErrorCode EqsSetBySVDDri_head(RealMatrix a, RealMatrix b, RealMatrix x);
QUERN_API ErrorCode EqsSetBySVDDri82_head(RealMatrix a, RealMatrix b, RealMatrix x, double tolerance);
QUERN_API ErrorCode CxEqsSetBySVDDri_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x);
QUERN_API ErrorCode CxEqsSetBySVDDri82_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x, double tolerance);

// The same for one right-hand side. These and the two below give no warning for a deficient rank.
QUERN_API HostStatus GenLinEqs_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut);
QUERN_API HostStatus GenLinEqs82_head(RealMatrix a, RealVector b, RealVector x, double tolerance, ErrorCode* errorOut);
QUERN_API HostStatus CxGenLinEqs_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut);
QUERN_API HostStatus CxGenLinEqs82_head(ComplexMatrix a, ComplexVector b, ComplexVector x, double tolerance,
                                        ErrorCode* errorOut);

// The same without the heap. The host's array `workspace` is sized as needed; its contents mean nothing to the caller.
QUERN_API ErrorCode GenLinEqs2010_head(RealMatrix a, RealVector b, RealVector x, RealVector workspace,
                                       double tolerance);

// With 0 steps this is GenLinEqs2010_head. Otherwise the first step solves and each further one corrects x by the
// solution for its residual, until the corrections cease to shrink. Singular values up to s₀·tolerance then count as
// zero; a tolerance of 0 keeps every positive one, and a negative one stands for ε.
// Codes: kErrInvalidSelector for negative steps.
QUERN_API ErrorCode GenLinEqsbySVD2011_head(RealMatrix a, RealVector b, RealVector x, int32_t steps,
                                            RealVector workspace, double tolerance);

// ---------------------------------------------------------------------------------------------------------------------
// Eigenvalues and eigenvectors
// ---------------------------------------------------------------------------------------------------------------------

// A is n × n. Eigenvectors are columns of unit length, column j for value j, whose signs or phases are not fixed and
// need not be LAPACK's. Those of a defective eigenvalue are nearly parallel. The general solvers balance A first, which
// helps the values. If that leaves an A·v − λ·v above about 1e-10 of A, as it can for a nearly triangular matrix, they
// start again with a milder balancing; the values can then differ from those found without vectors, also in their
// order. The residual can stay large only where the elements span very many orders of magnitude.
// Codes of all: kErrEmptyInput; kErrNotSquare; kErrNonFinite; kErrInvalidSelector; kErrNoConvergence, which the real
// general solver gives for eigenvalues that each occur many times over, defective or not: Q·diag(1, 2, −1, each n/3
// times)·Q⁻¹ for a Gaussian Q fails in every trial from n = 120 on (in 2 of 10 at n = 100, none below), whereas the
// complex general and the symmetric solvers, Gaussian matrices up to n = 300 and one value n/2 times among distinct
// ones converged in every trial. It allows 40 iterations an eigenvalue, which is also too few for the first value of
// a large graded matrix: a Gaussian one graded over six decades from corner to corner failed at n = 300, 362, 400, 450
// and 500, though not at 361; the complex general solver shares 30 an eigenvalue among all of them, and converged.

enum { kEigenValuesOnly = 0, kEigenVectors = 1 };

// The eigenvalues of a real matrix and, for the option kEigenVectors, its eigenvectors; else `vectors` is emptied. The
// values are not sorted. A conjugate pair is adjacent, with the positive imaginary part first. Always returns 0.
QUERN_API HostStatus EigenValueVector_head(RealMatrix a, const int32_t* option, ComplexVector values,
                                           ComplexMatrix vectors, ErrorCode* errorOut);

// The ascending eigenvalues of the symmetric matrix that has the lower triangle of A. The orthonormal eigenvectors
// replace A, which for kEigenValuesOnly is emptied.
QUERN_API HostStatus SymEvectorEvalue_head(RealMatrix a, const int32_t* option, RealVector values, ErrorCode* errorOut);

enum { kEigenGeneral = 0, kEigenHermitian = 1 };

// The eigenvalues of a complex matrix: unsorted for the type kEigenGeneral; for kEigenHermitian real and ascending,
// and from the lower triangle and the real part of the diagonal alone. The eigenvectors replace A, which for
// kEigenValuesOnly is emptied. Always returns 0.
QUERN_API HostStatus CxEigenValueVector_head(ComplexMatrix a, const int32_t* type, const int32_t* option,
                                             ComplexVector values, ErrorCode* errorOut);

// The n + 1 coefficients of det(x·I − A), the lowest power first. They are formed from the eigenvalues, and so are not
// exact for a matrix of integers.
QUERN_API HostStatus MatrixCharacteristicPoly_head(RealMatrix a, RealVector coefficients, ErrorCode* errorOut);
QUERN_API ErrorCode CxMatrixCharacteristicPoly_head(ComplexMatrix a, ComplexVector coefficients);

// 1 if A is positive definite, with every eigenvalue above ε times the largest; else 0, also after an error. A must
// be symmetric or Hermitian to the last bit, or the result is 0 with status 0.
QUERN_API HostStatus CheckPosdef_head(RealMatrix a, int32_t* result, ErrorCode* errorOut);
QUERN_API HostStatus CxCheckPosdef_head(ComplexMatrix a, int32_t* result, ErrorCode* errorOut);

// ---------------------------------------------------------------------------------------------------------------------
// Hessenberg, Schur and QZ forms
//
// Each reports kErrEmptyInput for an empty matrix, and all but the generalised SVD kErrNotSquare for an oblong one.
// NaN or an infinity gives kErrNonFinite, except where noted. A matrix that a result overwrites is emptied after an
// error. For real matrices ᴴ is the transpose.
// ---------------------------------------------------------------------------------------------------------------------

enum { kBalanceNone = 0, kBalancePermute = 1, kBalanceScale = 2, kBalanceBoth = 3 };

// Balances A in place by a similarity that rounds nothing: a permutation that leaves A triangular outside the rows and
// columns ilo…ihi (from 0), and powers of two that bring the norms of the others together. `scale` has the factors
// within ilo…ihi, and elsewhere the row that was exchanged with this one, counted from 1. A job that does not scale
// accepts NaN and infinities. After an error ilo and ihi are as they were.
// Codes: kErrInvalidSelector for the job; the host's status.
QUERN_API ErrorCode MatrixBalance_head(RealMatrix a, int32_t job, int32_t* ilo, int32_t* ihi, RealVector scale);
QUERN_API ErrorCode CxMatrixBalance_head(ComplexMatrix a, int32_t job, int32_t* ilo, int32_t* ihi, RealVector scale);

// Any other side counts as left.
enum { kEigenvectorSideRight = 0, kEigenvectorSideLeft = 1 };

// Turns the columns of V, eigenvectors of a balanced matrix, into those of the matrix before balancing. Takes the job,
// ilo, ihi and scale of that call. Accepts NaN and infinities in V.
// Codes: kErrLengthMismatch for the length of `scale`; kErrInvalidSelector for the job; kErrIndexOutOfRange unless
// 0 ≤ ilo ≤ ihi < n, or if the job permutes and a row number in `scale` is outside 1…n.
QUERN_API ErrorCode EigenVBack_head(RealMatrix v, int32_t job, int32_t side, int32_t ilo, int32_t ihi,
                                    RealVector scale);
QUERN_API ErrorCode CxEigenVBack_head(ComplexMatrix v, int32_t job, int32_t side, int32_t ilo, int32_t ihi,
                                      RealVector scale);

// A = Q·H·Qᴴ with a unitary Q and an upper Hessenberg H, which replaces A. Pass ilo = 0 and ihi = n − 1, or what the
// balancing gave: A is trusted to be triangular outside that range.
// Codes: kErrIndexOutOfRange unless 0 ≤ ilo ≤ ihi < n; the host's status.
QUERN_API ErrorCode Hessenberg_head(RealMatrix a, int32_t ilo, int32_t ihi, RealMatrix q);
QUERN_API ErrorCode CxHessenberg_head(ComplexMatrix a, int32_t ilo, int32_t ihi, ComplexMatrix q);

// The generalised singular value decomposition A = U·C·Xᴴ, B = V·S·Xᴴ of A (m × n) and B (p × n). U and V have
// orthonormal columns: all m and p of them for full = 1, at most n for full = 0. X is n × n and not unitary. C is
// diagonal, and S is zero but for one diagonal that may start right of the main one. `sigma` has the n ratios of their
// columns, unsorted: +∞ first, for directions that B alone maps to zero, and NaN last, for those that both do. With
// `valuesOnly` the five matrices are emptied.
// An ill-conditioned pair can be reproduced to far fewer digits than by the ordinary decomposition.
// Codes: kErrMatrixSizes if the columns differ in number; kErrInvalidSelector for `full`; kErrNoConvergence.
QUERN_API ErrorCode GSVD_head(RealMatrix a, RealMatrix b, int32_t valuesOnly, int32_t full, RealVector sigma,
                              RealMatrix u, RealMatrix v, RealMatrix x, RealMatrix c, RealMatrix s);
QUERN_API ErrorCode CxGSVD_head(ComplexMatrix a, ComplexMatrix b, int32_t valuesOnly, int32_t full, RealVector sigma,
                                ComplexMatrix u, ComplexMatrix v, ComplexMatrix x, RealMatrix c, RealMatrix s);

// The order of the eigenvalues along a Schur form, by real part or by modulus. An infinite eigenvalue counts as larger
// than every finite one.
enum {
  kSchurSortNone = 0,
  kSchurSortRealAscending = 1,
  kSchurSortRealDescending = 2,
  kSchurSortModulusAscending = 3,
  kSchurSortModulusDescending = 4,
};

// A = U·T·Uᴴ with a unitary U, which is emptied unless wanted, and an upper triangular T, which replaces A. A real T
// has a 2 × 2 block on its diagonal for each pair of complex eigenvalues. `eigenvalues` follows that diagonal.
// Codes: kErrInvalidSelector for `sort`; kErrNoConvergence; kErrEigenvaluesTooClose if two blocks cannot be exchanged
// accurately; the host's status.
QUERN_API ErrorCode Schur80_head(RealMatrix a, int32_t wantU, int32_t sort, RealMatrix u, ComplexVector eigenvalues);
QUERN_API ErrorCode CxSchur80_head(ComplexMatrix a, int32_t wantU, int32_t sort, ComplexMatrix u,
                                   ComplexVector eigenvalues);

// The same, unsorted.
QUERN_API ErrorCode Schur_head(RealMatrix a, int32_t wantU, RealMatrix u, ComplexVector eigenvalues);
QUERN_API ErrorCode CxSchur_head(ComplexMatrix a, int32_t wantU, ComplexMatrix u, ComplexVector eigenvalues);

// How far a pair is reduced: to a Hessenberg S and a triangular T, or on to a Schur form S. Only kQZStageSchur sorts;
// any value but these two gives the Schur form unsorted.
enum { kQZStageHessenberg = 0, kQZStageSchur = 1 };

// Replaces A and B by the unitary Q and Z of A = Q·S·Zᴴ and B = Q·T·Zᴴ. At either stage the eigenvalues of the pair are
// alpha/beta, where beta may be 0, and the columns of `vectors` solve beta·A·x = alpha·B·x. The largest |re| + |im| of
// each is 1.
// Codes: kErrMatrixSizes if the orders differ; kErrInvalidSelector for `sort`; kErrNoConvergence;
// kErrEigenvaluesTooClose if two blocks cannot be exchanged accurately; kWarnNotReordered if an eigenvalue is 0/0.
QUERN_API ErrorCode QZ80_head(RealMatrix a, RealMatrix b, int32_t stage, int32_t sort, ComplexVector alpha,
                              RealVector beta, ComplexMatrix vectors);
QUERN_API ErrorCode CxQZ80_head(ComplexMatrix a, ComplexMatrix b, int32_t stage, int32_t sort, ComplexVector alpha,
                                ComplexVector beta, ComplexMatrix vectors);

// The same at kQZStageHessenberg: these Q and Z do not give the Schur form.
QUERN_API ErrorCode QZ_head(RealMatrix a, RealMatrix b, ComplexVector alpha, RealVector beta, ComplexMatrix vectors);
QUERN_API ErrorCode CxQZ_head(ComplexMatrix a, ComplexMatrix b, ComplexVector alpha, ComplexVector beta,
                              ComplexMatrix vectors);

enum { kQZVectorsNone = 0, kQZVectorsRight = 1, kQZVectorsLeft = 2, kQZVectorsBoth = 3 };

// Replaces A and B by their unsorted generalised Schur form S = Q·A·Z, T = Q·B·Z; this Q is the adjoint of the one
// above. The eigenvectors are columns; in the real form a complex pair takes two, the real and the imaginary part of
// its first vector. kQZVectorsNone empties `right` and `left`. Any other job leaves alone what it does not ask for,
// and an unknown one asks for nothing.
// Codes: kErrMatrixSizes if the orders differ; kErrNoConvergence; the host's status.
QUERN_API ErrorCode TmiQZ_head(RealMatrix a, RealMatrix b, RealMatrix q, RealMatrix z, ComplexVector alpha,
                               RealVector beta, int32_t job, RealMatrix right, RealMatrix left);
QUERN_API ErrorCode CxTmiQZ_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix q, ComplexMatrix z,
                                 ComplexVector alpha, ComplexVector beta, int32_t job, ComplexMatrix right,
                                 ComplexMatrix left);

// The eigenvalues of A·x = λ·B·x, unsorted, and for wantVectors = 1 the vectors x as columns. A singular B gives
// eigenvalues that are infinite or NaN, and no error.
// Codes: kErrMatrixSizes if the orders differ; kErrInvalidSelector unless wantVectors is 0 or 1; kErrNoConvergence.
QUERN_API ErrorCode GenEigenEx_head(RealMatrix a, RealMatrix b, int32_t wantVectors, ComplexVector eigenvalues,
                                    ComplexMatrix vectors);
QUERN_API ErrorCode CxGenEigenEx_head(ComplexMatrix a, ComplexMatrix b, int32_t wantVectors, ComplexVector eigenvalues,
                                      ComplexMatrix vectors);

// ---------------------------------------------------------------------------------------------------------------------
// Matrix equations and matrix functions
//
// Each reports kErrEmptyInput for an empty A and kErrNotSquare for an oblong one. A matrix that a result overwrites is
// emptied after an error. Those that take `errorOut` always return 0. For real matrices ᴴ is the transpose.
// ---------------------------------------------------------------------------------------------------------------------

// Solves op(A)·X + sign·X·op(B) = scale·C, and replaces C (m × n) by X. A flag of 1 makes op the adjoint, and 0 leaves
// the matrix as it is; sign is 1 or −1. triangular = 1 promises that A and B are in Schur form, and what lies below
// that form is ignored. `scale` is 1 unless a part of X would exceed 2^1023.5 (1.3e308): X is then the solution times
// `scale`, and just below that. The coefficients and C are brought into range apart, so that their size alone neither
// calls for a scale nor makes the equation look singular. `scale` is 1 after an error.
//
// If op(A) and −sign·op(B) share an eigenvalue to working precision, `perturbed` is 1 and X is the least-squares
// solution of least norm. Beyond 1600 real or 800 complex unknowns, or if memory is short, it is so only column by
// column, and can leave a residual where an exact solution exists. After an error `perturbed` may be as it was.
// Codes: kErrLengthMismatch for the shape of C; kErrInvalidSelector; kErrNonFinite; kErrNoConvergence; kErrOverflow if
// X would need a scale below the least normal double, 2.2e-308.
QUERN_API ErrorCode Sylvester81_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t adjointA, int32_t adjointB,
                                     int32_t sign, int32_t triangular, double* scale, int32_t* perturbed);
QUERN_API ErrorCode CxSylvester81_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t adjointA,
                                       int32_t adjointB, int32_t sign, int32_t triangular, double* scale,
                                       int32_t* perturbed);

// The same with triangular = 1. These do not solve the equation of general matrices, and do not check for them.
QUERN_API ErrorCode Sylvester_head(RealMatrix a, RealMatrix b, RealMatrix c, int32_t adjointA, int32_t adjointB,
                                   int32_t sign, double* scale, int32_t* perturbed);
QUERN_API ErrorCode CxSylvester_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix c, int32_t adjointA,
                                     int32_t adjointB, int32_t sign, double* scale, int32_t* perturbed);

// A·X + X·Aᴴ = scale·C, and A·X·Aᴴ − X = scale·C. Mind the sign of the second, which many texts give as −C.
enum { kLyapunovContinuous = 0, kLyapunovDiscrete = 1 };

// Solves a Lyapunov equation and replaces C by X. `triangular`, `scale` and the codes are as above. A singular equation
// gets its least-squares solution, column by column beyond order 40 (complex: 25), and nothing tells the caller so.
// Codes: also kErrSingular for a discrete equation whose A has the eigenvalue −1. Rounding can hide either kind of
// singularity, and X is then meaningless, with status 0.
QUERN_API ErrorCode Lyapunov85_head(RealMatrix a, RealMatrix c, int32_t triangular, int32_t type, double* scale);
QUERN_API ErrorCode CxLyapunov85_head(ComplexMatrix a, ComplexMatrix c, int32_t triangular, int32_t type,
                                      double* scale);

// The same for the continuous equation.
QUERN_API ErrorCode Lyapunov_head(RealMatrix a, RealMatrix c, int32_t triangular, double* scale);
QUERN_API ErrorCode CxLyapunov_head(ComplexMatrix a, ComplexMatrix c, int32_t triangular, double* scale);

// Replaces A by its exponential. A diagonal matrix is taken element by element and not checked; NaN off the diagonal
// counts as zero there, and stays. An upper or lower (quasi-)triangular A, with 2 × 2 blocks on its diagonal at most,
// is good to a few units of rounding of the norm of the result, times the largest modulus of an eigenvalue where that
// is above 1, however far from normal: 2e-14 was the most found, with eigenvalues up to 100 and elements off the
// diagonal up to 1e20. Its blocks and the elements between neighbouring 1 × 1 blocks come from closed forms that hold
// at any distance between the eigenvalues, as in exp(A·h) of a stiff system: with gaps up to 1e6 and couplings up to
// 1e20, each such element was within 1e-13 of itself, or below the least normal number. A real block of complex
// eigenvalues μ ± iω is good only to the rounding of its angle, about |ω|·ε of the block: 3e-8 at ω = 4e8. Elements
// that overflow are infinite, with status 0, and in such an A the others keep their values. For any other A the degree
// of the approximation is chosen for 1e-8, and 2e-11 of the norm was the most found for random matrices. Far from
// normal ones lose more, about ε·‖D‖·‖D⁻¹‖ for A = D·B·D⁻¹ with a diagonal D and a random B: 3e-4 where D spans 1e12.
// Codes: kErrNonFinite, also if the moduli in a row sum to 2^1023 or more, or in a column of a lower triangular A.
QUERN_API HostStatus MatrixExp_head(RealMatrix a, ErrorCode* errorOut);
QUERN_API HostStatus CxMatrixExp_head(ComplexMatrix a, ErrorCode* errorOut);

// Replaces A by A^p. A negative power is one of the pseudo-inverse, so a singular A is no error.
// Codes: for p < 0, kErrNonFinite and kErrNoConvergence.
QUERN_API ErrorCode MatrixPower_head(RealMatrix a, int32_t p);
QUERN_API ErrorCode CxMatrixPower_head(ComplexMatrix a, int32_t p);

// The principal square root: of a real A into X, and of a complex A in place.
// Codes: kErrNonFinite; kErrNoConvergence; kWarnInaccurate if two eigenvalues are below 1e-12, whatever the size of A,
// or if the square of the result is not A to 8 digits, as with a defective negative eigenvalue. There may then be no
// root, and the result may be wrong or NaN.
QUERN_API ErrorCode MatrixSqrtH(RealMatrix a, ComplexMatrix x);
QUERN_API HostStatus CxMatrixSqrt_head(ComplexMatrix a, ErrorCode* errorOut);

// Replaces A by the real part of that root. If A has a negative eigenvalue this is no root of A, and the status does
// not say so.
QUERN_API HostStatus MatrixSqrt_head(RealMatrix a, ErrorCode* errorOut);

// The principal logarithm: of a real A into X, and of a complex A in place. It is checked and refined against the
// exponential above, whose e^X must give A to 1e-12; how near X then is to log A rests on how far A is from normal.
// That of a triangular A has the logarithms of A's diagonal on its own, however far A is from normal. Measured for
// diag(1, 2, 3, 4) with every element above the diagonal c, as X's error in its own norm: c = 10 to 1e4, 4e-15, but
// from c = 1e3 on with kWarnInaccurate; c = 1e6, 3e-7 and status 0; c = 1e9, 5e-2 with kWarnInaccurate; c = 1e12,
// kErrComplexDomain. The same turned by a reflection: c = 10, 1e-14; c = 100, 1e-10 and c = 1e3, 1.5e-7, both with
// kWarnInaccurate; from c = 1e4 on, kErrNonFinite.
// Codes: kErrNonFinite; kErrNoConvergence; kErrComplexDomain for a singular A, though rounding often hides that and
// gives a finite result, with or without kWarnSingular, and also for a regular A far from normal, as above;
// kWarnInaccurate if the check fails, as it does for nearly defective matrices, or none of the result may be good if
// the eigenvalue is negative; kErrEigenvaluesTooClose, kErrSingular or, for a finite A too, kErrNonFinite if the
// refinement breaks down.
QUERN_API HostStatus MatrixLn_head(RealMatrix a, ComplexMatrix x, ErrorCode* errorOut);
QUERN_API HostStatus CxMatrixLn_head(ComplexMatrix a, ErrorCode* errorOut);

#endif  // QUERN_LINALG_H_
