// The families whose poles have a closed form: Butterworth's lie on a circle, Chebyshev's on an ellipse, and those of
// the inverse Chebyshev filter are the reciprocals of the latter.
// Parks and Burrus, Digital Filter Design (1987), section 7.2.

#include <cmath>

#include "filter/iir_prototype.h"
#include "frame/floating.h"

namespace quern {
namespace {

// The poles of a prototype on the ellipse with the half-axes `real` and `imaginary`, the least damped pair first.
void PolesOnEllipse(int32_t order, double real, double imaginary, AnalogSection* sections) {
  // An odd order puts its real pole in front and moves the pointer past it, so the pairs below
  // still count from 0. In all, order - order / 2 sections are written, as many as
  // TransformPrototype allocates.
  if (order % 2) *sections++ = AnalogSection::RealPole(real);
  for (int32_t k = 0; k < order / 2; ++k) {
    // The angle is taken from the imaginary axis. On the unit circle, order 3 has one pair at 30
    // degrees: sigma = 0.5, omega = 0.866, which gives s² + s + 1 beside the real pole's s + 1.
    const double angle = kPi * (k + 0.5) / order;
    const double sigma = real * std::sin(angle), omega = imaginary * std::cos(angle);
    sections[k] = AnalogSection::PolePair(2 * sigma, sigma * sigma + omega * omega);
  }
}

// The half-axes satisfy cosh² - sinh² = 1, which puts the foci of the ellipse at ±i for every
// order. With inverse_epsilon = 1 and order 2, spread is 0.441, the half-axes are 0.455 and 1.099,
// and the pair is s² + 0.644s + 0.707.
void ChebyshevPoles(int32_t order, double inverse_epsilon, AnalogSection* sections) {
  const double spread = std::asinh(inverse_epsilon) / order;
  PolesOnEllipse(order, std::sinh(spread), std::cosh(spread), sections);
}

// With both half-axes 1, the gain at 1 rad/s is 1/√2 for every order, so the requested edges are
// the half-power points.
ErrorCode Butterworth(const IIRRequest& request, AnalogSection* sections) {
  PolesOnEllipse(request.record->order, 1, 1, sections);
  return kOk;
}

ErrorCode Chebyshev(const IIRRequest& request, AnalogSection* sections) {
  const int32_t order = request.record->order;
  const bool two_edges = HasTwoEdges(request.record->filterType);
  // The single pole would otherwise lie at 1/epsilon and scale the bandwidth with the ripple. Here
  // it stays at 1, so the ripple has no effect on a band of order 1, though it must still pass
  // IsValidLevel.
  if (order == 1 && two_edges) return Butterworth(request, sections);
  const double epsilon_squared = EpsilonSquared(request.ripple);
  ChebyshevPoles(order, 1 / std::sqrt(epsilon_squared), sections);

  // An even order starts at the bottom of its ripple.
  if (order % 2 == 0) sections[two_edges ? order / 2 - 1 : 0].Amplify(1 / std::sqrt(1 + epsilon_squared));
  return kOk;
}

// Replacing s by 1/s turns the Chebyshev poles into those of the inverse filter. ChebyshevPoles
// expects the reciprocal of an epsilon; for the stopband that reciprocal is the root of
// EpsilonSquared(attenuation) itself, so it is passed without inversion.
ErrorCode InverseChebyshev(const IIRRequest& request, AnalogSection* sections) {
  const int32_t order = request.record->order, odd = order % 2;
  ChebyshevPoles(order, std::sqrt(EpsilonSquared(request.attenuation)), sections);
  if (odd) sections[0] = AnalogSection::RealPole(1 / sections[0].denominator[0]);
  for (int32_t k = 0; k < order / 2; ++k) {
    AnalogSection& section = sections[odd + k];
    // Both values are copied before the section is overwritten. Dividing 1 + damping·s + square·s²
    // by square gives the new pair: damping 2 and square 4 become 0.5 and 0.25.
    const double square = section.denominator[0], damping = section.denominator[1];
    section = AnalogSection::PolePair(damping / square, 1 / square, std::sin(kPi * (k + 0.5 * (1 + odd)) / order));
  }
  return kOk;
}

// The poles lie on the unit circle with imaginary parts 2/order apart: ±0.75 and ±0.25 for order
// 4; ±0.8, ±0.4 and the real pole's 0 for order 5. As omega stays below 1, every pair keeps a
// positive damping.
ErrorCode EvenlySpacedPoles(const IIRRequest& request, AnalogSection* sections) {
  const int32_t order = request.record->order;
  if (order % 2) *sections++ = AnalogSection::RealPole(1);
  for (int32_t k = 0; k < order / 2; ++k) {
    const double omega = 1 - (2.0 * k + 1) / order;
    sections[k] = AnalogSection::PolePair(2 * std::sqrt(1 - omega * omega), 1);
  }
  return kOk;
}

constexpr SectionGenerator BWLowpassSections = DigitalSections<Butterworth, kFilterLowpass>;
constexpr SectionGenerator BWHighpassSections = DigitalSections<Butterworth, kFilterHighpass>;
constexpr SectionGenerator BWBandpassSections = DigitalSections<Butterworth, kFilterBandpass>;
constexpr SectionGenerator BWBandstopSections = DigitalSections<Butterworth, kFilterBandstop>;

constexpr SectionGenerator ChebyshevLowpassSections = DigitalSections<Chebyshev, kFilterLowpass>;
constexpr SectionGenerator ChebyshevHighpassSections = DigitalSections<Chebyshev, kFilterHighpass>;
constexpr SectionGenerator ChebyshevBandpassSections = DigitalSections<Chebyshev, kFilterBandpass>;
constexpr SectionGenerator ChebyshevBandstopSections = DigitalSections<Chebyshev, kFilterBandstop>;

constexpr SectionGenerator InvChebyshevLowpassSections = DigitalSections<InverseChebyshev, kFilterLowpass>;
constexpr SectionGenerator InvChebyshevHighpassSections = DigitalSections<InverseChebyshev, kFilterHighpass>;
constexpr SectionGenerator InvChebyshevBandpassSections = DigitalSections<InverseChebyshev, kFilterBandpass>;
constexpr SectionGenerator InvChebyshevBandstopSections = DigitalSections<InverseChebyshev, kFilterBandstop>;

}  // namespace

ErrorCode BWCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high) {
  const IIRRequest request{record, fs, f_low, f_high};
  QUERN_TRY(CheckOrderAndEdges(request));
  QUERN_TRY(CheckBelowNyquist(request));
  // DesignCascade indexes this list by filterType, so its order must stay lowpass, highpass,
  // bandpass, bandstop. Coefficients are written before CheckCascade tests them, so an error from
  // that test leaves the record's arrays changed.
  return DesignCascade(request, {BWLowpassSections, BWHighpassSections, BWBandpassSections, BWBandstopSections});
}

ErrorCode ChebyshevCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high, double ripple) {
  const IIRRequest request{record, fs, f_low, f_high, ripple};
  QUERN_TRY(CheckOrderAndEdges(request));
  QUERN_TRY(CheckBelowNyquist(request));
  if (!IsValidLevel(ripple)) return kErrRipple;
  return DesignCascade(request, {ChebyshevLowpassSections, ChebyshevHighpassSections, ChebyshevBandpassSections,
                                 ChebyshevBandstopSections});
}

ErrorCode InvChebyshevCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high,
                                double attenuation) {
  // The 0 fills the ripple's place, so that the attenuation lands in its own field.
  const IIRRequest request{record, fs, f_low, f_high, 0, attenuation};
  QUERN_TRY(CheckOrderAndEdges(request));
  // This comes before the Nyquist check, so if both fail, the caller gets kErrAttenuation.
  if (!IsValidLevel(attenuation)) return kErrAttenuation;
  QUERN_TRY(CheckBelowNyquist(request));
  return DesignCascade(request, {InvChebyshevLowpassSections, InvChebyshevHighpassSections,
                                 InvChebyshevBandpassSections, InvChebyshevBandstopSections});
}

ErrorCode IIRCascadeDesign(const IIRFilterRecord* record, double fs, double f_low, double f_high) {
  // The copy is shallow: the coefficients still go to the caller's arrays, while the caller's
  // structure is ignored and left unchanged. The arrays must therefore have room for the natural
  // structure, which DesignCascade then fills without merging or splitting sections.
  IIRFilterRecord natural = *record;
  natural.structure = NaturalStructure(record->filterType);
  const IIRRequest request{&natural, fs, f_low, f_high};
  QUERN_TRY(CheckOrderAndEdges(request));
  QUERN_TRY(CheckBelowNyquist(request));
  return DesignCascade(
      request,
      {DigitalSections<EvenlySpacedPoles, kFilterLowpass>, DigitalSections<EvenlySpacedPoles, kFilterHighpass>,
       DigitalSections<EvenlySpacedPoles, kFilterBandpass>, DigitalSections<EvenlySpacedPoles, kFilterBandstop>});
}

}  // namespace quern
