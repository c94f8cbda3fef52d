// The kernels of the search for multiple roots. Here coefficients run from the highest power down.

#pragma once

#include <cmath>
#include <cstdint>

#include "frame/complex.h"
#include "frame/status.h"

namespace quern {

inline double CxAbsScaled(Complex z) { return Abs(z); }

// Divides p by its leading coefficient, unless that is zero.
template <class T>
void PolyNormalizeLead(T* p, int32_t count) {
  if (p[0] == 0.0 || p[0] == 1.0) return;
  for (int32_t i = 1; i < count; ++i) p[i] /= p[0];
  p[0] = 1;
}
inline constexpr auto& CxPolyNormalizeLead = PolyNormalizeLead<Complex>;

// The weight that makes the error in a large coefficient relative, and leaves that in a small one absolute.
template <class T>
double CoefficientWeight(T coefficient) {
  return 1 / std::fmax(Abs(coefficient), 1);
}

// The count - 1 roots, as the eigenvalues of the companion matrix, for which `work` has room. Of a real polynomial,
// conjugate roots are neighbours and real ones exactly real.
template <class T>
ErrorCode PolyRootsByCompanion(const T* p, int32_t count, Complex* roots, T* work);
inline constexpr auto& CxPolyRootsByCompanion = PolyRootsByCompanion<Complex>;

// x = R⁻¹·b for an upper triangle, in b if x is null. A zero on the diagonal counts as ε times the largest value there.
template <class T>
ErrorCode UpperTriSolveGuarded(const T* r, int32_t n, T* b, T* x);
inline constexpr auto& CxUpperTriSolveGuarded = UpperTriSolveGuarded<Complex>;

// The least-squares solution of A·x ≈ b for m >= n. The rows of A are multiplied in place by the weights, which are the
// CoefficientWeight of b if null.
template <class T>
ErrorCode WeightedLeastSquaresQR(T* a, int32_t m, int32_t n, const T* b, const double* weights, T* x);
inline constexpr auto& CxWeightedLeastSquaresQR = WeightedLeastSquaresQR<Complex>;

// Moves k roots, whose multiplicities sum to m - 1, to where their polynomial is nearest to p. p is made monic.
// Codes: kErrNoConvergence.
template <class T>
ErrorCode RefineMultipleRoots(T* p, int32_t m, Complex* roots, const int32_t* multiplicities, int32_t k);
inline constexpr auto& CxRefineMultipleRoots = RefineMultipleRoots<Complex>;

}  // namespace quern
