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

// The shape of the sections. A band whose upper edge is fs/2 has no upper edge: it is the highpass or lowpass of its
// lower edge, to which the band tends as its upper edge nears fs/2. Transformed as a band, half of its poles would
// fall on z = -1, on zeros that need not share their sections.
int32_t ShapeOfSections(int32_t filter_type, const IIRRequest& request) {
  if (!HasTwoEdges(filter_type) || request.f_high != request.fs / 2) return filter_type;
  return filter_type == kFilterBandpass ? kFilterHighpass : kFilterLowpass;
}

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

// A prototype's response is sampled on a grid that is even in log ω, whose points miss the edge, where the gain of a
// steep prototype hangs on the last digit of the frequency, and around each resonance that the grid would miss. There
// the response changes on the scale of the distance of the poles from the axis, and so does the harm that rounding
// does to it. However sharp the resonance, it is probed: those of an elliptic prototype of an order far beyond need,
// whose last ripples crowd into the edge, show there the rounding of the poles that stay inside the circle.
constexpr double kGridLowest = 1e-4;
constexpr int32_t kGridDecades = 8, kMostGridPoints = 640;
constexpr double kResolved = 4;
constexpr double kAcrossResonance[] = {-4, -2, -1, -0.5, -0.25, 0, 0.25, 0.5, 1, 2, 4};

// Each probe costs a pass over the sections. So above an order of a few thousand only the sharpest resonances are
// probed, and above about 100000 the grid thins out, as far as these floors.
constexpr int64_t kProbeWork = 40'000'000;
constexpr int32_t kFewestGridPoints = 80, kFewestResonances = 16;

int32_t GridPoints(int32_t count) {
  return static_cast<int32_t>(std::clamp<int64_t>(kProbeWork / std::max(count, 1), kFewestGridPoints, kMostGridPoints));
}

double Sharpness(const AnalogSection& section) {
  const bool resonates = section.degree == 2 && section.denominator[0] > 0;
  return resonates ? std::sqrt(section.denominator[0]) / section.denominator[1] : 0;
}

// Writes the indices of the sections whose resonances are to be probed, sharpest first, and returns how many.
int32_t SharpestResonances(const AnalogSection* sections, int32_t count, int32_t* order) {
  int32_t sharp = 0;
  for (int32_t j = 0; j < count; ++j) {
    const double sharpness = Sharpness(sections[j]);
    if (sharpness >= kResolved) order[sharp++] = j;
  }
  const int64_t affordable = kProbeWork / (std::max(int64_t{count}, int64_t{1}) * std::ssize(kAcrossResonance));
  const int32_t kept = static_cast<int32_t>(std::min<int64_t>(sharp, std::max<int64_t>(kFewestResonances, affordable)));
  std::partial_sort(order, order + kept, order + sharp,
                    [&](int32_t i, int32_t j) { return Sharpness(sections[i]) > Sharpness(sections[j]); });
  return kept;
}

// Writes the prototype frequencies to probe, and returns how many: the grid, then kAcrossResonance around each of the
// resonances in `order`.
int64_t PrototypeFrequencies(const AnalogSection* sections, int32_t count, const int32_t* order, int32_t resonances,
                             double* omegas) {
  const int32_t grid = GridPoints(count);
  int64_t found = 0;
  for (int32_t i = 0; i < grid; ++i) omegas[found++] = kGridLowest * std::pow(10, kGridDecades * (i + 0.5) / grid);
  for (const int32_t j : std::span(order, resonances)) {
    const double distance = sections[j].denominator[1] / 2;
    const double resonance = std::sqrt(std::max(sections[j].denominator[0] - distance * distance, 0.0));
    for (const double across : kAcrossResonance) {
      const double omega = resonance + across * distance;
      if (omega > 0) omegas[found++] = omega;
    }
  }
  return found;
}

double PrototypeGain(const AnalogSection* sections, int32_t count, double omega) {
  LogGain log_gain;
  for (int32_t j = 0; j < count; ++j) log_gain.Multiply(sections[j].numerator, sections[j].denominator, omega);
  return std::exp(log_gain.Value());
}

// The edges themselves are probed at the prewarped values that the transform took, which it maps to 1 rad/s exactly.
// There the response of a prototype of an order far beyond need falls from one level to the other, and the rounding of
// its coefficients shows first.
ErrorCode ProbesOfPrototype(const AnalogSection* sections, int32_t count, int32_t shape, const IIRRequest& request,
                            GainProbes* out) {
  constexpr int32_t kEdges = 2;
  Scratch<int32_t> order(count);
  if (!order) return kErrOutOfMemory;
  const int32_t resonances = SharpestResonances(sections, count, order);
  const int64_t room = GridPoints(count) + resonances * std::ssize(kAcrossResonance);
  Scratch<double> omegas(room);
  GainProbes& probes = *out;
  probes = {};
  probes.frequencies = Scratch<double>(2 * room + kEdges);
  probes.gains = Scratch<double>(2 * room + kEdges);
  if (!omegas || !probes.frequencies || !probes.gains) return kErrOutOfMemory;
  const int64_t probed = PrototypeFrequencies(sections, count, order, resonances, omegas);
  const double low = Prewarp(request.f_low, request.fs);
  const double high = HasTwoEdges(shape) ? Prewarp(request.f_high, request.fs) : 0;
  for (const double omega : std::span(omegas.data(), probed)) {
    const double gain = PrototypeGain(sections, count, omega), stretch = PassesNyquist(shape) ? 1 / omega : omega;
    if (HasTwoEdges(shape)) {
      const double half_width = stretch * (high - low) / 2;
      const double above = half_width + std::sqrt(half_width * half_width + high * low);
      probes.Add(high * low / above, gain);
      probes.Add(above, gain);
    } else {
      probes.Add(stretch * low, gain);
    }
  }
  const double edge_gain = PrototypeGain(sections, count, 1);
  probes.Add(low, edge_gain);
  if (HasTwoEdges(shape)) probes.Add(high, edge_gain);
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
  const int32_t shape = ShapeOfSections(filter_type, request);
  Scratch<AnalogSection> sections(count);
  if (!sections) return kErrOutOfMemory;
  QUERN_TRY(prototype(request, sections));
  QUERN_TRY(ProbesOfPrototype(sections, count, shape, request, probes));

  // The sections of a band that reaches fs/2 are of half the order q, and end in zeros.
  const BandSubstitution substitution(shape, request);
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
