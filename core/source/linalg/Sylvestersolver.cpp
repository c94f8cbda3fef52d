// Sylvester and Lyapunov equations through the Schur forms of their coefficients.
// Bartels and Stewart, Algorithm 432, CACM 15, 1972.

#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/hessenberg.h"
#include "linalg/lapack_support.h"
#include "linalg/lu.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "linalg/schur.h"
#include "linalg/schur_blocks.h"
#include "linalg/sylvester.h"
#include "linalg/triangular.h"

namespace quern {
namespace {

// The most unknowns for which a singular equation is solved as one system, at a cost of their cube.
template <class T>
constexpr int32_t kMaxSylvesterUnknowns = kIsComplex<T> ? 800 : 1600;
template <class T>
constexpr int32_t kMaxLyapunovUnknowns = kIsComplex<T> ? 625 : 1600;

bool IsFlag(int32_t value) { return value == 0 || value == 1; }

// The power of two by which to divide the coefficients so that the largest comes next to 1. Small ones are raised as
// large ones are lowered: LAPACK takes eigenvalues below its safe minimum for equal.
int32_t CoefficientExponent(double largest) { return ScaleToUnity(&largest, 1); }

// The largest part of X, as a power of two, that comes without a scale.
constexpr double kLargestExponent = 1023.5;

// Y solves the equation for a right side that has been multiplied by *scale and divided by 2^exponent. Turns it into
// X, and *scale into 1, unless a part of X would come above 2^kLargestExponent: X then comes just below that, with the
// scale that it takes. That scale must be a normal number.
template <class T>
ErrorCode Unscale(T* y, int32_t count, int32_t exponent, double* scale) {
  const double largest = LargestPart(y, count);
  if (!std::isfinite(largest) || !(*scale > 0)) return kErrOverflow;
  if (largest == 0) {
    *scale = 1;
    return kOk;
  }
  const double limit = kLargestExponent, magnitude = std::log2(largest) + exponent;
  if (magnitude - std::log2(*scale) <= limit) {
    // 1/scale = m·2^(1 − e) with m in (1/2, 1], which cannot overflow before the power of two.
    int32_t scale_exponent;
    const double mantissa = 0.5 / std::frexp(*scale, &scale_exponent);
    for (int32_t i = 0; i < count; ++i) y[i] *= mantissa;
    ScaleByPowerOfTwo(y, count, exponent + 1 - scale_exponent);
    *scale = 1;
    return kOk;
  }
  const auto lowering = static_cast<int32_t>(std::ceil(std::max(magnitude - limit, 0.0)));
  ScaleByPowerOfTwo(y, count, exponent - lowering);
  *scale = std::ldexp(*scale, -lowering);
  return std::isnormal(*scale) ? kOk : kErrOverflow;
}

// A coefficient as U·form·Uᴴ, column-major. U is null if the coefficient came in Schur form.
template <class T>
struct Coefficient {
  AlignedScratch<T> form;
  AlignedScratch<T> u;

  ErrorCode Reduce(const T* a, int32_t n, bool schur_form, int32_t exponent) {
    form = LapackMatrix<T>(n, n);
    if (!form) return kErrOutOfMemory;
    std::copy_n(a, n * n, form.data());
    ScaleByPowerOfTwo(form.data(), n * n, -exponent);
    if (schur_form) KeepUpperPart(form.data(), n, kSchurSubdiagonals<T>);
    Transpose(form, n, n, nullptr);
    if (schur_form) return kOk;

    u = LapackMatrix<T>(n, n);
    const Scratch<Complex> eigenvalues(n);
    if (!u || !eigenvalues) return kErrOutOfMemory;
    return ColumnMajorSchur(form.data(), n, nullptr, nullptr, u.data(), eigenvalues);
  }
};

// Y = op_u(U)·Y·op_v(V), for a column-major p × q matrix Y. Without U and V there is nothing to do.
template <class T>
void ChangeBases(CBLAS_TRANSPOSE op_u, const T* u, CBLAS_TRANSPOSE op_v, const T* v, int32_t p, int32_t q, T* y,
                 T* work) {
  if (!u) return;
  Gemm(CblasColMajor, op_u, CblasNoTrans, p, q, p, 1.0, u, p, y, p, 0.0, work, p);
  Gemm(CblasColMajor, CblasNoTrans, op_v, p, q, q, 1.0, work, p, v, q, 0.0, y, p);
}

// Solves an equation whose coefficients have been divided by 2^exponent and reduced by U and V. The right side is
// brought next to 1 by a power of two of its own.
template <class T>
ErrorCode SolveReduced(const TriangularSylvester<T>& e, const T* u, const T* v, int32_t exponent, int32_t max_unknowns,
                       const T* c, T* x, double* scale, int32_t* perturbed) {
  const int32_t count = e.p * e.q;
  auto y = ColumnMajorCopy(c, e.p, e.q);
  AlignedScratch<T> spare(count);
  if (!y || !spare) return kErrOutOfMemory;
  const int32_t c_exponent = ScaleToUnity(y.data(), count);
  ChangeBases(CblasConjTrans, u, CblasNoTrans, v, e.p, e.q, y.data(), spare.data());
  if (HasNonFinite(y, count)) return kErrNonFinite;

  std::copy_n(y.data(), count, spare.data());
  int32_t info;
  const auto trsyl = LapackTwin<T>(dtrsyl_, ztrsyl_);
  trsyl(e.adjoint_t ? "C" : "N", e.adjoint_s ? "C" : "N", &e.sign, &e.p, &e.q, e.t, &e.p, e.s, &e.q, y, &e.p, scale,
        &info, 1, 1);
  assert(info >= 0);
  *perturbed = info > 0;
  if (*perturbed) {
    std::swap(y, spare);
    QUERN_TRY(SylvesterLeastSquares(e, max_unknowns, y.data()));
    *scale = 1;
  }

  // Y is of moderate size here, since the equation is, and the change of bases cannot overflow.
  ChangeBases(CblasNoTrans, u, CblasConjTrans, v, e.p, e.q, y.data(), spare.data());
  ToRowMajor(y.data(), e.p, e.q, x);
  return Unscale(x, count, c_exponent - exponent, scale);
}

template <class T>
ErrorCode CheckLyapunov(const T* a, const T* c, int32_t n, int32_t schur_form) {
  if (n < 1) return kErrEmptyInput;
  if (!IsFlag(schur_form)) return kErrInvalidSelector;
  return HasNonFinite(a, n * n) || HasNonFinite(c, n * n) ? kErrNonFinite : kOk;
}

}  // namespace

template <class T>
ErrorCode sylvestersolver(int32_t adjoint_a, int32_t adjoint_b, int32_t sign, int32_t schur_form, const T* a,
                          const T* b, const T* c, int32_t n, int32_t m, OutOrInPlace<T> x, double* scale,
                          int32_t* perturbed) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (!IsFlag(adjoint_a) || !IsFlag(adjoint_b) || (sign != 1 && sign != -1) || !IsFlag(schur_form)) {
    return kErrInvalidSelector;
  }
  if (HasNonFinite(a, n * n) || HasNonFinite(b, m * m) || HasNonFinite(c, n * m)) return kErrNonFinite;

  const int32_t exponent = CoefficientExponent(std::max(LargestPart(a, n * n), LargestPart(b, m * m)));
  Coefficient<T> left, right;
  QUERN_TRY(left.Reduce(a, n, schur_form, exponent));
  QUERN_TRY(right.Reduce(b, m, schur_form, exponent));
  return SolveReduced<T>({adjoint_a == 1, adjoint_b == 1, sign, left.form, right.form, n, m}, left.u, right.u, exponent,
                         kMaxSylvesterUnknowns<T>, c, Destination(c, x), scale, perturbed);
}

template <class T>
ErrorCode Lyapunov(const T* a, const T* c, int32_t n, int32_t schur_form, OutOrInPlace<T> x, double* scale) {
  QUERN_TRY(CheckLyapunov(a, c, n, schur_form));
  const int32_t exponent = CoefficientExponent(LargestPart(a, n * n));
  Coefficient<T> both;
  QUERN_TRY(both.Reduce(a, n, schur_form, exponent));
  int32_t perturbed;
  return SolveReduced<T>({false, true, 1, both.form, both.form, n, n}, both.u, both.u, exponent,
                         kMaxLyapunovUnknowns<T>, c, Destination(c, x), scale, &perturbed);
}

// By the Cayley transform: with P = (A + I)⁻¹, X solves the continuous equation of P·(A − I) and 2·P·C·Pᴴ. C and P
// are brought next to 1 first, each by a power of two of its own, so that the products can neither overflow nor
// underflow where X does not: P is about 1/‖A‖ for a large A, and P·C·Pᴴ then falls with ‖A‖².
template <class T>
ErrorCode DiscreteLyapunov(const T* a, const T* c, int32_t n, int32_t schur_form, OutOrInPlace<T> x, double* scale) {
  QUERN_TRY(CheckLyapunov(a, c, n, schur_form));
  const int32_t count = n * n;
  const AlignedScratch<T> block(4, count);
  if (!block) return kErrOutOfMemory;
  T *const p = block, *const work = p + count, *const new_a = work + count, *const new_c = new_a + count;

  std::copy_n(a, count, p);
  if (schur_form) KeepUpperPart(p, n, kSchurSubdiagonals<T>);
  std::copy_n(p, count, work);
  ShiftDiagonal(p, n, 1);
  ShiftDiagonal(work, n, -1);
  const bool is_triangular = kIsComplex<T> && schur_form;
  QUERN_TRY(is_triangular ? InvMatrixTriDri(p, n, kTriangleUpper, nullptr) : InvMatrixLUDri(p, n, nullptr));

  MatrixMul(p, work, n, n, n, new_a);
  std::copy_n(c, count, new_c);
  const int32_t c_exponent = ScaleToUnity(new_c, count);
  const int32_t p_exponent = ScaleToUnity(p, count);
  MatrixMul(p, new_c, n, n, n, work);
  Gemm(CblasRowMajor, CblasNoTrans, CblasConjTrans, n, n, n, 2.0, work, n, p, n, 0.0, new_c, n);
  T* const out = Destination(c, x);
  QUERN_TRY(Lyapunov(new_a, new_c, n, schur_form, out, scale));
  return Unscale(out, count, c_exponent + 2 * p_exponent, scale);
}

template decltype(sylvestersolver<double>) sylvestersolver<double>;
template decltype(sylvestersolver<Complex>) sylvestersolver<Complex>;
template decltype(Lyapunov<double>) Lyapunov<double>;
template decltype(Lyapunov<Complex>) Lyapunov<Complex>;
template decltype(DiscreteLyapunov<double>) DiscreteLyapunov<double>;
template decltype(DiscreteLyapunov<Complex>) DiscreteLyapunov<Complex>;

}  // namespace quern
