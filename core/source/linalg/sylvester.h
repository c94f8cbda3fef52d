// Sylvester and Lyapunov equations. Matrices are row-major. With `schur_form` = 1 the coefficients are taken to be in
// Schur form, and what lies below it is ignored. *scale is at most 1, and less only where a part of X would come above
// 2^1023.5.
//
// An equation that is singular to working precision is solved in the least-squares sense.
// Codes: kErrEmptyInput; kErrInvalidSelector; kErrNonFinite; kErrNoConvergence; kErrOverflow where the scale that X
// needs is no normal number.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/status.h"

namespace quern {

// op(A)·X + sign·X·op(B) = scale·C for A of order n and B of order m, where a flag of 1 makes op the adjoint.
// *perturbed tells whether the equation was singular.
template <class T>
ErrorCode sylvestersolver(int32_t adjoint_a, int32_t adjoint_b, int32_t sign, int32_t schur_form, const T* a,
                          const T* b, const T* c, int32_t n, int32_t m, OutOrInPlace<T> x, double* scale,
                          int32_t* perturbed);
inline constexpr auto& cxSylvestersolver = sylvestersolver<Complex>;

// A·X + X·Aᴴ = scale·C.
template <class T>
ErrorCode Lyapunov(const T* a, const T* c, int32_t n, int32_t schur_form, OutOrInPlace<T> x, double* scale);
inline constexpr auto& CxLyapunov = Lyapunov<Complex>;

// A·X·Aᴴ − X = scale·C. Also reports kErrSingular, if −1 is an eigenvalue of A.
template <class T>
ErrorCode DiscreteLyapunov(const T* a, const T* c, int32_t n, int32_t schur_form, OutOrInPlace<T> x, double* scale);
inline constexpr auto& CxDiscreteLyapunov = DiscreteLyapunov<Complex>;

// The triangular equation op(T)·Y + sign·Y·op(S) = F behind them all. T is p × p, S is q × q, and they and the
// matrices below are column-major.
template <class Element>
struct TriangularSylvester {
  bool adjoint_t, adjoint_s;
  int32_t sign;
  const Element* t;
  const Element* s;
  int32_t p, q;
};

// Replaces F by a least-squares Y: that of least norm if Y has at most `max_unknowns` elements and there is memory
// for a system of that order, else one that is of least norm column by column.
template <class T>
ErrorCode SylvesterLeastSquares(const TriangularSylvester<T>& equation, int32_t max_unknowns, T* y);

// Adds to K, of order p·q, the matrix I ⊗ op(T) + sign·op(S)ᵀ ⊗ I that acts on the stacked columns of Y.
template <class T>
void SylvesterKronBlock(int32_t adjoint_t, int32_t adjoint_s, int32_t sign, const T* t, const T* s, int32_t p,
                        int32_t q, T* k);
inline void LyapunovKronBlock(const double* t, const double* s, int32_t p, int32_t q, double* k) {
  SylvesterKronBlock(false, true, 1, t, s, p, q, k);
}

// Replaces b by the least-squares solution of least norm of K·x = b, for a row-major K of order n. A deficient
// rank is no cause for a warning.
ErrorCode CxSylvesterSVDSolve(const Complex* k, int32_t n, Complex* b);
inline constexpr auto& CxLyapunovSVDSolve = CxSylvesterSVDSolve;

}  // namespace quern
