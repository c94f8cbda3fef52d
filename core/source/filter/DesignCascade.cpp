// From an analog lowpass prototype to a digital cascade. The change of band and the bilinear transform together are
// one substitution s = top(z⁻¹)/bottom(z⁻¹), with edges prewarped so that they land where they were asked for.
// Oppenheim and Schafer, Discrete-Time Signal Processing, 3rd ed., sections 7.2 to 7.4.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "filter/iir_prototype.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "transform/convolve.h"

namespace quern {
namespace {

double Prewarp(double f, double fs) { return std::tan(kPi * (f / fs)); }

class BandSubstitution {
 public:
  BandSubstitution(int32_t filter_type, const IIRRequest& request) {
    const double low = Prewarp(request.f_low, request.fs);
    Quartic top{1, -1}, bottom{low, low};
    if (HasTwoEdges(filter_type)) {
      const double high = Prewarp(request.f_high, request.fs), width = high - low, centre_squared = high * low;
      top = {1 + centre_squared, -2 * (1 - centre_squared), 1 + centre_squared};
      bottom = {width, 0, -width};
    }
    if (PassesNyquist(filter_type)) std::swap(top, bottom);
    powers_[0] = {bottom, top};
    powers_[1] = {Product(bottom, bottom), Product(top, bottom), Product(top, top)};
  }

  // p(top/bottom)·bottom^degree.
  Quartic Apply(const std::array<double, 3>& p, int32_t degree) const {
    Quartic result{};
    for (int32_t k = 0; k <= degree; ++k) {
      for (size_t i = 0; i < result.size(); ++i) result[i] = std::fma(p[k], powers_[degree - 1][k][i], result[i]);
    }
    return result;
  }

 private:
  static Quartic Product(const Quartic& a, const Quartic& b) {
    Quartic product;
    ConvolveReal(a.data(), 3, b.data(), 3, kConvolutionDirect, product.data());
    return product;
  }

  // powers_[degree - 1][k] is top^k·bottom^(degree - k).
  std::array<Quartic, 3> powers_[2];
};

int32_t PrototypeSections(const IIRFilterRecord& record) { return record.order - record.order / 2; }

// Writes the frequencies of the sharpest resonances of the prototype, where rounding moves the response most: their
// poles are nearest to the unit circle. Returns how many there are. `order` has room for one index a section.
//
// A pole that is on the circle to rounding, as those of an elliptic prototype of an order far beyond need are, has a
// gain at its resonance that hangs on the last digit, and is left out.
int32_t Resonances(const AnalogSection* sections, int32_t count, int32_t* order, double* omegas) {
  constexpr double kSharpest = 1e4;
  const auto sharpness = [&](int32_t j) { return std::sqrt(sections[j].denominator[0]) / sections[j].denominator[1]; };
  int32_t found = 0;
  for (int32_t j = 0; j < count; ++j) {
    if (sections[j].degree == 2 && sections[j].denominator[0] > 0 && sharpness(j) < kSharpest) order[found++] = j;
  }
  const int32_t kept = std::min(found, GainProbes::kResonances);
  std::partial_sort(order, order + kept, order + found,
                    [&](int32_t i, int32_t j) { return sharpness(i) > sharpness(j); });
  for (int32_t k = 0; k < kept; ++k) omegas[k] = std::sqrt(sections[order[k]].denominator[0]);
  return kept;
}

// None is at an edge itself, where the gain of a steep prototype hangs on the last digit of the frequency.
ErrorCode ProbesOfPrototype(const AnalogSection* sections, int32_t count, int32_t filter_type,
                            const IIRRequest& request, GainProbes* out) {
  constexpr double kNextToNyquist = 0.5 - 1e-7;
  constexpr double kAwayFromEdges[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1.05, 1.4, 5.0};
  constexpr int32_t kFixed = std::size(kAwayFromEdges);
  Scratch<int32_t> order(count);
  if (!order) return kErrOutOfMemory;
  double omegas[kFixed + GainProbes::kResonances];
  const int32_t probed = kFixed + Resonances(sections, count, order, std::copy_n(kAwayFromEdges, kFixed, omegas));
  GainProbes& probes = *out;
  probes = {};
  probes.reaches_nyquist = HasTwoEdges(filter_type) && request.f_high / request.fs > kNextToNyquist;
  const double low = Prewarp(request.f_low, request.fs);
  for (const double omega : std::span(omegas, probed)) {
    double log_gain = 0;
    for (int32_t j = 0; j < count; ++j) log_gain += LogGain(sections[j].numerator, sections[j].denominator, omega);
    const double gain = std::exp(log_gain), stretch = PassesNyquist(filter_type) ? 1 / omega : omega;
    if (HasTwoEdges(filter_type)) {
      const double high = Prewarp(request.f_high, request.fs), half_width = stretch * (high - low) / 2;
      const double above = half_width + std::sqrt(half_width * half_width + high * low);
      probes.Add(high * low / above, gain);
      if (!probes.reaches_nyquist) probes.Add(above, gain);
    } else {
      probes.Add(stretch * low, gain);
    }
  }
  return kOk;
}

ErrorCode DesignAndConvert(const IIRRequest& request, SectionGenerator generator, GainProbes* probes) {
  const IIRFilterRecord& record = *request.record;
  const int32_t natural = NaturalStructure(record.filterType);
  const CascadeSize size = SizeOfCascade(record.filterType, record.order, natural);
  Scratch<double> reverse(size.reverse), forward(size.forward);
  if (!reverse || !forward) return kErrOutOfMemory;
  QUERN_TRY(generator(request, reverse, forward, probes));
  const auto convert = natural == kSectionsSecondOrder ? MergeSecondOrderSections : SplitFourthOrderSections;
  return convert(reverse, static_cast<int32_t>(size.reverse), forward, static_cast<int32_t>(size.forward),
                 PrototypeSections(record), record.reverseCoefs, record.reverseCount, record.forwardCoefs,
                 record.forwardCount);
}

}  // namespace

ErrorCode TransformPrototype(AnalogPrototype prototype, int32_t filter_type, const IIRRequest& request, double* reverse,
                             double* forward, GainProbes* probes) {
  const int32_t count = PrototypeSections(*request.record), q = SectionOrder(NaturalStructure(filter_type));
  Scratch<AnalogSection> sections(count);
  if (!sections) return kErrOutOfMemory;
  QUERN_TRY(prototype(request, sections));
  QUERN_TRY(ProbesOfPrototype(sections, count, filter_type, request, probes));

  const BandSubstitution substitution(filter_type, request);
  for (int32_t j = 0; j < count; ++j, reverse += q, forward += q + 1) {
    const Quartic a = substitution.Apply(sections[j].denominator, sections[j].degree);
    const Quartic b = substitution.Apply(sections[j].numerator, sections[j].degree);
    for (int32_t i = 1; i <= q; ++i) reverse[i - 1] = a[i] / a[0];
    for (int32_t i = 0; i <= q; ++i) forward[i] = b[i] / a[0];
    if (HasNonFinite(reverse, q) || HasNonFinite(forward, q + 1)) return kErrInvalidPolynomial;
  }
  return kOk;
}

ErrorCode CheckOrderAndEdges(const IIRRequest& request) {
  if (request.record->order < 1) return kErrOrderTooLow;
  const double upper = HasTwoEdges(request.record->filterType) ? request.f_high : request.fs / 2;
  const bool in_order = request.f_low > 0 && request.f_low < upper && request.fs > 0 && std::isfinite(request.fs);
  return in_order ? kOk : kErrCutoffFrequencies;
}

ErrorCode CheckBelowNyquist(const IIRRequest& request) {
  return HasTwoEdges(request.record->filterType) && request.f_high > request.fs / 2 ? kErrAboveNyquist : kOk;
}

ErrorCode DesignCascade(const IIRRequest& request, const std::array<SectionGenerator, 4>& generators) {
  const IIRFilterRecord& record = *request.record;
  if (!IsFilterType(record.filterType)) return kErrInvalidSelector;
  if (!IsStructure(record.structure)) return kErrInvalidSelector;
  const CascadeSize size = SizeOfCascade(record.filterType, record.order, record.structure);
  if (record.reverseCount < size.reverse || record.forwardCount < size.forward) return kErrFilterArrays;

  const SectionGenerator generator = generators[record.filterType];
  GainProbes probes;
  if (record.structure == NaturalStructure(record.filterType)) {
    QUERN_TRY(generator(request, record.reverseCoefs, record.forwardCoefs, &probes));
  } else {
    QUERN_TRY(DesignAndConvert(request, generator, &probes));
  }
  return CheckCascade(record, probes);
}

}  // namespace quern
