// I and K in the first quadrant, by the first of these that holds:
//
//   I by its power series                          |z|² <= 8(ν + 1)
//   both by the expansion for large argument       |z| >= max(20, ν²/2)
//   both by Debye's expansion                      ν or |z| large, and z away from the turning point iν
//   K by recurrence from a lower order, and I from the Wronskian and the continued fraction for its ratio
//
// The lower order is one where Debye's expansion holds, or else lies in [−½, ½], where Temme's methods do.
// DLMF chapter 10; N. M. Temme, J. Comput. Phys. 19 (1975) 324.

#include "platform/amos/half_plane.h"

#include <array>
#include <cmath>
#include <utility>

#include "special/gamma.h"
#include "special/kernels.h"

namespace quern::amos {
namespace {

using namespace special;

// A term is dropped once it is this small next to its sum.
constexpr double kNegligible = kEpsilon / 4;
constexpr int32_t kMaxTerms = 100;

// mantissa·e^exponent.
struct Wide {
  Complex mantissa = 0.0;
  Complex exponent = 0.0;
};

struct Solutions {
  Wide i, k;
};

// K_ν and K_ν+1, over a common exponential.
struct Neighbours {
  Complex at, above;
  Complex exponent;
};

Complex Evaluate(Wide value, Complex factor, Complex shift) {
  if (factor == 0.0) return 0.0;
  const Complex exponent = value.exponent + shift;
  Complex product = value.mantissa * factor;
  if (exponent.im != 0) product *= Polar(1, exponent.im);
  if (exponent.re == 0) return product;
  const double half = std::exp(0.5 * exponent.re);
  return product * half * half;
}

// The root in the right half-plane, without trigonometry. z is of moderate size and not 0.
Complex Root(Complex z) {
  const double larger = std::sqrt(0.5 * (Abs(z) + std::abs(z.re))), smaller = 0.5 * std::abs(z.im) / larger;
  return z.re >= 0 ? Complex(larger, std::copysign(smaller, z.im)) : Complex(smaller, std::copysign(larger, z.im));
}

// DLMF 10.25.2.
Wide SeriesOfI(double nu, Complex z) {
  const Complex quarter_square = 0.25 * z * z;
  Complex term = 1.0, sum = 1.0;
  for (int32_t k = 1; k < kMaxTerms && Abs1(term) > kNegligible * Abs1(sum); ++k) {
    term *= quarter_square * (1 / (k * (nu + k)));
    sum += term;
  }
  // A logarithm would cost a digit for every power of ten in it, so it is the last resort.
  const double leading = nu < 150 ? std::pow(Abs(z), nu) * std::exp2(-nu) / qkGamma(nu + 1) : 0;
  if (std::isnormal(leading)) return {sum * leading, {0, nu * Arg(z)}};
  return {sum, {nu * (std::log(Abs(z)) - std::numbers::ln2) - qkLnGamma(nu + 1), nu * Arg(z)}};
}

// Both asymptotic forms have this shape. Above the Stokes line, I also has a share of the decaying solution.
Solutions FromExpansion(double nu, Complex root, Complex exponent, Complex even, Complex odd, bool oscillates) {
  const Complex amplitude = 1.0 / Root(kTwoPi * root);
  Complex growing = even + odd;
  if (oscillates && exponent.re < 20) {
    growing += Complex(-SinPi(nu), CosPi(nu)) * Exp(-2.0 * exponent) * (even - odd);
  }
  return {{amplitude * growing, exponent}, {kPi * amplitude * (even - odd), -exponent}};
}

// DLMF 10.40.2 and 10.40.5.
Solutions ForLargeArgument(double nu, Complex z) {
  const Complex step = 0.125 / z;
  Complex term = 1.0, sums[2] = {1.0, 0.0};
  for (int32_t k = 1; k <= 40 && Abs1(term) > kNegligible; ++k) {
    term *= step * ((2 * k - 1 - 2 * nu) * (2 * k - 1 + 2 * nu) / k);
    sums[k % 2] += term;
  }
  return FromExpansion(nu, z, z, sums[0], sums[1], true);
}

constexpr int32_t kDebyeTerms = 16;

// Debye's polynomials, U_k(p) = Σ_j table[k][j]·p^(k + 2j), from their recurrence DLMF 10.41.9.
constexpr auto kDebye = [] {
  std::array<std::array<double, kDebyeTerms>, kDebyeTerms> table = {{{1}}};
  for (int32_t k = 0; k + 1 < kDebyeTerms; ++k) {
    for (int32_t j = 0; j <= k; ++j) {
      const double power = k + 2 * j;
      table[k + 1][j] += table[k][j] * (power / 2 + 0.125 / (power + 1));
      table[k + 1][j + 1] -= table[k][j] * (power / 2 + 0.625 / (power + 3));
    }
  }
  return table;
}();

// ν² + z², accurate also next to the turning point.
Complex SumOfSquares(double nu, Complex z) { return {std::fma(nu - z.im, nu + z.im, z.re * z.re), 2 * z.re * z.im}; }

// Term k of Debye's expansion is at most about (k − 1)!/(2·reach)^k.
double DebyeReach(double nu, Complex z) {
  const double size = Abs(SumOfSquares(nu, z));
  return size == 0 ? 0 : std::sqrt(size) * size / (size + 3 * nu * nu);
}

bool DebyeHolds(double nu, Complex z) { return DebyeReach(nu, z) >= 25; }

// DLMF 10.41.3 and 10.41.4.
Solutions ByDebye(double nu, Complex z) {
  const Complex root = Root(SumOfSquares(nu, z)), inverse = 1.0 / root, p_squared = nu * nu * inverse * inverse;
  const double decay = 0.5 / DebyeReach(nu, z);
  Complex power = 1.0, sums[2] = {1.0, 0.0};
  double bound = decay;
  for (int32_t k = 1; k < kDebyeTerms && bound > kNegligible; bound *= decay * k++) {
    Complex polynomial = kDebye[k][k];
    for (int32_t j = k - 1; j >= 0; --j) polynomial = polynomial * p_squared + kDebye[k][j];
    power *= inverse;
    sums[k % 2] += power * polynomial;
  }
  const Complex ratio = z / (nu + root);
  const Complex exponent = root + nu * Complex(std::log(Abs(ratio)), Arg(ratio));
  return FromExpansion(nu, root, exponent, sums[0], sums[1], z.im > nu);
}

Complex SinhOverArgument(Complex z) {
  Complex sum = 1.0;
  for (int32_t k = 18; k > 0; k -= 2) sum = 1.0 + sum * (z * z * (1.0 / (k * (k + 1))));
  return sum;
}

// Temme's series, for |μ| <= ½. Its terms cancel by the factor e^(|z| + Re z).
Neighbours SeriesOfK(double mu, Complex z) {
  // The Taylor series of 1/Γ(1 + μ) = even(μ²) − μ·odd(μ²).
  constexpr double kEven[] = {-3.696805618642206e-12,
                              1.0434267116911005e-10,
                              5.002007644469223e-09,
                              -2.056338416977607e-07,
                              -1.2504934821426706e-06,
                              0.0001280502823881162,
                              -0.0011651675918590652,
                              -0.009621971527876973,
                              0.16653861138229148,
                              -0.6558780715202539,
                              1.0};
  constexpr double kOdd[] = {-5.100370287454476e-13, -7.782263439905071e-12, 1.18127457048702e-09,
                             -6.116095104481416e-09, -1.133027231981696e-06, 2.013485478078824e-05,
                             0.00021524167411495098, -0.0072189432466631,    0.04219773455554433,
                             0.04200263503409524,    -0.5772156649015329};
  const double even = Polynomial(kEven, mu * mu), odd = Polynomial(kOdd, mu * mu);
  const double gamma_above = 1 / (even - mu * odd), gamma_below = 1 / (even + mu * odd);

  const double half_size = 0.5 * Abs(z);
  const Complex logarithm(-std::log(half_size), -Arg(z)), sigma = mu * logarithm;
  const Complex up = Polar(std::pow(half_size, -mu), sigma.im), down = 1.0 / up;
  const Complex sinh_over_mu = Abs1(sigma) < 1 ? logarithm * SinhOverArgument(sigma) : (up - down) / (2 * mu);

  // Each of f, p and q carries the factor (z²/4)^k/k!.
  Complex f = gamma_above * gamma_below * (0.5 * odd * (up + down) + even * sinh_over_mu);
  Complex p = 0.5 * gamma_above * up, q = 0.5 * gamma_below * down;
  Complex at = f, above = p;
  const Complex quarter_square = 0.25 * z * z;
  for (int32_t k = 1; k < kMaxTerms; ++k) {
    const Complex step = quarter_square * (1 / (k * (k - mu) * (k + mu)));
    f = (f * k + p + q) * step;
    p *= step * (k + mu);
    q *= step * (k - mu);
    at += f;
    above += p - f * k;
    if (Abs1(f) * k + Abs1(p) <= kNegligible * Abs1(at)) break;
  }
  return {at, 2.0 * above / z, 0.0};
}

// Temme's backward recurrence for w_k, a multiple of U(μ + ½ + k, 2μ + 1, 2z) whose sum over k is known. It falls like
// exp(−2·√(k·(|z| + Re z))).
Neighbours RecurrenceOfK(double mu, Complex z) {
  Complex w = 1.0, w_above = 0.0, sum = 1.0;
  for (int32_t k = static_cast<int32_t>(330 / (Abs(z) + z.re)) + 13; k > 1; --k) {
    const double factor = k / ((k - 0.5 - mu) * (k - 0.5 + mu));
    const Complex w_below = MulAdd(w_above, -factor * (k + 1), 2 * factor * (z + k) * w);
    w_above = w, w = w_below;
    sum += w;
  }
  const Complex over_first = 0.5 * (0.25 - mu * mu) / ((z + 1) * w - w_above);
  const Complex at = 1.0 / (Root(2 / kPi * z) * (1.0 + sum * over_first));
  return {at, at * (z + (mu + 0.5) - w * over_first) / z, -z};
}

// K grows with its order, so its recurrence is stable upwards.
Neighbours ByRecurrence(double nu, Complex z) {
  double steps = 0;
  Neighbours k;
  if (nu > 60 && Abs(z) > 60) {
    const double stride = std::ceil(2 * std::cbrt(nu));
    while (!DebyeHolds(nu - steps, z) || !DebyeHolds(nu - steps + 1, z)) steps += stride;
    const Wide at = ByDebye(nu - steps, z).k, above = ByDebye(nu - steps + 1, z).k;
    k = {at.mantissa, Evaluate(above, 1.0, -at.exponent), at.exponent};
  } else {
    steps = std::rint(nu);
    k = Abs(z) + z.re <= 4 ? SeriesOfK(nu - steps, z) : RecurrenceOfK(nu - steps, z);
  }
  const Complex two_over_z = 2.0 / z;
  while (steps-- > 0) k = {k.above, (nu - steps) * two_over_z * k.above + k.at, k.exponent};
  return k;
}

// DLMF 10.28.2, with I_ν+1/I_ν = p/q from the continued fraction 10.33.1. A convergent is off by less than 1/|q|².
Wide FromWronskian(double nu, Complex z, Neighbours k) {
  constexpr int32_t kMaxLevels = 100'000;  // About 20·∛ν are needed.
  const Complex two_over_z = 2.0 / z;
  Complex p = 0.0, p_before = 1.0, q = 1.0, q_before = 0.0;
  for (int32_t level = 1; level < kMaxLevels && Abs1(p) * Abs1(q) < 1 / kNegligible; ++level) {
    const Complex denominator = (nu + level) * two_over_z;
    p_before = std::exchange(p, denominator * p + p_before);
    q_before = std::exchange(q, denominator * q + q_before);
  }
  return {q / (z * (q * k.above + p * k.at)), -k.exponent};
}

Solutions Solve(double nu, Complex z, bool needs_i, bool needs_k) {
  const double size = Abs(z);
  const bool is_small = size * size <= 8 * (nu + 1);
  if (is_small && !needs_k) return {SeriesOfI(nu, z), {}};
  if (size >= 20 && size >= 0.5 * nu * nu) return ForLargeArgument(nu, z);
  if (DebyeHolds(nu, z)) return ByDebye(nu, z);
  const Neighbours k = ByRecurrence(nu, z);
  return {!needs_i ? Wide() : is_small ? SeriesOfI(nu, z) : FromWronskian(nu, z, k), {k.at, k.exponent}};
}

}  // namespace

Complex Combine(double nu, Complex z, Complex of_i, Complex of_k, Complex shift) {
  if (z.im < 0) return Conj(Combine(nu, Conj(z), Conj(of_i), Conj(of_k), Conj(shift)));
  const Solutions both = Solve(nu, {std::abs(z.re), std::abs(z.im)}, of_i != 0.0, of_k != 0.0);
  return Evaluate(both.i, of_i, shift) + Evaluate(both.k, of_k, shift);
}

}  // namespace quern::amos
