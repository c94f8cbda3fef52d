// Values, roots and common divisors of polynomials. Coefficients run from the lowest power up.

#pragma once

#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

// y = c(x) for each of n values, in place if y is null. kErrEmptyInput for no values or no coefficients.
ErrorCode PolyEval(double* x, int32_t n, const double* c, int32_t m, double* y);
ErrorCode PolyEval2D(double* x, int32_t rows, int32_t cols, const double* c, int32_t m, double* y);

// The number of coefficients that are left without the zeros at the top.
template <class T>
int32_t PolyTrimmedLength(const T* c, int32_t n) {
  while (n > 0 && c[n - 1] == 0.0) --n;
  return n;
}

// The multiplicity of the root 0, for a polynomial that is not zero.
template <class T>
int32_t PolyZeroRootCount(const T* c) {
  int32_t count = 0;
  while (c[count] == 0.0) ++count;
  return count;
}

// Divides c by its leading coefficient, unless that is zero.
template <class T>
void PolyMakeMonic(T* c, int32_t n) {
  if (c[n - 1] == 0.0) return;
  for (int32_t i = 0; i < n - 1; ++i) c[i] /= c[n - 1];
  c[n - 1] = 1;
}
inline constexpr auto& CxPolyMakeMonic = PolyMakeMonic<Complex>;

// The two roots of w[0] + w[1]·x + w[2]·x², for w[0] and w[2] not zero. Of real roots, and for complex coefficients,
// the larger comes first.
void QuadraticRoots(const double* w, Complex* roots);
void CxQuadraticRoots(const Complex* w, Complex* roots);

// The n - 1 roots in the order of their finding, with NaN for each that a zero leading coefficient takes away. `roots`
// may be c. `max_turns` bounds the directions that one step of the search may try after its first.
ErrorCode CxPolyRoots(const Complex* c, int32_t n, int32_t max_turns, Complex* roots);

// Polishes m real guesses, and k complex ones pair by pair, into *count = m + k roots. kWarnNothingToDo for n < 1.
ErrorCode PolyRootsNewtonBairstow(const double* c, int32_t n, const double* real_guesses, int32_t m, int32_t max_newton,
                                  const Complex* complex_guesses, int32_t k, int32_t max_bairstow, Complex* roots,
                                  int32_t* count, double newton_tolerance, double bairstow_tolerance);

// The distinct roots in list A, and if `refine` their refined values in list B. The multiplicities are those of list B
// if it is asked for. Each array has room for n values.
template <class T>
ErrorCode MultPolyRoots(const T* c, int32_t n, int32_t refine, Complex* list_a, int32_t* count_a, Complex* list_b,
                        int32_t* multiplicities, int32_t* count_b, double tolerance);
inline constexpr auto& CxMultPolyRoots = MultPolyRoots<Complex>;

// Monic g, u and v such that a is nearly a multiple of g·u, and b of g·v. They have room for min(na, nb), na and nb
// values. kWarnRankDeficient if the cofactors do not quite determine g.
template <class T>
ErrorCode PolyGCD(const T* a, int32_t na, const T* b, int32_t nb, T* g, int32_t* g_length, T* u, int32_t* u_length,
                  T* v, int32_t* v_length, double tolerance);
inline constexpr auto& CxPolyGCD = PolyGCD<Complex>;

}  // namespace quern
