// The exponential by scaling and squaring around a diagonal Padé approximant.
// Moler and Van Loan, Nineteen dubious ways to compute the exponential of a matrix, SIAM Review 20, 1978, method 3.

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/least_squares.h"
#include "linalg/lu.h"
#include "linalg/matrix_functions.h"
#include "linalg/products.h"
#include "quern/linalg.h"

namespace quern {
namespace {

constexpr double kPadeTolerance = 1e-8;

// A quasi-triangular matrix, whose known elements leave no larger error, gets the degree that the rounding needs. Its
// error is then a few units of rounding, where that of the tolerance above reaches 1e-9.
constexpr double kTriangularPadeTolerance = kEpsilon;

// From here on the power of two that scales the norm below 1 is no double.
constexpr double kNormLimit = 0x1p1023;

double Exp(double x) { return std::exp(x); }
using quern::Exp;

// ln 2 as a double and the remainder, for an argument reduction that is exact to the rounding of the last step.
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kLn2Remainder = 0x1.abc9e3b39803fp-56;

// Within this, e^x is a normal number.
constexpr double kPlainExpLimit = 700;

// x = m·2^exponent with the largest part of m next to 1, so that a product of such parts neither underflows nor
// overflows. Zero, infinities and NaN are kept in m.
template <class T>
struct Split {
  T m;
  int32_t exponent;

  explicit Split(T x) : m(x), exponent(ScaleToUnity(&m, 1)) {}

  T Value() const {
    T x = m;
    ScaleByPowerOfTwo(&x, 1, exponent);
    return x;
  }
};

// factor·2^shift·e^x split so, with e^x = 2^k·e^r and |r| ≤ ln 2 / 2. The part stays finite, so that two such terms
// add with their signs far beyond the range of doubles. Past 2^±2^28 the product is 0 or infinite whatever the factor
// and the shift, and so it stays; past 2^±2^40 e^x is taken as that power of two.
template <class T>
Split<T> SplitTimesExp(T factor, double x, int32_t shift) {
  constexpr double kLargestPower = 0x1p28;
  const double k = std::isnan(x) ? 0 : std::nearbyint(x / kLn2);
  const double r = std::abs(k) < 0x1p40 ? std::fma(-k, kLn2Remainder, std::fma(-k, kLn2, x)) : 0;
  Split<T> product(factor * std::exp(r));
  product.exponent += static_cast<int32_t>(std::clamp(k, -kLargestPower, kLargestPower)) + shift;
  return product;
}

Split<Complex> SplitTimesExp(Complex factor, Complex z, int32_t shift) {
  return SplitTimesExp(factor * Complex{std::cos(z.im), std::sin(z.im)}, z.re, shift);
}

// factor·2^shift·e^x, which underflows or overflows only where the product does.
template <class T, class Argument>
T TimesExp(T factor, Argument x, int32_t shift = 0) {
  if constexpr (std::is_same_v<Argument, double>) {
    if (std::isnan(x) || (shift == 0 && !(std::abs(x) >= kPlainExpLimit))) return factor * std::exp(x);
  }
  if (factor == T(0)) return factor;
  return SplitTimesExp(factor, x, shift).Value();
}

// x + y, which overflows or underflows only where the sum does.
template <class T>
T SumOf(const Split<T>& x, const Split<T>& y) {
  if (x.m == T(0)) return y.Value();
  if (y.m == T(0)) return x.Value();
  const int32_t top = std::max(x.exponent, y.exponent);
  T first = x.m, second = y.m;
  ScaleByPowerOfTwo(&first, 1, x.exponent - top);
  ScaleByPowerOfTwo(&second, 1, y.exponent - top);
  Split<T> sum(first + second);
  sum.exponent += top;
  return sum.Value();
}

// e^z − 1 without the cancellation near z = 0: e^x·cos y − 1 = (e^x − 1)·cos y − 2·sin²(y/2).
double Expm1(double x) { return std::expm1(x); }
Complex Expm1(Complex z) {
  const double half_sine = std::sin(z.im / 2);
  return {std::fma(std::expm1(z.re), std::cos(z.im), -2 * half_sine * half_sine), std::exp(z.re) * std::sin(z.im)};
}

// (1 − e^−w)/w for Re w ≥ 0, which neither overflows nor loses digits near w = 0.
template <class T>
T FallOver(T w) {
  return w == T(0) ? T(1) : -Expm1(-w) / w;
}

// The divided difference (e^λ₁ − e^λ₂)/(λ₁ − λ₂) of two eigenvalues, as a factor of e^top, where top is the eigenvalue
// of the larger real part. `gap` is λ₁ − λ₂, which a caller may know better than by subtraction. Formed from the larger
// exponential out, it holds at any distance between the eigenvalues.
template <class T>
struct ExpOfPair {
  T top, divided;

  ExpOfPair(T lambda1, T lambda2, T gap) {
    const bool first_on_top = Re(gap) >= 0;
    top = first_on_top ? lambda1 : lambda2;
    divided = FallOver(first_on_top ? gap : -gap);
  }
};

double Root(double x) { return std::sqrt(x); }
Complex Root(Complex z) { return Sqrt(z); }

// True if the element (i, j) of A, at a[i·row + j·column], is zero wherever i > j + 1, and the subdiagonal has no two
// nonzero neighbours: A is upper quasi-triangular. NaN counts as nonzero.
template <class T>
bool IsQuasiTriangular(const T* a, int32_t n, int32_t row, int32_t column) {
  const auto element = [&](int64_t i, int64_t j) { return a[i * row + j * column]; };
  for (int64_t i = 2; i < n; ++i) {
    if (!(element(i, i - 1) == T(0)) && !(element(i - 1, i - 2) == T(0))) return false;
    for (int64_t j = 0; j + 1 < i; ++j) {
      if (!(element(i, j) == T(0))) return false;
    }
  }
  return true;
}

// For an upper quasi-triangular A, exp(t·A) has its diagonal blocks in closed forms, and so has the element between
// two neighbouring blocks of one element. These are what scaling and squaring loses where A is far from normal: the
// scaled diagonal falls below the rounding of 1. So after each squaring they are written afresh (Al-Mohy and Higham,
// A new scaling and squaring algorithm for the matrix exponential, SIAM J. Matrix Anal. Appl. 31, 2009, section 2).
template <class T>
class KnownElements {
 public:
  // Empty if A is of no such form, or if there was no memory.
  KnownElements(const T* a, int32_t n) : n_(n), wanted_(IsQuasiTriangular(a, n, n, 1)) {
    if (!wanted_) return;
    band_ = Scratch<T>(3, n);
    if (!band_) return;
    for (int32_t i = 0; i < n; ++i) {
      diagonal(i) = a[i * n + i];
      upper(i) = i + 1 < n ? a[i * n + i + 1] : T(0);
      lower(i) = i + 1 < n ? a[(i + 1) * n + i] : T(0);
    }
  }

  explicit operator bool() const { return band_; }

  // True if A is of that form, and there was no memory.
  bool missing() const { return wanted_ && !band_; }

  // Writes them into E = exp(t·A), and the zeros below the blocks, which a squaring turns into NaN beside an element
  // that overflows.
  void Write(double t, T* e) const {
    for (int32_t i = 1; i < n_; ++i) {
      for (int32_t j = 0; j < i; ++j) {
        if (j + 1 < i || lower(j) == T(0)) e[i * n_ + j] = T(0);
      }
    }
    bool after_single = false;
    for (int32_t i = 0; i < n_;) {
      if (lower(i) != T(0)) {
        WritePair(t, i, e);
        after_single = false;
        i += 2;
        continue;
      }
      e[i * n_ + i] = Exp(t * diagonal(i));
      if (after_single) {
        const T a = t * diagonal(i - 1), b = t * diagonal(i);
        const ExpOfPair<T> pair(a, b, a - b);
        const Split<T> coupling(upper(i - 1));
        e[(i - 1) * n_ + i] = TimesExp(t * coupling.m * pair.divided, pair.top, coupling.exponent);
      }
      after_single = true;
      ++i;
    }
  }

  // E² for an E of the form, into `square`, whose sums pass over the zeros of the form and any other zero factor. A
  // plain product has 0·∞ there beside an element that overflows, and gives NaN for elements that do not.
  void Square(const T* e, T* square) const {
    for (int32_t i = 0; i < n_; ++i) {
      const int32_t first = i > 0 && lower(i - 1) != T(0) ? i - 1 : i;
      for (int32_t j = 0; j < n_; ++j) {
        const int32_t last = j + 1 < n_ && lower(j) != T(0) ? j + 1 : j;
        T sum{};
        for (int32_t k = first; k <= last; ++k) {
          if (!(e[i * n_ + k] == T(0)) && !(e[k * n_ + j] == T(0))) sum += e[i * n_ + k] * e[k * n_ + j];
        }
        square[i * n_ + j] = sum;
      }
    }
  }

 private:
  T& diagonal(int32_t i) const { return band_[i]; }
  T& upper(int32_t i) const { return band_[n_ + i]; }
  T& lower(int32_t i) const { return band_[2 * n_ + i]; }

  // exp(t·B) for the block B = [[a, b], [c, d]] at row i. With its eigenvalues λ₁ next to a and λ₂ next to d, and q =
  // a − λ₁ = λ₂ − d, it is [[e^λ₁ + D·q, D·b], [D·c, e^λ₂ − D·q]] for their divided difference D: the Newton form of
  // exp about each diagonal element. q = −b·c/p for p = (a − d)/2 ± δ, δ² = (a − d)²/4 + b·c, the sign taken that
  // makes |p| the larger, so that neither q nor the eigenvalues nor their gap −2δ lose digits.
  void WritePair(double t, int32_t i, T* e) const {
    const T a = t * diagonal(i), b = t * upper(i), c = t * lower(i), d = t * diagonal(i + 1);
    const T half_difference = (a - d) / 2;
    // Where δ² overflows, it comes from the elements over a power of two next to the largest of them. What that takes
    // below the least double then lies far below the rounding of δ².
    double unit = 1;
    T product = b * c;
    T square = half_difference * half_difference + product;
    if (!std::isfinite(Re(square)) || !std::isfinite(Im(square))) {
      unit = std::ldexp(1.0, std::ilogb(std::max({Abs1(half_difference), Abs1(b), Abs1(c)})));
      const T h = half_difference / unit;
      product = (b / unit) * (c / unit);
      square = h * h + product;
    }
    T* const block = e + i * n_ + i;
    if constexpr (!kIsComplex<T>) {
      // A pair of complex eigenvalues μ ± iω, each of the growth e^μ: e^μ·(cos ω·I + sin(ω)/ω·(B − μ·I)).
      if (square < 0) {
        const double root = unit * std::sqrt(-square), cosine = std::cos(root), sinc = std::sin(root) / root;
        const double mean = (a + d) / 2;
        block[0] = TimesExp(cosine + sinc * half_difference, mean);
        block[1] = TimesExp(sinc * b, mean);
        block[n_] = TimesExp(sinc * c, mean);
        block[n_ + 1] = TimesExp(cosine - sinc * half_difference, mean);
        return;
      }
    }
    T root = unit * Root(square);
    if (Re(root * Conj(half_difference)) > 0) root = -root;
    const T p = half_difference - root;
    // b·c/p may underflow where D·q does not, for e^top near the largest double; so q is kept as parts and powers of
    // two, and so are b and c.
    const Split<T> split_b(b), split_c(c), split_p(p);
    Split<T> q_split(p == T(0) ? T(0) : -(split_b.m * split_c.m) / split_p.m);
    q_split.exponent += split_b.exponent + split_c.exponent - split_p.exponent;
    T q = q_split.m;
    ScaleByPowerOfTwo(&q, 1, q_split.exponent);
    const ExpOfPair<T> pair(a - q, d + q, -2 * root);
    // e^λ ± D·q for the eigenvalue λ of a diagonal element, a sum of two exponentials: neither e^(λ − top) nor D·q
    // need be a double where the sum is.
    const auto on_diagonal = [&](T lambda, double sign) {
      return SumOf(SplitTimesExp(T(1), lambda, 0),
                   SplitTimesExp(sign * pair.divided * q_split.m, pair.top, q_split.exponent));
    };
    block[0] = on_diagonal(a - q, 1);
    block[1] = TimesExp(pair.divided * split_b.m, pair.top, split_b.exponent);
    block[n_] = TimesExp(pair.divided * split_c.m, pair.top, split_c.exponent);
    block[n_ + 1] = on_diagonal(d + q, -1);
  }

  int32_t n_;
  bool wanted_;
  Scratch<T> band_;
};

// Replaces X by its Padé approximant (E − O)⁻¹·(E + O) of the given degree. E has the even powers of X and O the odd
// ones, so both come from the powers of X². `work` has room for five matrices.
template <class T>
ErrorCode Pade(T* x, int32_t n, int32_t degree, T* work) {
  const int32_t count = n * n;
  T *const even = work, *const odd_over_x = even + count, *const square = odd_over_x + count;
  T *power = square + count, *spare = power + count;
  std::fill_n(work, 2 * count, T(0));
  ShiftDiagonal(even, n, 1);
  ShiftDiagonal(odd_over_x, n, 0.5);
  MatrixMul(x, x, n, n, n, square);
  std::copy_n(square, count, power);

  double coefficient = 0.5;
  for (int32_t k = 2; k <= degree; ++k) {
    if (k > 2 && k % 2 == 0) {
      MatrixMul(power, square, n, n, n, spare);
      std::swap(power, spare);
    }
    coefficient = coefficient * (degree - k + 1) / (k * (2 * degree - k + 1));
    T* const sum = k % 2 == 0 ? even : odd_over_x;
    MatrixAddScaled(sum, power, n, sum, coefficient);
  }

  T *const odd = spare, *const numerator = power, *const denominator = square;
  MatrixMul(x, odd_over_x, n, n, n, odd);
  MatrixAddScaled(even, odd, n, numerator, 1);
  MatrixAddScaled(even, odd, n, denominator, -1);
  QUERN_TRY(InvMatrixLUDri(denominator, n, nullptr));
  return MatrixMul(denominator, numerator, n, n, n, x);
}

}  // namespace

// The error of degree q is bounded by 2^(3 − 2q)·q!²/((2q)!·(2q + 1)!), which underflows at q = 70 or so.
int32_t ExpPadeOrder(double tolerance, double norm) {
  const double allowed = tolerance / (norm * std::exp(norm));
  int32_t degree = 1;
  for (double bound = 1.0 / 6; bound > 0 && bound * std::exp(bound) > allowed;) {
    ++degree;
    bound /= 16 * (4 * degree * degree - 1);
  }
  return degree;
}

template <class T>
ErrorCode MatrixExp(T* a, int32_t n) {
  int32_t is_diagonal;
  QUERN_TRY(IsDiagonal(a, n, &is_diagonal, 0));
  if (is_diagonal) {
    for (int32_t i = 0; i < n; ++i) a[i * n + i] = Exp(a[i * n + i]);
    return kOk;
  }

  const AlignedScratch<T> work(5, n, n);
  if (!work) return kErrOutOfMemory;
  double norm;
  QUERN_TRY(MatrixNorm(a, n, n, kNormInfinity, &norm));
  if (norm >= kNormLimit) return kErrNonFinite;

  // A lower quasi-triangular A is taken as its transpose, whose exponential is the transpose of A's.
  const bool is_lower = !IsQuasiTriangular(a, n, n, 1) && IsQuasiTriangular(a, n, 1, n);
  if (is_lower) {
    Transpose(a, n, n, nullptr);
    QUERN_TRY(MatrixNorm(a, n, n, kNormInfinity, &norm));
    if (norm >= kNormLimit) return kErrNonFinite;
  }
  const KnownElements<T> known(a, n);
  if (known.missing()) return kErrOutOfMemory;

  const int32_t squarings = norm < 1 ? 0 : std::ilogb(norm) + 1;
  MatrixDivScalar(a, n, a, std::ldexp(1.0, squarings));
  const double tolerance = known ? kTriangularPadeTolerance : kPadeTolerance;
  QUERN_TRY(Pade(a, n, ExpPadeOrder(tolerance, norm), work.data()));

  T *power = a, *next = work;
  for (int32_t i = 0;; ++i) {
    if (known) known.Write(std::ldexp(1.0, i - squarings), power);
    if (i == squarings) break;
    MatrixMul(power, power, n, n, n, next);
    if (known && HasNonFinite(next, n * n)) known.Square(power, next);
    std::swap(power, next);
  }
  CopyToDestination(power, n * n, a);
  if (is_lower) Transpose(a, n, n, nullptr);
  return kOk;
}

template decltype(MatrixExp<double>) MatrixExp<double>;
template decltype(MatrixExp<Complex>) MatrixExp<Complex>;

}  // namespace quern
