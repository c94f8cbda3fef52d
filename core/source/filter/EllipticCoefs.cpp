// The elliptic prototype. Order, ripple and attenuation are met exactly, and the width of the transition follows.
// Parks and Burrus, Digital Filter Design (1987), section 7.2.
//
// The functions here take the complementary modulus kc, which stays accurate where the modulus itself rounds to 1.
// R. Bulirsch, Numerical calculation of elliptic integrals and elliptic functions, Numer. Math. 7 (1965).

#include <algorithm>
#include <cmath>

#include "filter/iir_prototype.h"
#include "frame/floating.h"

namespace quern {
namespace {

constexpr int32_t kMaxLevels = 25;
constexpr double kConverged = 1e-15;

// The levels of the arithmetic-geometric mean of 1 and kc.
struct MeanLadder {
  explicit MeanLadder(double kc) {
    double a = 1, b = kc;
    do {
      arithmetic[levels] = a;
      geometric[levels] = b;
      b = std::sqrt(a * b);
      a = (a + geometric[levels]) / 2;
    } while (++levels < kMaxLevels && a - b >= kConverged * a);
    mean = a;
  }

  double arithmetic[kMaxLevels];
  double geometric[kMaxLevels];
  int32_t levels = 0;
  double mean;
};

// The complete integral of the first kind.
double EllipticK(double kc) { return kPi / (2 * MeanLadder(kc).mean); }

struct Jacobi {
  double sn;
  double cn;
  double dn;
};

// For 0 <= u <= K. At the top of the ladder the functions are circular; Gauss's transformation leads back down.
Jacobi JacobiSnCnDn(double u, double kc) {
  if (u == 0) return {0, 1, 1};
  const MeanLadder ladder(kc);
  double above = ladder.mean, cotangent = above / std::tan(u * above), dn = 1;
  for (int32_t level = ladder.levels - 1; level >= 0; --level) {
    const double term = cotangent * cotangent / above;
    cotangent *= dn;
    above = ladder.arithmetic[level];
    dn = (ladder.geometric[level] + term) / (above + term);
  }
  const double sn = 1 / std::hypot(cotangent, 1);
  return {sn, sn * cotangent, dn};
}

// The incomplete integral of the first kind up to the angle arctan x. Each of Landen's steps about doubles the angle,
// which is held as its scaled cotangent and a count of half turns.
double InverseJacobiElliptic(double x, double kc) {
  const MeanLadder ladder(kc);
  double cotangent = 1 / x, half_turns = 0;
  for (int32_t level = 0; level < ladder.levels; ++level) {
    const double product = ladder.arithmetic[level] * ladder.geometric[level];
    half_turns = 2 * half_turns + (cotangent < 0);
    cotangent = (cotangent - product / cotangent) / 2;
    if (cotangent == 0) cotangent = std::sqrt(product) * kConverged;
  }
  half_turns += cotangent < 0;
  return std::ldexp((half_turns * kPi + std::atan(ladder.mean / cotangent)) / ladder.mean, -ladder.levels);
}

// The modulus with K'/K = x, as the squared quotient of the theta constants of the nome exp(-π·x), for x >= 1.
double ModulusFromNome(double x) {
  const double root_of_nome = std::exp(-kPi * x / 2), nome = root_of_nome * root_of_nome;
  double theta2 = 1, theta3 = 1, term = 1, power = nome;
  for (int32_t i = 0; i < kMaxLevels && term >= kConverged; ++i, power *= nome) {
    theta3 += 2 * term * power;
    term *= power * power;
    theta2 += term;
  }
  return 4 * root_of_nome * (theta2 * theta2) / (theta3 * theta3);
}

double Complement(double k) { return std::sqrt((1 - k) * (1 + k)); }

struct EllipticParams {
  double k;               // The passband edge over the stopband edge.
  double kc;              // Its complement.
  double quarter_period;  // K(k)
  Jacobi offset;          // Of the poles' distance from the axis, for the modulus complementary to k.
};

EllipticParams EllipticDesignParams(int32_t order, double ripple, double attenuation) {
  const double epsilon = std::sqrt(EpsilonSquared(ripple));
  const double k1 = epsilon / std::sqrt(EpsilonSquared(attenuation)), quarter_period1 = EllipticK(Complement(k1));

  // A high order brings k so near to 1 that only its complement can tell how near.
  const double period_ratio = EllipticK(k1) / quarter_period1 / order;
  const double smaller = ModulusFromNome(std::max(period_ratio, 1 / period_ratio)), larger = Complement(smaller);
  const double k = period_ratio < 1 ? larger : smaller, kc = period_ratio < 1 ? smaller : larger;
  const double quarter_period = EllipticK(kc);
  const double offset = InverseJacobiElliptic(1 / epsilon, k1) * (quarter_period / order) / quarter_period1;
  return {k, kc, quarter_period, JacobiSnCnDn(offset, k)};
}

ErrorCode Elliptic(const IIRRequest& request, AnalogSection* sections) {
  const int32_t order = request.record->order, odd = order % 2;
  const auto [k, kc, quarter_period, offset] = EllipticDesignParams(order, request.ripple, request.attenuation);
  if (!std::isnormal(kc * kc)) return kErrInvalidPolynomial;
  if (odd) sections[0] = AnalogSection::RealPole(offset.sn / offset.cn);
  for (int32_t pair = 0; pair < order / 2; ++pair) {
    const auto [sn, cn, dn] = JacobiSnCnDn((2.0 * pair + 1 + odd) * (quarter_period / order), kc);
    const double divisor = offset.cn * offset.cn + (k * sn * offset.sn) * (k * sn * offset.sn);
    const double sigma = cn * dn * offset.sn * offset.cn / divisor, omega = sn * offset.dn / divisor;
    sections[odd + pair] = AnalogSection::PolePair(2 * sigma, sigma * sigma + omega * omega, k * sn);
  }

  // An even order starts at the bottom of its ripple.
  if (!odd) sections[0].Amplify(1 / std::sqrt(1 + EpsilonSquared(request.ripple)));
  return kOk;
}

constexpr SectionGenerator EllipticLowpassSections = DigitalSections<Elliptic, kFilterLowpass>;
constexpr SectionGenerator EllipticHighpassSections = DigitalSections<Elliptic, kFilterHighpass>;
constexpr SectionGenerator EllipticBandpassSections = DigitalSections<Elliptic, kFilterBandpass>;
constexpr SectionGenerator EllipticBandstopSections = DigitalSections<Elliptic, kFilterBandstop>;

}  // namespace

ErrorCode EllipticCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high, double ripple,
                            double attenuation) {
  const IIRRequest request{record, fs, f_low, f_high, ripple, attenuation};
  QUERN_TRY(CheckOrderAndEdges(request));
  QUERN_TRY(CheckBelowNyquist(request));
  if (!IsValidLevel(ripple)) return kErrRipple;
  if (!IsValidLevel(attenuation)) return kErrAttenuation;
  if (attenuation <= ripple) return kErrAttenuationBelowRipple;
  return DesignCascade(
      request, {EllipticLowpassSections, EllipticHighpassSections, EllipticBandpassSections, EllipticBandstopSections});
}

}  // namespace quern
