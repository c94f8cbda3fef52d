// The singular value decomposition A = U·diag(s)·Vᴴ of an m × n matrix. The k = min(m, n) values descend. U is m × k
// and V is n × k, or if `full` both are square.
// Codes: kErrEmptyInput, kErrNonFinite, kErrNoConvergence.

#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "frame/complex.h"
#include "frame/in_place.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "frame/status.h"
#include "quern/types.h"

namespace quern {

// A singular value gets one sweep fewer than this to converge.
inline constexpr int32_t NUM_ITERS_DIAG = 100;

// U can take the place of A only if it is no larger.
template <class T>
ErrorCode SVDDri(const T* a, int32_t m, int32_t n, OutOrInPlace<T> u, double* s, std::type_identity_t<T>* v,
                 int32_t full);
inline constexpr auto& CxSVDDri = SVDDri<Complex>;

// The values alone.
template <class T>
ErrorCode SVDS(const T* a, int32_t m, int32_t n, double* s);
inline constexpr auto& cxSVDS = SVDS<Complex>;

// SVDDri within the caller's block `work`, whose number of elements goes to `size` unless that is null. With a null
// `work` nothing else is done.
ErrorCode SVDWithWorkspace(const double* a, int32_t m, int32_t n, OutOrInPlace<double> u, double* s, double* v,
                           int32_t full, double* work, int32_t* size);

// The economy form for m ≥ n. SVD is SVDWithWorkspace if it is given `work` or `size`, and else uses the heap.
ErrorCode SVD(const double* a, int32_t m, int32_t n, OutOrInPlace<double> u, double* s, double* v, double* work,
              int32_t* size);
ErrorCode cxSVD(const Complex* a, int32_t m, int32_t n, OutOrInPlace<Complex> u, double* s, Complex* v);

// The economy decomposition as it is computed, for the cores that go on to use it: A = 2^exponent·U·diag(s)·Vᴴ, with
// the singular vectors in rows and the values safely within range.
template <class T>
struct SingularSystem {
  int32_t Count() const { return std::min(m, n); }

  // The singular values of A itself.
  void GetValues(double* out) const { ScaleByPowerOfTwo(CopyToDestination(s, Count(), out), Count(), exponent); }

  int32_t m, n;
  T* uh;  // Uᴴ, k × m.
  double* s;
  T* vh;  // Vᴴ, k × n.
  int32_t exponent = 0;
  T* scratch = nullptr;  // Null, or BlockExpansionSize(k, max(m, n)) elements that speed up the vectors.
  T* panel = nullptr;    // Null, or PanelReductionSize<T>(k, max(m, n)) elements that speed up the reduction.
};

// Fills in a system whose sizes and storage are given, with k doubles of `work`. Uᴴ may lie over A. If the smaller of
// the two factors is null, only the values are found. The real form allocates nothing.
template <class T>
ErrorCode FindSingularSystem(const T* a, SingularSystem<T>* system, double* work);

// The same on the heap.
template <class T>
struct OwnedSingularSystem : SingularSystem<T> {
  ErrorCode Find(const T* a, int32_t rows, int32_t cols, bool vectors);

  Scratch<T> larger, smaller, expansion, panels;
  Scratch<double> values;
};

// Conjugates and transposes a rows × cols matrix in place without any scratch memory, which is slower than with it.
template <class T>
void ConjTransposeByCycles(T* a, int32_t rows, int32_t cols) {
  const auto source = [=](int32_t place) { return place % rows * cols + place / rows; };
  for (int32_t start = 0; start < rows * cols; ++start) {
    int32_t next = source(start);
    while (next > start) next = source(next);
    if (next < start) continue;  // This cycle was moved from its lowest place.
    for (int32_t place = start; (next = source(place)) != start; place = next) std::swap(a[place], a[next]);
  }
  for (int32_t i = 0; i < rows * cols; ++i) a[i] = Conj(a[i]);
}

}  // namespace quern
