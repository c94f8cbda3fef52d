// The Schur form of a matrix and the generalised Schur form of a pair. Matrices are row-major and n × n, and an output
// may be the storage of an input. `sort` is one of the kSchurSort constants.

#pragma once

#include <cstdint>
#include <type_traits>

#include "frame/complex.h"
#include "frame/status.h"
#include "quern/linalg.h"

namespace quern {

constexpr bool IsSchurSort(int32_t sort) { return sort >= kSchurSortNone && sort <= kSchurSortModulusDescending; }

// Picks eigenvalues for LAPACK to move to the front; the real form receives the two parts separately.
template <class T>
using SchurSelector =
    std::conditional_t<kIsComplex<T>, int32_t (*)(const Complex*), int32_t (*)(const double*, const double*)>;

// A = U·T·Uᴴ. `select`, the count of what it picked and U may be null.
// Codes: kErrInvalidSelector; kErrEmptyInput; kErrNonFinite; kErrNoConvergence; kErrEigenvaluesTooClose; with `select`
// also kErrOrderingLost.
template <class T>
ErrorCode Schur(const T* a, int32_t n, int32_t sort, SchurSelector<T> select, int32_t* num_selected,
                std::type_identity_t<T>* u, T* t, Complex* eigenvalues);
inline constexpr auto& CxSchur = Schur<Complex>;

// The same in place, unsorted and unchecked, with T and U column-major.
template <class T>
ErrorCode ColumnMajorSchur(T* t, int32_t n, SchurSelector<T> select, int32_t* num_selected, T* u, Complex* eigenvalues);

// How the left factor of a pair is delivered: so that Q·A·Z = S, or so that A = Q·S·Zᴴ.
enum : int32_t { kQZAdjointQ = 0, kQZPlainQ = 1 };

// The pair (A, B) as (S, T) under Q and Z, at the given kQZStage; its eigenvalues alpha/beta; and its right and left
// eigenvectors as columns, a real pair's complex ones as real and imaginary part. Every matrix output may be null.
// With `use_driver` LAPACK's driver finds the Schur form, whose exchanges may succeed where the usual form's failed.
// Codes: kErrInvalidSelector; kErrEmptyInput; kErrNonFinite; kErrNoConvergence; kErrEigenvaluesTooClose, with no
// matrix written; kWarnNotReordered.
ErrorCode tmiQZ(const double* a, const double* b, int32_t n, int32_t q_form, int32_t stage, int32_t sort,
                int32_t use_driver, double* s, double* t, double* q, double* z, Complex* alpha, double* beta,
                double* right, double* left);
ErrorCode cxTmiQZ(const Complex* a, const Complex* b, int32_t n, int32_t q_form, int32_t stage, int32_t sort,
                  Complex* s, Complex* t, Complex* q, Complex* z, Complex* alpha, Complex* beta, Complex* right,
                  Complex* left);

// The same with kQZPlainQ and complex eigenvectors. The real form tries the driver after a refused exchange.
ErrorCode QZ(const double* a, const double* b, int32_t n, int32_t stage, int32_t sort, double* s, double* t, double* q,
             double* z, Complex* alpha, double* beta, Complex* right, Complex* left);
ErrorCode CxQZ(const Complex* a, const Complex* b, int32_t n, int32_t stage, int32_t sort, Complex* s, Complex* t,
               Complex* q, Complex* z, Complex* alpha, Complex* beta, Complex* right, Complex* left);

// The eigenvalues and eigenvectors alone. Here the left ones come first.
ErrorCode GenEigenEx(const double* a, const double* b, int32_t n, Complex* alpha, double* beta, Complex* left,
                     Complex* right);
ErrorCode CxGenEigenEx(const Complex* a, const Complex* b, int32_t n, Complex* alpha, Complex* beta, Complex* left,
                       Complex* right);

// Replaces each alpha by alpha/beta. A real quotient has no imaginary part, even where beta is 0.
template <class T>
void DivideByBeta(Complex* alpha, const T* beta, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    alpha[i] = alpha[i].im == 0 && Im(beta[i]) == 0 ? Complex(alpha[i].re / Re(beta[i])) : alpha[i] / beta[i];
  }
}

// Turns the two columns of V that hold a complex eigenvector into that vector and its conjugate.
void EigenvectorsToComplex(const Complex* alpha, const double* v, Complex* w, int32_t n);

}  // namespace quern
