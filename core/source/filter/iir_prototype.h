// What the IIR families share. A family is an analog lowpass prototype with its edge at 1 rad/s; everything else is
// the same for all of them.

#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "filter/iir_design.h"
#include "frame/complex.h"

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

// Of a quotient of polynomials in s, at s = jω. The plain product of many sections' gains could overflow on the way.
template <size_t kLength>
double LogGain(const std::array<double, kLength>& numerator, const std::array<double, kLength>& denominator,
               double omega) {
  const auto modulus = [omega](const std::array<double, kLength>& p) {
    Complex value = 0;
    for (size_t k = kLength; k-- > 0;) value = value * Complex(0, omega) + p[k];
    return Abs(value);
  };
  return std::log(modulus(numerator) / modulus(denominator));
}

// The gains that a design should have on both sides of its edges.
struct GainProbes {
  static constexpr int32_t kResonances = 8;
  static constexpr int32_t kCapacity = 2 * (13 + kResonances);

  void Add(double frequency, double gain) {
    frequencies[count] = frequency;
    gains[count++] = gain;
  }

  double frequencies[kCapacity] = {};  // Prewarped.
  double gains[kCapacity] = {};
  int32_t count = 0;
  bool reaches_nyquist = false;  // The upper edge is then none: its poles lie on its zeros, at z = -1.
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

// kErrInvalidPolynomial if the record's cascade is unstable, or misses one of the gains by more than 0.1.
ErrorCode CheckCascade(const IIRFilterRecord& record, const GainProbes& probes);

// Checks the record, runs the generator of its filter type, converts the sections to the structure it asks for, and
// checks the result.
ErrorCode DesignCascade(const IIRRequest& request, const std::array<SectionGenerator, 4>& generators);

}  // namespace quern
