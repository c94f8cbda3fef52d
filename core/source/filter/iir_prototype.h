// What the IIR families share. A family is an analog lowpass prototype with its edge at 1 rad/s; everything else is
// the same for all of them.

#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "filter/iir_design.h"
#include "frame/complex.h"
#include "frame/memory.h"

namespace quern {

struct IIRRequest {
  const IIRFilterRecord* record;
  double fs;
  double f_low;
  double f_high;
  double ripple = 0;
  double attenuation = 0;
};

// A factor of a prototype: a quotient of polynomials in s, lowest power first.
struct AnalogSection {
  // 1 at s = 0, with the pole -sigma.
  static AnalogSection RealPole(double sigma) { return {1, {sigma}, {sigma, 1}}; }

  // 1 at s = 0, with the poles of s² + damping·s + square and the zeros ±j/inverse_zero.
  static AnalogSection PolePair(double damping, double square, double inverse_zero = 0) {
    return {2, {square, 0, square * inverse_zero * inverse_zero}, {square, damping, 1}};
  }

  void Amplify(double gain) {
    for (double& coefficient : numerator) coefficient *= gain;
  }

  int32_t degree;
  std::array<double, 3> numerator;
  std::array<double, 3> denominator;
};

// Lowest power first.
using Quartic = std::array<double, 5>;

// |p(jω)|² of a polynomial in s, lowest power first.
template <size_t kLength>
double SquaredModulus(const std::array<double, kLength>& p, double omega) {
  const double x = -omega * omega;
  double even = 0, odd = 0;
  for (size_t k = kLength; k-- > 0;) {
    double& part = k % 2 == 0 ? even : odd;
    part = part * x + p[k];
  }
  odd *= omega;
  return even * even + odd * odd;
}

// The log of a product of many gains, which taken whole could overflow, and taken one at a time would cost a
// logarithm each. The squared gains of four sections stay well inside the range of a double, short of a pole or zero
// on the axis, which gives infinity or zero as the whole product would.
class LogGain {
 public:
  template <size_t kLength>
  void Multiply(const std::array<double, kLength>& numerator, const std::array<double, kLength>& denominator,
                double omega) {
    product_ *= SquaredModulus(numerator, omega) / SquaredModulus(denominator, omega);
    if (++pending_ == kFold) Fold();
  }

  double Value() {
    Fold();
    return log_ / 2;
  }

 private:
  static constexpr int32_t kFold = 4;

  void Fold() {
    log_ += std::log(product_);
    product_ = 1;
    pending_ = 0;
  }

  double log_ = 0, product_ = 1;
  int32_t pending_ = 0;
};

// The gains that a design should have, at frequencies that sample its whole response: a grid, the edges, and around
// each resonance that is too sharp for the grid, points as close as its poles are to the axis.
struct GainProbes {
  void Add(double frequency, double gain) {
    frequencies[count] = frequency;
    gains[count++] = gain;
  }

  Scratch<double> frequencies;  // Prewarped.
  Scratch<double> gains;
  int64_t count = 0;
};

// Writes the (order + 1)/2 sections of a prototype. For an odd order the first is that of a real pole.
using AnalogPrototype = ErrorCode (*)(const IIRRequest& request, AnalogSection* sections);

// Writes the sections of a design in its natural structure, and what they should come to.
using SectionGenerator = ErrorCode (*)(const IIRRequest& request, double* reverse, double* forward, GainProbes* probes);

ErrorCode TransformPrototype(AnalogPrototype prototype, int32_t filter_type, const IIRRequest& request, double* reverse,
                             double* forward, GainProbes* probes);

template <AnalogPrototype kPrototype, int32_t kFilterType>
ErrorCode DigitalSections(const IIRRequest& request, double* reverse, double* forward, GainProbes* probes) {
  return TransformPrototype(kPrototype, kFilterType, request, reverse, forward, probes);
}

// ε² of a level in dB, at which the power gain is 1/(1 + ε²).
inline double EpsilonSquared(double decibels) { return std::pow(10, 0.1 * decibels) - 1; }

inline bool IsValidLevel(double decibels) {
  const double square = EpsilonSquared(decibels);
  return square > 0 && std::isfinite(square);
}

// The checks that come first in every family. They are two, as a family may have one of its own in between.
ErrorCode CheckOrderAndEdges(const IIRRequest& request);
ErrorCode CheckBelowNyquist(const IIRRequest& request);

// kErrInvalidPolynomial if a pole of the record's cascade is not inside the unit circle by more than rounding, or the
// cascade misses one of the gains by more than 0.01.
ErrorCode CheckCascade(const IIRFilterRecord& record, const GainProbes& probes);

// Checks the record, runs the generator of its filter type, converts the sections to the structure it asks for, and
// checks the result.
ErrorCode DesignCascade(const IIRRequest& request, const std::array<SectionGenerator, 4>& generators);

}  // namespace quern
