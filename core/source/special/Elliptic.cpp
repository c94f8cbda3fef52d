// The complete integrals by polynomials with a logarithmic term; the incomplete ones and Jacobi's functions by the
// arithmetic-geometric mean. Abramowitz and Stegun 16.4, 17.3.34, 17.3.36 and 17.6.

#include "special/elliptic.h"

#include "special/kernels.h"

namespace quern {

using namespace special;

namespace {

// The parameter next below 1 takes 8.
constexpr int32_t kMaxMeanSteps = 16;

bool IsParameter(double m) { return m >= 0 && m <= 1; }

double Refused(double x, double m) { return AreFinite(x, m) ? OutOfDomain() : iDNaN; }

// The arithmetic-geometric mean of 1 and √(1 − m), for m < 1.
struct Means {
  explicit Means(double m) : b(std::sqrt(1 - m)), c(std::sqrt(m)) {}

  // What is left to do is of the order of (c/a)².
  bool Converged() const { return c <= 1e-8 * a || steps == kMaxMeanSteps; }

  void Step() {
    const double geometric = std::sqrt(a * b);
    c = 0.5 * (a - b), a = 0.5 * (a + b), b = geometric;
    ++steps;
  }

  // The amplitude grows by this factor over the steps so far.
  double Gain() const { return a * (1 << steps); }

  double a = 1, b, c;
  int32_t steps = 0;
};

// The angle π·half_turns + θ with |θ| <= π/2, by the sine and cosine of θ.
struct Amplitude {
  double half_turns, sine, cosine;
};

Amplitude Reduce(double phi) {
  const double cosine = std::cos(phi), sine = std::copysign(1, cosine) * std::sin(phi);
  return {std::rint((phi - sine) / kPi), sine, std::abs(cosine)};
}

struct Landen {
  double f;     // F(θ|m).
  double zeta;  // Jacobi's Z(θ|m) = E(θ|m) − F(θ|m)·E/K.
};

// Each step nearly doubles the amplitude, by tan(ψ′ − ψ) = (b/a)·tan ψ. Its sine and cosine follow algebraically, and
// the sign of the cosine counts the half turns, so no branch of an arctangent has to be guessed.
Landen Descend(double sine, double cosine, double m) {
  Means means(m);
  double half_turns = 0, zeta = 0;
  while (!means.Converged()) {
    const double along = means.a * cosine, across = means.b * sine;
    const double next_sine = along * sine + across * cosine, next_cosine = along * cosine - across * sine;
    const double scale = 1 / std::sqrt(along * along + across * across), side = std::copysign(1, next_cosine);
    half_turns = 2 * half_turns + 0.5 * (1 - side) * std::copysign(1, next_sine);
    sine = side * next_sine * scale, cosine = side * next_cosine * scale;
    means.Step();
    zeta += means.c * next_sine * scale;
  }
  return {(std::atan(sine / cosine) + half_turns * kPi) / means.Gain(), zeta};
}

double JacobiAmplitude(double u, double m) {
  if (m < 1e-9) return u - 0.25 * m * (u - std::sin(u) * std::cos(u));
  if (m == 1) return std::atan(std::sinh(u));
  Means means(m);
  double moduli[kMaxMeanSteps + 1];
  while (!means.Converged()) {
    means.Step();
    moduli[means.steps] = means.c / means.a;
  }
  double phi = means.Gain() * u;
  for (int32_t step = means.steps; step > 0; --step) phi = 0.5 * (std::asin(moduli[step] * std::sin(phi)) + phi);
  return phi;
}

}  // namespace

double qkCompleteEllipticI1(double m) {
  // A and B of K = A(p) − ln p·B(p), p = 1 − m.
  constexpr double aEll1[] = {0.00013798286460627325, 0.002280257240058756, 0.007974040132204152, 0.00985821379021226,
                              0.006874896874499499,   0.006189010336376876, 0.008790782739527438, 0.014938044891680526,
                              0.0308851465246712,     0.09657359028116902,  1.3862943611198906};
  constexpr double bEll1[] = {2.940789550485985e-05,
                              0.0009141847238659173,
                              0.005940583037531678,
                              0.01548505166497624,
                              0.023908960271592488,
                              0.030120471522760404,
                              0.037377431417382326,
                              0.04882803475709983,
                              0.07031249969639575,
                              0.12499999999987083,
                              0.5};
  if (!IsParameter(m)) return Refused(0, m);
  if (m == 1) return Flagged(Singularity, iDInf);
  const double p = 1 - m;
  if (p <= 7e-6) return 2 * std::numbers::ln2 - 0.5 * std::log(p);
  return Polynomial(aEll1, p) - std::log(p) * Polynomial(bEll1, p);
}

double qkCompleteEllipticI2(double m) {
  // C and D of E = C(p) − p·ln p·D(p), p = 1 − m.
  constexpr double cEll2[] = {0.0001535525773010133,
                              0.0025088849216360204,
                              0.008687868165658896,
                              0.010735094905607619,
                              0.007773954925167871,
                              0.007583952894135147,
                              0.011568843681057412,
                              0.021831799601555724,
                              0.05680519456178606,
                              0.44314718056099084,
                              1.0};
  constexpr double dEll2[] = {3.2795489857648585e-05, 0.0010096279267935672, 0.006506094899769275, 0.016886216399331133,
                              0.026176974245449364,   0.03348339048882249,   0.04271809265189315,  0.0585936634471101,
                              0.09374999971976443,    0.2499999999998883};
  if (!IsParameter(m)) return Refused(0, m);
  const double p = 1 - m;
  return p == 0 ? 1 : Polynomial(cEll2, p) - std::log(p) * p * Polynomial(dEll2, p);
}

double qkEllipticI1(double phi, double m) {
  if (!std::isfinite(phi) || !IsParameter(m)) return Refused(phi, m);
  if (phi == 0 || m == 0) return phi;
  if (std::abs(phi) == kHalfPi) return std::copysign(qkCompleteEllipticI1(m), phi);
  const auto [half_turns, sine, cosine] = Reduce(phi);
  const double rest = m == 1 ? std::asinh(sine / cosine) : Descend(sine, cosine, m).f;
  return half_turns == 0 ? rest : 2 * half_turns * qkCompleteEllipticI1(m) + rest;
}

double qkEllipticI2(double phi, double m) {
  if (!std::isfinite(phi) || !IsParameter(m)) return Refused(phi, m);
  if (m == 0) return phi;
  const double complete = qkCompleteEllipticI2(m), quarters = phi / kHalfPi;
  if (std::abs(quarters - std::rint(quarters)) < 4 * kEpsilon * std::abs(quarters)) return quarters * complete;
  const auto [half_turns, sine, cosine] = Reduce(phi);
  if (m == 1) return 2 * half_turns + sine;
  const Landen rest = Descend(sine, cosine, m);
  return complete * (2 * half_turns + rest.f / qkCompleteEllipticI1(m)) + rest.zeta;
}

double qkEllipticJ(double* cn, double* sn, double* dn, double u, double m) {
  if (!std::isfinite(u) || !IsParameter(m)) return Refused(u, m);
  const double phi = JacobiAmplitude(u, m), sine = std::sin(phi), cosine = m == 1 ? 1 / std::cosh(u) : std::cos(phi);
  if (cn) *cn = cosine;
  if (sn) *sn = sine;
  if (dn) *dn = m == 1 ? cosine : std::sqrt(std::fma(m * cosine, cosine, 1 - m));
  return phi;
}

}  // namespace quern
