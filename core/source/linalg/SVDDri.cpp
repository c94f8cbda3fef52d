// The drivers, which find storage for a singular system and deliver it as U, s and V.

#include <algorithm>
#include <cassert>

#include "frame/memory.h"
#include "linalg/block_reflectors.h"
#include "linalg/panel_bidiagonal.h"
#include "linalg/products.h"
#include "linalg/qr.h"
#include "linalg/svd.h"

namespace quern {
namespace {

// The workspace of CompleteBasis; too large a count if there can be none.
template <class T>
int64_t CompletionSize(int32_t length, int32_t count) {
  T wanted;
  int32_t size = kMaxInt32;
  QRWithoutPivotWorkspace<T>(nullptr, length, count, false, &wanted, nullptr, nullptr, &size);
  return 2 * int64_t{length} * count + size;
}

// Widens the length × count matrix of orthonormal columns to a unitary one. The new columns are those of its QR factor.
template <class T>
ErrorCode CompleteBasis(T* basis, int32_t length, int32_t count, T* work) {
  T* const given = work;
  T* const r = std::copy_n(basis, length * count, given);
  QUERN_TRY(QRWithoutPivotWorkspace<T>(given, length, count, false, basis, r, r + length * count, nullptr));
  for (int32_t i = 0; i < length; ++i) std::copy_n(given + i * count, count, basis + i * length);
  return kOk;
}

}  // namespace

template <class T>
ErrorCode OwnedSingularSystem<T>::Find(const T* a, int32_t rows, int32_t cols, bool vectors) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  const int32_t k = std::min(rows, cols);
  const bool tall = rows >= cols;
  larger = Scratch<T>(rows, cols);
  if (vectors) smaller = Scratch<T>(k, k);
  values = Scratch<double>(2, k);
  if (!larger || (vectors && !smaller) || !values) return kErrOutOfMemory;
  SingularSystem<T>& system = *this;
  system = {rows, cols, (tall ? larger : smaller).data(), values, (tall ? smaller : larger).data()};
  // Without it the vectors would differ in their last bits, so its lack is an error like any other.
  if (const int64_t size = BlockExpansionSize(k, std::max(rows, cols)); vectors && size > 0) {
    expansion = Scratch<T>(size);
    if (!expansion) return kErrOutOfMemory;
    system.scratch = expansion.data();
  }
  // The same holds for the reduction by panels, which the values alone need as much.
  if (const int64_t size = PanelReductionSize<T>(k, std::max(rows, cols)); size > 0) {
    panels = Scratch<T>(size);
    if (!panels) return kErrOutOfMemory;
    system.panel = panels.data();
  }
  return FindSingularSystem(a, &system, values + k);
}

template <class T>
ErrorCode SVDS(const T* a, int32_t m, int32_t n, double* s) {
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, false));
  system.GetValues(s);
  return kOk;
}

template <class T>
ErrorCode SVDDri(const T* a, int32_t m, int32_t n, OutOrInPlace<T> u, double* s, std::type_identity_t<T>* v,
                 int32_t full) {
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, true));
  const int32_t k = system.Count();
  u = Destination(a, u);
  ConjTranspose(system.uh, k, m, u);
  ConjTranspose(system.vh, k, n, v);
  system.GetValues(s);
  if (!full || m == n) return kOk;
  const AlignedScratch<T> work(CompletionSize<T>(std::max(m, n), k));
  if (!work) return kErrOutOfMemory;
  return CompleteBasis(m > n ? u : v, std::max(m, n), k, work.data());
}

ErrorCode SVDWithWorkspace(const double* a, int32_t m, int32_t n, double* u, double* s, double* v, int32_t full,
                           double* work, int32_t* size) {
  const int32_t k = std::min(m, n), longer = std::max(m, n);
  if (k < 1) return kErrEmptyInput;
  const bool complete = full && m != n;
  const int32_t needed = ElementCount(k + (complete ? CompletionSize<double>(longer, k) : m < n ? int64_t{m} * n : 0));
  if (needed < 0) return kErrOutOfMemory;
  if (size) *size = needed;
  if (!work) return kOk;

  u = Destination(a, u);
  SingularSystem<double> system{m, n, u, s, m < n ? work + k : v};
  QUERN_TRY(FindSingularSystem(a, &system, work));
  ConjTransposeByCycles(u, k, m);
  Transpose(system.vh, k, n, v);
  system.GetValues(s);
  return complete ? CompleteBasis(m > n ? u : v, longer, k, work) : kOk;
}

ErrorCode SVD(const double* a, int32_t m, int32_t n, double* u, double* s, double* v, double* work, int32_t* size) {
  assert(m >= n);
  return work || size ? SVDWithWorkspace(a, m, n, u, s, v, false, work, size) : SVDDri(a, m, n, u, s, v, false);
}

ErrorCode cxSVD(const Complex* a, int32_t m, int32_t n, Complex* u, double* s, Complex* v) {
  assert(m >= n);
  return SVDDri(a, m, n, u, s, v, false);
}

template struct OwnedSingularSystem<double>;
template struct OwnedSingularSystem<Complex>;
template ErrorCode SVDS(const double*, int32_t, int32_t, double*);
template ErrorCode SVDS(const Complex*, int32_t, int32_t, double*);
template ErrorCode SVDDri(const double*, int32_t, int32_t, double*, double*, double*, int32_t);
template ErrorCode SVDDri(const Complex*, int32_t, int32_t, Complex*, double*, Complex*, int32_t);

}  // namespace quern
