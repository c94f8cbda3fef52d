// Householder reflections and plane rotations, from which the singular value and eigenvalue solvers are built.
//
// The solvers hold the factors that they accumulate transposed, so that these kernels run along rows. They avoid the
// BLAS: the sign of a vector can depend on the number of iterations, and so on the last bit of a sum.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "frame/complex.h"
#include "frame/range_scaling.h"

namespace quern {

// |magnitude| with the sign of x, where either zero counts as positive.
inline double WithSignOf(double x, double magnitude) { return x < 0 ? -std::abs(magnitude) : std::abs(magnitude); }

// x / |x|, or 1 for zero.
inline double UnitPhase(double x) { return WithSignOf(x, 1); }
Complex UnitPhase(Complex z);

// Σ conj(x)·y, in interleaved partial sums whose number is the same on every processor.
double InnerProduct(const double* x, const double* y, int32_t n);
Complex InnerProduct(const Complex* x, const Complex* y, int32_t n);

// y += factor·x.
template <class Factor, class X, class Y>
void AddMultiple(Factor factor, const X* __restrict x, int32_t n, Y* __restrict y) {
  for (int32_t i = 0; i < n; ++i) y[i] = MulAdd(factor, x[i], y[i]);
}

template <class Factor, class T>
void MultiplyBy(Factor factor, T* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) x[i] *= factor;
}

// Divides x by its Euclidean length, unless that is zero, and returns the length.
template <class T>
double NormaliseLength(T* x, int32_t n);

// Sets the rotation that takes (a, b) to (ρ, 0), and returns ρ, which has the sign of the larger or else of a.
inline double GivensCoefficients(double* c, double* s, double a, double b) {
  if (std::abs(b) > std::abs(a)) {
    std::swap(a, b);
    std::swap(c, s);
  }
  const double tangent = b == 0 ? 0 : b / a, secant = std::sqrt(std::fma(tangent, tangent, 1));
  *c = 1 / secant;
  *s = *c * tangent;
  return a * secant;
}

// (x, y) ← (c·x + s·y, c·y − s·x).
template <class T>
void RotatePair(double c, double s, T* __restrict x, T* __restrict y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const T first = x[i], second = y[i];
    x[i] = MulAdd(c, first, s * second);
    y[i] = MulAdd(-s, first, c * second);
  }
}

// A reflector is H = I − u·uᴴ/u[0] for a vector u whose first element is real and lies in [1, 2]. A vector of zeros
// stands for the identity.

// Replaces x by the reflector that takes it to a multiple of the first axis, and returns that multiple. Its phase is
// opposite to that of x[0], which counts as `phase_of_zero` if it is zero.
template <class T>
T MakeReflector(T* x, int32_t n, double phase_of_zero = 1);

// x ← H·x for each of `count` rows of n elements, `stride` apart.
template <class T>
void ReflectRows(const T* u, int32_t n, T* rows, int32_t count, int64_t stride);

// x ← H·x for each of `count` adjacent columns of n elements, in rows that are `stride` apart.
template <class T>
void ReflectColumns(const T* u, int32_t n, T* columns, int32_t count, int64_t stride);

// Row i of the count × length matrix, whose rows are `stride` apart, holds the reflector Hᵢ from its diagonal on. It
// becomes column i of H₀·H₁·…
template <class T>
void ExpandReflectors(T* rows, int32_t count, int32_t length, int64_t stride);
template <class T>
void ExpandReflectors(T* rows, int32_t count, int32_t length) {
  ExpandReflectors(rows, count, length, length);
}

}  // namespace quern
