// Reductions to condensed form a panel of columns at a time. The reflectors of a panel are formed against the panel
// alone, each column first brought up to date with what the panel's earlier reflectors do to it, and the rest of the
// matrix then takes the whole panel in one matrix product. Dongarra, Sorensen and Hammarling, Block reduction of
// matrices to condensed forms for eigenvalue computations, J. Comput. Appl. Math. 27, 1989.
//
// Each element meets the same reflectors as in the reduction one reflector at a time, in sums of another order, so
// only the rounding differs.

#pragma once

#include <cstdint>

namespace quern {

// The order from which the tridiagonal form is reached by panels. Below it the matrix stays in the cache between
// reflectors, and the one-at-a-time reduction is as fast.
inline constexpr int32_t kLeastForTridiagonalPanels = 640;

// The elements of scratch that TridiagonaliseByPanels takes for a matrix of order n.
int64_t TridiagonalPanelSize(int32_t n);

// M is Hermitian of order n, held by its lower triangle in columns `stride` apart. Column i, from the subdiagonal
// down, becomes the reflector (orthogonal.h) that takes it to the first axis, and subdiagonal[i] what the reflection
// makes of it, for i up to the count returned; the columns beyond are left reduced by those reflectors from both
// sides. A real reflector takes a first element of zero as negative.
template <class T>
int32_t TridiagonaliseByPanels(T* m, int32_t n, int32_t stride, T* subdiagonal, T* work);

// The order from which the complex general solver reaches the Hessenberg form by panels.
inline constexpr int32_t kLeastForHessenbergPanels = 384;

// The elements of scratch that HessenbergByPanels takes for a matrix of order n.
int64_t HessenbergPanelSize(int32_t n);

// The n × n A has rows `stride` apart and is reduced on its rows and columns low … high, as the reduction one reflector
// at a time does it: for each m from low + 1 on, column m − 1 of A from row m on becomes a multiple of the first axis,
// by the reflector (orthogonal.h) that is then written into row m of `reflectors` from its diagonal on, unless that
// is null, and A becomes H·A·H. Returns the m from which the rest is to be reduced one reflector at a time.
template <class T>
int32_t HessenbergByPanels(T* a, int32_t n, int32_t stride, int32_t low, int32_t high, T* reflectors, T* work);

}  // namespace quern
