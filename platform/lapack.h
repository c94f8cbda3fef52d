// Every LAPACK and CBLAS routine that the library calls. They are declared here because implementations differ in the
// headers that they install, if any.
//
// Integers and logicals have 32 bits. Fortran takes every argument by address, followed by the length of each string.
// A declaration starts its line, so that the build can list the names.

#pragma once

#include <cstddef>
#include <cstdint>

#include "quern/types.h"

// Declares the C and Fortran entry points of external linear algebra, where the linker checks no
// argument types, so each prototype must match its routine exactly. The CBLAS enumerators carry
// the numbers that the binary interface fixes. CBLAS calls state their storage order, while the
// Fortran routines assume columns and count rows, pivots and blocks from 1. Many routines
// overwrite their input and feed a later one: balancing, Hessenberg reduction and forming Q pass
// on the same `ilo`, `ihi`, `scale` and `tau`. The Fortran routines report failure through `info`,
// the CBLAS ones have no such result.
enum CBLAS_ORDER : int32_t { CblasRowMajor = 101, CblasColMajor = 102 };
// For Complex data CblasTrans does not conjugate; for real data it equals CblasConjTrans.
enum CBLAS_TRANSPOSE : int32_t { CblasNoTrans = 111, CblasTrans = 112, CblasConjTrans = 113 };
// Names the one triangle that is read or written. After a rank update the other one still holds
// its old contents, so a full matrix needs mirroring.
enum CBLAS_UPLO : int32_t { CblasUpper = 121, CblasLower = 122 };
// With CblasUnit the stored diagonal is not read but taken as ones, so L can share its storage
// with U.
enum CBLAS_DIAG : int32_t { CblasNonUnit = 131, CblasUnit = 132 };
// The side sets the order of the triangle: for an m×n right-hand side it is m on the left and n on
// the right.
enum CBLAS_SIDE : int32_t { CblasLeft = 141, CblasRight = 142 };

extern "C" {

// Products.

void cblas_dgemm(CBLAS_ORDER order, CBLAS_TRANSPOSE trans_a, CBLAS_TRANSPOSE trans_b, int32_t m, int32_t n, int32_t k,
                 double alpha, const double* a, int32_t lda, const double* b, int32_t ldb, double beta, double* c,
                 int32_t ldc);
// Complex scalars go by address, unlike those of cblas_dgemm. A zero `beta` means that `c` is not
// read, so it may start uninitialised.
void cblas_zgemm(CBLAS_ORDER order, CBLAS_TRANSPOSE trans_a, CBLAS_TRANSPOSE trans_b, int32_t m, int32_t n, int32_t k,
                 const Complex* alpha, const Complex* a, int32_t lda, const Complex* b, int32_t ldb,
                 const Complex* beta, Complex* c, int32_t ldc);
// The result is n×n, and `k` is the dimension summed over: `a` is n×k for CblasNoTrans and k×n for
// CblasTrans.
void cblas_dsyrk(CBLAS_ORDER order, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int32_t n, int32_t k, double alpha,
                 const double* a, int32_t lda, double beta, double* c, int32_t ldc);
// Both scalars are real and go by value, since a complex factor would make the result
// non-Hermitian.
void cblas_zherk(CBLAS_ORDER order, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int32_t n, int32_t k, double alpha,
                 const Complex* a, int32_t lda, double beta, Complex* c, int32_t ldc);

// Products of a matrix with a vector, and rank-2k updates of a symmetric or Hermitian matrix.

void cblas_dgemv(CBLAS_ORDER order, CBLAS_TRANSPOSE trans, int32_t m, int32_t n, double alpha, const double* a,
                 int32_t lda, const double* x, int32_t incx, double beta, double* y, int32_t incy);
// `m` and `n` describe `a` before any transposition, so `x` has n elements for CblasNoTrans and m
// otherwise.
void cblas_zgemv(CBLAS_ORDER order, CBLAS_TRANSPOSE trans, int32_t m, int32_t n, const Complex* alpha, const Complex* a,
                 int32_t lda, const Complex* x, int32_t incx, const Complex* beta, Complex* y, int32_t incy);
void cblas_dsyr2k(CBLAS_ORDER order, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int32_t n, int32_t k, double alpha,
                  const double* a, int32_t lda, const double* b, int32_t ldb, double beta, double* c, int32_t ldc);
// `alpha` is complex and goes by address, but `beta` is real and goes by value. The second product
// uses the conjugate of `alpha`, which keeps the sum Hermitian.
void cblas_zher2k(CBLAS_ORDER order, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans, int32_t n, int32_t k, const Complex* alpha,
                  const Complex* a, int32_t lda, const Complex* b, int32_t ldb, double beta, Complex* c, int32_t ldc);

// Triangular systems with several right-hand sides.

void cblas_dtrsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans_a, CBLAS_DIAG diag,
                 int32_t m, int32_t n, double alpha, const double* a, int32_t lda, double* b, int32_t ldb);
// The solution replaces `b`. There is no test for singularity, so a zero on the diagonal has to be
// caught beforehand.
void cblas_ztrsm(CBLAS_ORDER order, CBLAS_SIDE side, CBLAS_UPLO uplo, CBLAS_TRANSPOSE trans_a, CBLAS_DIAG diag,
                 int32_t m, int32_t n, const Complex* alpha, const Complex* a, int32_t lda, Complex* b, int32_t ldb);

// Band and tridiagonal systems.

void dgbsv_(const int32_t* n, const int32_t* kl, const int32_t* ku, const int32_t* nrhs, double* ab,
            const int32_t* ldab, int32_t* ipiv, double* b, const int32_t* ldb, int32_t* info);
// Pivoting fills in `kl` more superdiagonals, so `ldab` is at least 2·kl + ku + 1. With kl = 1 and
// ku = 2 that is 5 rows, and the diagonal lies in the fourth. A positive `info` means an exactly
// zero pivot, and `b` is then not solved.
void zgbsv_(const int32_t* n, const int32_t* kl, const int32_t* ku, const int32_t* nrhs, Complex* ab,
            const int32_t* ldab, int32_t* ipiv, Complex* b, const int32_t* ldb, int32_t* info);
// Overwrites the three diagonals with the factors; `du2` takes the n − 2 elements of the second
// superdiagonal that row swaps create.
void dgttrf_(const int32_t* n, double* dl, double* d, double* du, double* du2, int32_t* ipiv, int32_t* info);
// Takes all five arrays from dgttrf_ unchanged, so one factorisation serves many right-hand sides.
// It does not look for a zero pivot: check the `info` of dgttrf_ first.
void dgttrs_(const char* trans, const int32_t* n, const int32_t* nrhs, const double* dl, const double* d,
             const double* du, const double* du2, const int32_t* ipiv, double* b, const int32_t* ldb, int32_t* info,
             size_t);

// Orthogonal factorisations and least squares.

void dgeqp3_(const int32_t* m, const int32_t* n, double* a, const int32_t* lda, int32_t* jpvt, double* tau,
             double* work, const int32_t* lwork, int32_t* info);
// `jpvt` is also an input: a nonzero entry moves its column to the front, so clear it for free
// pivoting. `rwork` needs 2n doubles.
void zgeqp3_(const int32_t* m, const int32_t* n, Complex* a, const int32_t* lda, int32_t* jpvt, Complex* tau,
             Complex* work, const int32_t* lwork, double* rwork, int32_t* info);
void dgelqf_(const int32_t* m, const int32_t* n, double* a, const int32_t* lda, double* tau, double* work,
             const int32_t* lwork, int32_t* info);
void zgelqf_(const int32_t* m, const int32_t* n, Complex* a, const int32_t* lda, Complex* tau, Complex* work,
             const int32_t* lwork, int32_t* info);
// Overwrites the reflectors in `a` with Q, so copy R out first. It needs m >= n >= k: for a 5×3
// matrix, n = 3 gives the thin Q, and n = 5 needs room for two more columns.
void dorgqr_(const int32_t* m, const int32_t* n, const int32_t* k, double* a, const int32_t* lda, const double* tau,
             double* work, const int32_t* lwork, int32_t* info);
void zungqr_(const int32_t* m, const int32_t* n, const int32_t* k, Complex* a, const int32_t* lda, const Complex* tau,
             Complex* work, const int32_t* lwork, int32_t* info);
// Here Q has orthonormal rows, so the condition turns round to n >= m >= k.
void dorglq_(const int32_t* m, const int32_t* n, const int32_t* k, double* a, const int32_t* lda, const double* tau,
             double* work, const int32_t* lwork, int32_t* info);
void zunglq_(const int32_t* m, const int32_t* n, const int32_t* k, Complex* a, const int32_t* lda, const Complex* tau,
             Complex* work, const int32_t* lwork, int32_t* info);
// `b` receives the solution, so it needs max(m, n) rows: with m = 2 and n = 5, `ldb` is at least
// 5. The contents of `a` are lost.
void dgelsd_(const int32_t* m, const int32_t* n, const int32_t* nrhs, double* a, const int32_t* lda, double* b,
             const int32_t* ldb, double* s, const double* rcond, int32_t* rank, double* work, const int32_t* lwork,
             int32_t* iwork, int32_t* info);
void dggsvd3_(const char* jobu, const char* jobv, const char* jobq, const int32_t* m, const int32_t* n,
              const int32_t* p, int32_t* k, int32_t* l, double* a, const int32_t* lda, double* b, const int32_t* ldb,
              double* alpha, double* beta, double* u, const int32_t* ldu, double* v, const int32_t* ldv, double* q,
              const int32_t* ldq, double* work, const int32_t* lwork, int32_t* iwork, int32_t* info, size_t, size_t,
              size_t);
// R may end up in two places: if m < k + l, its last rows lie in `b`. With m = 2 and k + l = 3,
// that is one row.
void zggsvd3_(const char* jobu, const char* jobv, const char* jobq, const int32_t* m, const int32_t* n,
              const int32_t* p, int32_t* k, int32_t* l, Complex* a, const int32_t* lda, Complex* b, const int32_t* ldb,
              double* alpha, double* beta, Complex* u, const int32_t* ldu, Complex* v, const int32_t* ldv, Complex* q,
              const int32_t* ldq, Complex* work, const int32_t* lwork, double* rwork, int32_t* iwork, int32_t* info,
              size_t, size_t, size_t);

// Balancing and the Hessenberg form.

void dgebal_(const char* job, const int32_t* n, double* a, const int32_t* lda, int32_t* ilo, int32_t* ihi,
             double* scale, int32_t* info, size_t);
// `scale` mixes two things: scaling factors within `ilo`..`ihi`, and outside it the indices of
// swapped rows, stored as doubles.
void zgebal_(const char* job, const int32_t* n, Complex* a, const int32_t* lda, int32_t* ilo, int32_t* ihi,
             double* scale, int32_t* info, size_t);
void dgebak_(const char* job, const char* side, const int32_t* n, const int32_t* ilo, const int32_t* ihi,
             const double* scale, const int32_t* m, double* v, const int32_t* ldv, int32_t* info, size_t, size_t);
// Needs the `job`, `ilo`, `ihi` and `scale` of the balancing. Undoing a scaling, unlike a
// permutation, does not keep columns orthonormal.
void zgebak_(const char* job, const char* side, const int32_t* n, const int32_t* ilo, const int32_t* ihi,
             const double* scale, const int32_t* m, Complex* v, const int32_t* ldv, int32_t* info, size_t, size_t);
void dgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, double* a, const int32_t* lda, double* tau,
             double* work, const int32_t* lwork, int32_t* info);
// Relies on `a` being upper triangular already outside `ilo`..`ihi`; without balancing, pass 1 and
// n.
void zgehrd_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, Complex* a, const int32_t* lda, Complex* tau,
             Complex* work, const int32_t* lwork, int32_t* info);
void dorghr_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, double* a, const int32_t* lda, const double* tau,
             double* work, const int32_t* lwork, int32_t* info);
// Replaces the reflectors below the subdiagonal by Q, so the Hessenberg matrix must be copied out
// before.
void zunghr_(const int32_t* n, const int32_t* ilo, const int32_t* ihi, Complex* a, const int32_t* lda,
             const Complex* tau, Complex* work, const int32_t* lwork, int32_t* info);

// The Schur form and the triangular Sylvester equation.

void dgees_(const char* jobvs, const char* sort, int32_t (*select)(const double*, const double*), const int32_t* n,
            double* a, const int32_t* lda, int32_t* sdim, double* wr, double* wi, double* vs, const int32_t* ldvs,
            double* work, const int32_t* lwork, int32_t* bwork, int32_t* info, size_t, size_t);
// `select` gets one eigenvalue by a single pointer, where that of dgees_ gets real and imaginary
// parts apart. It has no context argument.
void zgees_(const char* jobvs, const char* sort, int32_t (*select)(const Complex*), const int32_t* n, Complex* a,
            const int32_t* lda, int32_t* sdim, Complex* w, Complex* vs, const int32_t* ldvs, Complex* work,
            const int32_t* lwork, double* rwork, int32_t* bwork, int32_t* info, size_t, size_t);
// `ifst` and `ilst` are not const because they are moved to the first row of a 2×2 block: 3
// becomes 2 if the block covers rows 2 and 3.
void dtrexc_(const char* compq, const int32_t* n, double* t, const int32_t* ldt, double* q, const int32_t* ldq,
             int32_t* ifst, int32_t* ilst, double* work, int32_t* info, size_t);
void ztrexc_(const char* compq, const int32_t* n, Complex* t, const int32_t* ldt, Complex* q, const int32_t* ldq,
             const int32_t* ifst, const int32_t* ilst, int32_t* info, size_t);
void dtrsyl_(const char* trana, const char* tranb, const int32_t* isgn, const int32_t* m, const int32_t* n,
             const double* a, const int32_t* lda, const double* b, const int32_t* ldb, double* c, const int32_t* ldc,
             double* scale, int32_t* info, size_t, size_t);
// Solves for scale·C rather than C, with `scale` lowered where X would overflow, so the caller has
// to divide by it. The transposed form is "C", not "T".
void ztrsyl_(const char* trana, const char* tranb, const int32_t* isgn, const int32_t* m, const int32_t* n,
             const Complex* a, const int32_t* lda, const Complex* b, const int32_t* ldb, Complex* c, const int32_t* ldc,
             double* scale, int32_t* info, size_t, size_t);

// The generalised Schur form.

void dgghrd_(const char* compq, const char* compz, const int32_t* n, const int32_t* ilo, const int32_t* ihi, double* a,
             const int32_t* lda, double* b, const int32_t* ldb, double* q, const int32_t* ldq, double* z,
             const int32_t* ldz, int32_t* info, size_t, size_t);
// Expects `b` to be upper triangular, so a QR factorisation comes first. With "V", `q` and `z`
// must hold matrices to be multiplied on entry.
void zgghrd_(const char* compq, const char* compz, const int32_t* n, const int32_t* ilo, const int32_t* ihi, Complex* a,
             const int32_t* lda, Complex* b, const int32_t* ldb, Complex* q, const int32_t* ldq, Complex* z,
             const int32_t* ldz, int32_t* info, size_t, size_t);
void dhgeqz_(const char* job, const char* compq, const char* compz, const int32_t* n, const int32_t* ilo,
             const int32_t* ihi, double* h, const int32_t* ldh, double* t, const int32_t* ldt, double* alphar,
             double* alphai, double* beta, double* q, const int32_t* ldq, double* z, const int32_t* ldz, double* work,
             const int32_t* lwork, int32_t* info, size_t, size_t, size_t);
// Eigenvalues come as pairs `alpha`, `beta` and not as quotients, because a zero `beta` stands for
// an infinite one.
void zhgeqz_(const char* job, const char* compq, const char* compz, const int32_t* n, const int32_t* ilo,
             const int32_t* ihi, Complex* h, const int32_t* ldh, Complex* t, const int32_t* ldt, Complex* alpha,
             Complex* beta, Complex* q, const int32_t* ldq, Complex* z, const int32_t* ldz, Complex* work,
             const int32_t* lwork, double* rwork, int32_t* info, size_t, size_t, size_t);
// `select` takes `alphar`, `alphai` and `beta`, and has to allow for a zero `beta`.
void dgges_(const char* jobvsl, const char* jobvsr, const char* sort,
            int32_t (*select)(const double*, const double*, const double*), const int32_t* n, double* a,
            const int32_t* lda, double* b, const int32_t* ldb, int32_t* sdim, double* alphar, double* alphai,
            double* beta, double* vsl, const int32_t* ldvsl, double* vsr, const int32_t* ldvsr, double* work,
            const int32_t* lwork, int32_t* bwork, int32_t* info, size_t, size_t, size_t);
void dtgevc_(const char* side, const char* howmny, const int32_t* select, const int32_t* n, const double* s,
             const int32_t* lds, const double* p, const int32_t* ldp, double* vl, const int32_t* ldvl, double* vr,
             const int32_t* ldvr, const int32_t* mm, int32_t* m, double* work, int32_t* info, size_t, size_t);
// With `howmny` "B", `vl` and `vr` must hold the Schur vectors on entry. `mm` is the number of
// columns available, `m` the number used.
void ztgevc_(const char* side, const char* howmny, const int32_t* select, const int32_t* n, const Complex* s,
             const int32_t* lds, const Complex* p, const int32_t* ldp, Complex* vl, const int32_t* ldvl, Complex* vr,
             const int32_t* ldvr, const int32_t* mm, int32_t* m, Complex* work, double* rwork, int32_t* info, size_t,
             size_t);
void dtgexc_(const int32_t* wantq, const int32_t* wantz, const int32_t* n, double* a, const int32_t* lda, double* b,
             const int32_t* ldb, double* q, const int32_t* ldq, double* z, const int32_t* ldz, int32_t* ifst,
             int32_t* ilst, double* work, const int32_t* lwork, int32_t* info);
// `wantq` and `wantz` are logicals, not characters, so no string lengths follow.
void ztgexc_(const int32_t* wantq, const int32_t* wantz, const int32_t* n, Complex* a, const int32_t* lda, Complex* b,
             const int32_t* ldb, Complex* q, const int32_t* ldq, Complex* z, const int32_t* ldz, const int32_t* ifst,
             int32_t* ilst, int32_t* info);

}  // extern "C"
