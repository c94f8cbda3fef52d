// Solutions through the singular value decomposition. X = V·(Σ⁺·(Uᴴ·B)) is formed from the right, which unlike the
// product with the pseudo-inverse leaves a small residual also where A is ill-conditioned.
// Golub and Van Loan, Matrix Computations, 4th ed., section 5.5.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "linalg/lapack_support.h"
#include "linalg/least_squares.h"
#include "linalg/orthogonal.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {
namespace {

// The rank under each of the rules for a tolerance.

template <class T>
int32_t CountAbove(const SingularSystem<T>& system, double threshold) {
  return static_cast<int32_t>(
      std::count_if(system.s, system.s + system.Count(), [=](double s) { return s > threshold; }));
}

// `longest` is the longer side of A, whose system may be that of a factor of it.
template <class T>
int32_t RankByRelativeTolerance(const SingularSystem<T>& system, double tolerance, int32_t longest) {
  return CountAbove(system, longest * system.s[0] * (tolerance > 0 ? tolerance : kEpsilon));
}

template <class T>
int32_t RankByRelativeTolerance(const SingularSystem<T>& system, double tolerance) {
  return RankByRelativeTolerance(system, tolerance, std::max(system.m, system.n));
}

template <class T>
int32_t RankByAbsoluteTolerance(const SingularSystem<T>& system, double tolerance) {
  if (tolerance < 0) return RankByRelativeTolerance(system, kEpsilon);
  return CountAbove(system, std::ldexp(tolerance, -system.exponent));
}

int32_t RankForRefinement(const SingularSystem<double>& system, double tolerance) {
  return CountAbove(system, system.s[0] * (tolerance >= 0 ? tolerance : kEpsilon));
}

template <class T>
ErrorCode WarnIfDeficient(const SingularSystem<T>& system, int32_t rank) {
  return rank < system.Count() ? kWarnRankDeficient : kOk;
}

// Uᴴ·B overflows for a B next to the largest double, where X need not, and a B next to the least loses its digits. So
// Uᴴ takes the power of two that brings the largest part of B into the middle of the range, in place of B. Returns it;
// X is multiplied by it at the end.
template <class T>
int32_t TakeScaleOfRightSide(const SingularSystem<T>& system, const T* b, int32_t count) {
  double largest = LargestPart(b, count);
  const int32_t exponent = ScaleIntoRange(&largest, 1);
  ScaleByPowerOfTwo(system.uh, system.Count() * system.m, -exponent);
  return exponent;
}

// X = 2^exponent·V·Σ⁺·C for the k × width matrix C, which is overwritten. The rows of X are `stride` apart.
template <class T>
void DivideAndExpand(const SingularSystem<T>& system, int32_t rank, T* c, int32_t width, T* x, int32_t stride,
                     int32_t exponent) {
  const int32_t k = system.Count(), n = system.n;
  for (int32_t i = 0; i < k; ++i) {
    for (int32_t j = 0; j < width; ++j) c[i * width + j] = i < rank ? c[i * width + j] / system.s[i] : T{};
  }
  Gemm(CblasRowMajor, CblasConjTrans, CblasNoTrans, n, width, k, 1.0, system.vh, n, c, width, 0.0, x, stride);
  for (int32_t i = 0; i < n; ++i) ScaleByPowerOfTwo(x + i * stride, width, exponent - system.exponent);
}

// Solves for `width` adjacent columns of B and X, whose rows are `stride` apart, with k × width elements of `work`. Uᴴ
// carries the scale of B, 2^-exponent.
template <class T>
void Solve(const SingularSystem<T>& system, int32_t rank, const T* b, T* x, int32_t width, int32_t stride, T* work,
           int32_t exponent) {
  const int32_t k = system.Count(), m = system.m;
  Gemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, k, width, m, 1.0, system.uh, m, b, stride, 0.0, work, width);
  DivideAndExpand(system, rank, work, width, x, stride, exponent);
}

// Checks and sizes a problem for the caller's block, which has `extra` more elements than GenLinEqs2010 takes.
ErrorCode SizeWorkspace(int32_t m, int32_t n, int64_t extra, int32_t* total, int32_t* svd_size) {
  QUERN_TRY(SVDWithWorkspace(nullptr, m, n, nullptr, nullptr, nullptr, false, nullptr, svd_size));
  const int64_t k = std::min(m, n), left = m * k;
  const int32_t size =
      ElementCount(*svd_size + left + k + n * k + int64_t{m} * n + (*svd_size < left ? left : 0) + extra);
  if (size < 0) return kErrOutOfMemory;
  if (total) *total = size;
  return kOk;
}

// Decomposes A at the start of the block. At least m·n elements are free from *rest on.
ErrorCode DecomposeInBlock(const double* a, int32_t m, int32_t n, double* work, SingularSystem<double>* system,
                           double** rest) {
  const int32_t k = std::min(m, n);
  *system = {m, n, work, work + k * m, work + k * m + k};
  *rest = system->vh + k * n;
  return FindSingularSystem(a, system, *rest);
}

// Iterative refinement from x = 0, with k + m + n elements of `work`. A correction that is no smaller than the one
// before it is rounding noise, and ends the iteration.
void Refine(const double* a, const SingularSystem<double>& system, int32_t rank, const double* b, int32_t iterations,
            double* x, double* work) {
  const int32_t m = system.m, n = system.n;
  double* const residual = work + system.Count();
  double* const correction = residual + m;
  const int32_t exponent = TakeScaleOfRightSide(system, b, m);
  Solve(system, rank, b, x, 1, 1, work, exponent);
  double previous = LargestPart(x, n);
  for (int32_t iteration = 1; iteration < iterations; ++iteration) {
    AxVect(a, m, n, x, residual);
    for (int32_t i = 0; i < m; ++i) residual[i] = b[i] - residual[i];
    Solve(system, rank, residual, correction, 1, 1, work, exponent);
    const double size = LargestPart(correction, n);
    if (size >= previous || HasNonFinite(correction, n)) return;
    previous = size;
    bool changed = false;
    for (int32_t j = 0; j < n; ++j) {
      changed |= x[j] + correction[j] != x[j];
      x[j] += correction[j];
    }
    if (!changed) return;
  }
}

// From this many rows a column on, A = Q·R by reflections and the decomposition of R cost less than that of A, whose
// left vectors would be rotated along all m rows.
constexpr int32_t kTallRatio = 2;

// x ← H_v·H_u·x for `count` rows of `length` elements, `stride` apart, with u of `length` elements and v of one fewer,
// which acts from the second element on. Both products with each row come from one pass over it, and both updates
// from another, a segment at a time: a long row then goes through the cache twice for the two reflectors, not four
// times.
template <class T>
void ReflectTwice(const T* u, const T* v, int32_t length, T* rows, int32_t count, int64_t stride) {
  constexpr int32_t kSegment = 1024, kRowsAtOnce = 128;
  const double tau = u[0] == 0 ? 0 : 1 / Re(u[0]), sigma = v[0] == 0 ? 0 : 1 / Re(v[0]);
  const T overlap = InnerProduct(v, u + 1, length - 1);  // vᴴ·u, which carries the first update into the second.
  T along_u[kRowsAtOnce], along_v[kRowsAtOnce];
  for (int32_t first = 0, height; first < count; first += height) {
    height = std::min(kRowsAtOnce, count - first);
    T* const block = rows + first * stride;
    std::fill_n(along_u, height, T{});
    std::fill_n(along_v, height, T{});
    for (int32_t start = 0; start < length; start += kSegment) {
      const int32_t end = std::min(start + kSegment, length), later = std::max(start, 1);
      for (int32_t r = 0; r < height; ++r) {
        const T* const x = block + r * stride;
        along_u[r] += InnerProduct(u + start, x + start, end - start);
        along_v[r] += InnerProduct(v + later - 1, x + later, end - later);
      }
    }
    for (int32_t r = 0; r < height; ++r) {
      along_u[r] *= -tau;
      along_v[r] = -sigma * MulAdd(along_u[r], overlap, along_v[r]);
    }
    for (int32_t start = 0; start < length; start += kSegment) {
      const int32_t end = std::min(start + kSegment, length), later = std::max(start, 1);
      for (int32_t r = 0; r < height; ++r) {
        T* const x = block + r * stride;
        AddMultiple(along_u[r], u + start, end - start, x + start);
        AddMultiple(along_v[r], v + later - 1, end - later, x + later);
      }
    }
  }
}

// The system of a tall A by way of A = Q·R, which leaves Qᴴ·B behind. A column of A or of B is a row of `lines`, in
// which the reflections run along contiguous memory.
template <class T>
ErrorCode SolveTall(const T* a, int32_t m, int32_t n, const T* b, int32_t nrhs, T* x, double tolerance) {
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  const AlignedScratch<T> lines(n + nrhs, m), r(n, n), c(n, nrhs);
  if (!lines || !r || !c) return kErrOutOfMemory;
  Transpose(a, m, n, lines.data());
  Transpose(b, m, nrhs, lines + n * m);
  const int32_t exponent = ScaleIntoRange(lines.data(), n * m);
  const int32_t b_exponent = ScaleIntoRange(lines + n * m, nrhs * m);
  std::fill_n(r.data(), n * n, T{});
  // The reflectors go in pairs; the second of a pair needs the first's effect on its own column only.
  for (int32_t i = 0; i < n; i += 2) {
    T* const column = lines + i * m;
    T* const next = column + m;
    r[i * n + i] = MakeReflector(column + i, m - i);
    for (int32_t j = 0; j < i; ++j) r[j * n + i] = column[j];
    if (i + 1 == n) {
      ReflectRows(column + i, m - i, next + i, nrhs, m);
      break;
    }
    ReflectRows(column + i, m - i, next + i, 1, m);
    r[(i + 1) * n + i + 1] = MakeReflector(next + i + 1, m - i - 1);
    for (int32_t j = 0; j <= i; ++j) r[j * n + i + 1] = next[j];
    ReflectTwice(column + i, next + i + 1, m - i, next + m + i, n - 2 + nrhs - i, m);
  }
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t k = 0; k < nrhs; ++k) c[j * nrhs + k] = lines[(n + k) * m + j];
  }

  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(r, n, n, true));
  system.exponent += exponent;
  const AlignedScratch<T> work(n, nrhs);
  if (!work) return kErrOutOfMemory;
  const int32_t rank = RankByRelativeTolerance(system, tolerance, m);
  Solve(system, rank, c.data(), x, nrhs, nrhs, work.data(), b_exponent);
  return WarnIfDeficient(system, rank);
}

}  // namespace

template <class T>
ErrorCode EqsSetBySVDDri(const T* a, int32_t m, int32_t n, const std::type_identity_t<T>* b, int32_t nrhs,
                         std::type_identity_t<T>* x, double tolerance) {
  if (m < 1 || n < 1 || nrhs < 1) return kErrEmptyInput;
  if (HasNonFinite(b, m * nrhs)) return kErrNonFinite;
  if (m / kTallRatio >= n) return SolveTall(a, m, n, b, nrhs, x, tolerance);
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, true));
  const AlignedScratch<T> work(system.Count(), nrhs);
  if (!work) return kErrOutOfMemory;
  const int32_t rank = RankByRelativeTolerance(system, tolerance);
  Solve(system, rank, b, x, nrhs, nrhs, work.data(), TakeScaleOfRightSide(system, b, m * nrhs));
  return WarnIfDeficient(system, rank);
}

ErrorCode GenLinEqs2010(const double* a, int32_t m, int32_t n, const double* b, int32_t nrhs, double* x, double* work,
                        int32_t* total, int32_t* svd_size, double tolerance) {
  QUERN_TRY(SizeWorkspace(m, n, 0, total, svd_size));
  if (!work) return kOk;
  if (HasNonFinite(b, m * nrhs)) return kErrNonFinite;
  SingularSystem<double> system;
  double* rest;
  QUERN_TRY(DecomposeInBlock(a, m, n, work, &system, &rest));
  const int32_t rank = RankByRelativeTolerance(system, tolerance);
  const int32_t exponent = TakeScaleOfRightSide(system, b, m * nrhs);
  for (int32_t first = 0, width; first < nrhs; first += width) {
    width = std::min(std::max(m, n), nrhs - first);
    Solve(system, rank, b + first, x + first, width, nrhs, rest, exponent);
  }
  return WarnIfDeficient(system, rank);
}

ErrorCode GenLinEqsbySVD2011(const double* a, int32_t m, int32_t n, const double* b, int32_t nrhs, double* x,
                             int32_t iterations, double* work, int32_t* total, int32_t* svd_size, double tolerance) {
  if (iterations == 0) return GenLinEqs2010(a, m, n, b, nrhs, x, work, total, svd_size, tolerance);
  QUERN_TRY(SizeWorkspace(m, n, int64_t{m} + n, total, svd_size));
  if (iterations < 0) return kErrInvalidSelector;
  if (!work) return kOk;
  if (HasNonFinite(b, m * nrhs)) return kErrNonFinite;
  SingularSystem<double> system;
  double* rest;
  QUERN_TRY(DecomposeInBlock(a, m, n, work, &system, &rest));
  const int32_t rank = RankForRefinement(system, tolerance);
  Refine(a, system, rank, b, iterations, x, rest);
  return WarnIfDeficient(system, rank);
}

template <class T>
ErrorCode PseudoInverse(const T* a, int32_t m, int32_t n, OutOrInPlace<T> out, double tolerance) {
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, true));
  DivideAndExpand(system, RankByAbsoluteTolerance(system, tolerance), system.uh, m, Destination(a, out), m, 0);
  return kOk;
}

template <class T>
ErrorCode MatrixRank(const T* a, int32_t m, int32_t n, int32_t* rank, double tolerance) {
  *rank = -1;
  OwnedSingularSystem<T> system;
  QUERN_TRY(system.Find(a, m, n, false));
  *rank = RankByAbsoluteTolerance(system, tolerance);
  return kOk;
}

template ErrorCode EqsSetBySVDDri(const double*, int32_t, int32_t, const double*, int32_t, double*, double);
template ErrorCode EqsSetBySVDDri(const Complex*, int32_t, int32_t, const Complex*, int32_t, Complex*, double);
template ErrorCode PseudoInverse(const double*, int32_t, int32_t, double*, double);
template ErrorCode PseudoInverse(const Complex*, int32_t, int32_t, Complex*, double);
template ErrorCode MatrixRank(const double*, int32_t, int32_t, int32_t*, double);
template ErrorCode MatrixRank(const Complex*, int32_t, int32_t, int32_t*, double);

}  // namespace quern
