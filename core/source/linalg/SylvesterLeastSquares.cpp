// A singular Sylvester equation as a least-squares problem, in its Kronecker form.
// Horn and Johnson, Topics in Matrix Analysis, section 4.4.

#include "frame/floating.h"
#include "linalg/lapack_support.h"
#include "linalg/least_squares.h"
#include "linalg/products.h"
#include "linalg/schur_blocks.h"
#include "linalg/sylvester.h"

namespace quern {
namespace {

// The least workspace that dgelsd documents for one right side of order n, with subproblems of its usual 25 at the
// bottom of the tree.
int64_t LeastSquaresWorkspace(int32_t n) {
  constexpr int64_t kSubproblem = 25;
  const int64_t levels = std::max(0, FloorLog2(n / static_cast<int32_t>(kSubproblem + 1)) + 1);
  return (12 + 2 * kSubproblem + 8 * levels + 1) * n + (kSubproblem + 1) * (kSubproblem + 1);
}

// Replaces b by the least-squares solution of least norm of K·x = b, for a column-major K that is destroyed. Singular
// values up to `tolerance` times the largest count as zero. Without memory, b stays as it was.
ErrorCode SolveSingular(double* k, int32_t n, double* b, double tolerance) {
  const Scratch<double> values(n);
  const Scratch<int32_t> indices(3 * (FloorLog2(n) + 1) + 11, n);
  if (!values || !indices) return kErrOutOfMemory;
  const int32_t one = 1;
  int32_t rank;
  const auto routine = [&](double* work, const int32_t* size, int32_t* info) {
    Guarded(dgelsd_)(&n, &n, &one, k, &n, b, &n, values, &tolerance, &rank, work, size, indices, info);
  };
  return WithWorkspace<double>(routine, LeastSquaresWorkspace(n), kErrNoConvergence);
}

// The same with a tolerance of n·ε.
ErrorCode SolveSingular(Complex* k, int32_t n, Complex* b) {
  Transpose(k, n, n, nullptr);
  return CxSylvesterSVDSolve(k, n, b);
}

// The equation as one system. A real one is taken as singular at `real_order`·ε.
template <class T>
ErrorCode SolveWhole(const TriangularSylvester<T>& e, int32_t real_order, T* y) {
  const int32_t order = e.p * e.q;
  if (HasNonFinite(y, order)) return kErrNonFinite;
  const AlignedScratch<T> k(order, order);
  if (!k) return kErrOutOfMemory;
  std::fill_n(k.data(), order * order, T(0));
  SylvesterKronBlock(e.adjoint_t, e.adjoint_s, e.sign, e.t, e.s, e.p, e.q, k.data());
  if constexpr (kIsComplex<T>) {
    return SolveSingular(k, order, y);
  } else {
    return SolveSingular(k, order, y, real_order * kEpsilon);
  }
}

// Solves for the columns first…end − 1 of Y, which belong to one diagonal block of S. Those that they depend on are
// known: the earlier ones, or the later ones if op(S) is lower triangular.
template <class T>
ErrorCode SolveBlock(const TriangularSylvester<T>& e, int32_t first, int32_t end, T* y) {
  const int32_t p = e.p, q = e.q, width = end - first;
  T* const columns = y + first * p;
  const double minus_sign = -e.sign;
  if (!e.adjoint_s && first > 0) {
    Gemm(CblasColMajor, CblasNoTrans, CblasNoTrans, p, width, first, minus_sign, y, p, e.s + first * q, q, 1.0, columns,
         p);
  } else if (e.adjoint_s && end < q) {
    Gemm(CblasColMajor, CblasNoTrans, CblasConjTrans, p, width, q - end, minus_sign, y + end * p, p,
         e.s + end * q + first, q, 1.0, columns, p);
  }

  T block[4];
  for (int32_t j = 0; j < width; ++j) std::copy_n(e.s + (first + j) * q + first, width, block + j * width);
  return SolveWhole<T>({e.adjoint_t, e.adjoint_s, e.sign, e.t, block, p, width}, 2 * p, columns);
}

template <class T>
ErrorCode SolveByColumns(const TriangularSylvester<T>& e, T* y) {
  if (e.adjoint_s) {
    for (int32_t end = e.q, first; end > 0; end = first) {
      first = end >= 2 && BlockEnd(e.s, e.q, end - 2) == end ? end - 2 : end - 1;
      QUERN_TRY(SolveBlock(e, first, end, y));
    }
  } else {
    for (int32_t first = 0, end; first < e.q; first = end) {
      end = BlockEnd(e.s, e.q, first);
      QUERN_TRY(SolveBlock(e, first, end, y));
    }
  }
  return kOk;
}

// Z = Yᴴ solves op(S)ᴴ·Z + sign·Z·op(T)ᴴ = sign·Fᴴ.
template <class T>
ErrorCode SolveByRows(const TriangularSylvester<T>& e, T* y) {
  const AlignedScratch<T> z(e.q, e.p);
  if (!z) return kErrOutOfMemory;
  ConjTranspose(y, e.q, e.p, z);
  for (int32_t i = 0; i < e.p * e.q; ++i) z[i] *= e.sign;
  QUERN_TRY(SolveByColumns<T>({!e.adjoint_s, !e.adjoint_t, e.sign, e.s, e.t, e.q, e.p}, z));
  return ConjTranspose(z, e.p, e.q, y);
}

}  // namespace

template <class T>
void SylvesterKronBlock(int32_t adjoint_t, int32_t adjoint_s, int32_t sign, const T* t, const T* s, int32_t p,
                        int32_t q, T* k) {
  const auto element = [](bool adjoint, const T* a, int32_t n, int32_t i, int32_t j) {
    return adjoint ? Conj(a[i * n + j]) : a[j * n + i];
  };
  // The column for the unknown Y(i, j), which enters column j and row i of the equation.
  for (int32_t j = 0; j < q; ++j) {
    for (int32_t i = 0; i < p; ++i, k += p * q) {
      for (int32_t row = 0; row < p; ++row) k[j * p + row] += element(adjoint_t, t, p, row, i);
      for (int32_t col = 0; col < q; ++col) k[col * p + i] += element(adjoint_s, s, q, j, col) * sign;
    }
  }
}

ErrorCode CxSylvesterSVDSolve(const Complex* k, int32_t n, Complex* b) {
  QUERN_TRY(CxGenLinEqs(k, n, n, b, b, kDefaultSingularTolerance));
  return kOk;
}

template <class T>
ErrorCode SylvesterLeastSquares(const TriangularSylvester<T>& equation, int32_t max_unknowns, T* y) {
  if (const int32_t unknowns = equation.p * equation.q; unknowns <= max_unknowns) {
    const ErrorCode status = SolveWhole(equation, unknowns, y);
    if (status != kErrOutOfMemory) return status;
  }
  // The fewer and larger the systems, the nearer they come to the whole.
  return equation.q <= equation.p ? SolveByColumns(equation, y) : SolveByRows(equation, y);
}

template decltype(SylvesterKronBlock<double>) SylvesterKronBlock<double>;
template decltype(SylvesterLeastSquares<double>) SylvesterLeastSquares<double>;
template decltype(SylvesterLeastSquares<Complex>) SylvesterLeastSquares<Complex>;

}  // namespace quern
