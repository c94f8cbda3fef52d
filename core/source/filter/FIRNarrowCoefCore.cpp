// Neuvo, Dong and Mitra, Interpolated finite impulse response filters, IEEE Trans. ASSP 32 (1984).
// The factor for a lowpass is that of Mehrnia and Willson, On optimal IFIR filter design, ISCAS 2004.

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "filter/fir_design.h"
#include "filter/iir_design.h"
#include "filter/narrow_fir.h"
#include "frame/floating.h"
#include "frame/memory.h"

namespace quern {
namespace {

// A request reduced to a narrow lowpass or bandpass. The edges are distances from the centre, which is 0 for a lowpass.
struct NarrowBand {
  int32_t kind;
  double fs;
  double centre;
  double pass_edge;
  double stop_edge;
  double pass_ripple;
  double stop_ripple;
};

// A passband, and the edges of the stopbands beside it. A stopband of NaN is absent, and the passband then reaches 0
// or fs/2 on that side.
struct Mask {
  double lower_stop;
  double lower_pass;
  double upper_pass;
  double upper_stop;
};

constexpr double kAbsent = iDNaN;

Mask LowpassMask(double pass, double stop) { return {kAbsent, 0, pass, stop}; }
Mask BandpassMask(double centre, double pass, double stop) {
  return {centre - stop, centre - pass, centre + pass, centre + stop};
}

struct Plan {
  int32_t factor;
  int32_t model_count;
  int32_t interp_count;
  Mask model;
  Mask interpolator;
};

NarrowBand Reduce(int32_t type, double fs, double f_pass, double f_stop, double centre, double ripple, double floor) {
  const double nyquist = fs / 2;
  switch (type) {
    case kFilterLowpass:
      if (f_pass > fs / 4) return {kNarrowWideLowpass, fs, 0, nyquist - f_stop, nyquist - f_pass, floor, ripple};
      return {kNarrowLowpass, fs, 0, f_pass, f_stop, ripple, floor};
    case kFilterHighpass:
      if (nyquist - f_pass > fs / 4) return {kNarrowWideHighpass, fs, 0, f_stop, f_pass, floor, ripple};
      return {kNarrowHighpass, fs, 0, nyquist - f_pass, nyquist - f_stop, ripple, floor};
    case kFilterBandpass: return {kNarrowBandpass, fs, centre, f_pass / 2, f_stop / 2, ripple, floor};
    default: return {kNarrowBandstop, fs, centre, f_stop / 2, f_pass / 2, floor, ripple};
  }
}

bool IsValid(const NarrowBand& band) {
  return band.pass_edge > 0 && band.pass_edge < band.stop_edge && band.stop_edge < band.fs / 2 &&
         band.pass_ripple > 0 && band.stop_ripple > 0 &&
         AreFinite(band.fs, band.centre, band.pass_ripple, band.stop_ripple);
}

// Kaiser's estimate of the length of an equiripple filter, for a transition in cycles a sample.
int32_t EstimateLength(double pass_ripple, double stop_ripple, double transition) {
  return SaturateToInt32((-20 * std::log10(std::sqrt(pass_ripple * stop_ripple)) - 13) / 14.6 / transition);
}

ErrorCode PlanLowpass(const NarrowBand& band, Plan* plan) {
  const double f1 = band.pass_edge, f2 = band.stop_edge;
  EstimateNarrowFIRParams(&plan->factor, &plan->model_count, &plan->interp_count, band.fs, f1, f2, band.pass_ripple,
                          band.stop_ripple);
  if (plan->factor == kMaxInt32) return kErrFirDesign;
  plan->model = LowpassMask(plan->factor * f1, plan->factor * f2);
  plan->interpolator = LowpassMask(f1, band.fs / plan->factor - f2);
  return kOk;
}

// The plan with one factor, unless the stretched band would touch 0 or fs/2. The model has `factor` images below
// fs/2, every other one mirrored, and the band is one of them.
bool PlanImage(const NarrowBand& band, int32_t factor, Plan* plan) {
  const double fs = band.fs, f1 = band.pass_edge, f2 = band.stop_edge;
  const double periods = std::max(0.0, std::ceil(factor * band.centre / fs) - 1);
  double centre = factor * band.centre - periods * fs, image = 2 * periods + 1;
  if (centre > fs / 2) {
    centre = fs - centre;
    ++image;
  }
  if (!(centre + factor * f2 < fs / 2 && centre - factor * f2 > 0)) return false;

  // The first and the last image have one neighbour only.
  const bool first = image == 1, last = image == factor;
  const bool nearest_across_zero = first ? false : last ? factor % 2 == 1 : centre <= fs / 4;
  const double transition = (nearest_across_zero ? 2 * centre : fs - 2 * centre) / factor - f2 - f1;
  Mask interpolator = BandpassMask(band.centre, f1, f1 + transition);
  if (first) interpolator.lower_stop = kAbsent;
  if (last) interpolator.upper_stop = kAbsent;
  *plan = {factor, EstimateLength(band.pass_ripple / 2, band.stop_ripple, factor * (f2 - f1) / fs),
           EstimateLength(band.pass_ripple / 2, band.stop_ripple, transition / fs),
           BandpassMask(centre, factor * f1, factor * f2), interpolator};
  return true;
}

// The least factor with the fewest taps in all.
ErrorCode PlanBandpass(const NarrowBand& band, Plan* best) {
  const double f1 = band.pass_edge, f2 = band.stop_edge;
  const int32_t max_factor = SaturateToInt32(band.fs / 4 / f2);
  if (max_factor == kMaxInt32) return kErrFirDesign;
  const auto taps = [](const Plan& plan) { return int64_t{plan.model_count} + plan.interp_count; };
  *best = {1,
           EstimateLength(band.pass_ripple, band.stop_ripple, (f2 - f1) / band.fs),
           0,
           BandpassMask(band.centre, f1, f2),
           {}};
  for (int32_t factor = 2; factor <= max_factor; ++factor) {
    // The interpolator's transition is below 1/factor, so from some factor on it alone is too long.
    const int32_t least_taps = std::max(0, EstimateLength(band.pass_ripple / 2, band.stop_ripple, 1.0 / factor));
    if (least_taps >= taps(*best) || least_taps > 2 * kRemezMaxTaps) break;
    if (Plan plan; PlanImage(band, factor, &plan) && taps(plan) < taps(*best)) *best = plan;
  }
  return kOk;
}

// The estimate falls short for long filters.
ErrorCode AddMargin(int32_t* count) {
  constexpr int32_t kLongFilter = 100;
  if (*count < 0) return kErrFirDesign;
  if (*count > kLongFilter) *count = SaturateToInt32(*count * 1.1);
  return kOk;
}

ErrorCode DesignForMask(const NarrowBand& band, const Mask& mask, int32_t n, double* taps, double* deviation) {
  const bool below = !std::isnan(mask.lower_stop), above = !std::isnan(mask.upper_stop);
  const double stop_weight = band.pass_ripple / 2 / band.stop_ripple, nyquist = band.fs / 2;
  const double gains[] = {0, 1, 0}, weights[] = {stop_weight, 1, stop_weight};
  const double edges[] = {
      0, mask.lower_stop, below ? mask.lower_pass : 0, above ? mask.upper_pass : nyquist, mask.upper_stop, nyquist};
  const int32_t first = below ? 0 : 1;
  return RemezExchangeEntry(1 + below + above, gains + first, weights + first, edges + 2 * first, kRemezMultiband, n,
                            taps, deviation, band.fs);
}

// Lengthens one of the two filters until it keeps to its half of the ripple, or is too long for the exchange. All but
// a plain lowpass need a centre tap.
ErrorCode DesignPart(const NarrowBand& band, const Mask& mask, int32_t n, NarrowFIRPart part,
                     NarrowFIRDesign** design) {
  constexpr double kGrowth = 1.05;
  for (;; n = static_cast<int32_t>(std::ceil(n * kGrowth))) {
    if (band.kind != kNarrowLowpass) n |= 1;
    FreeNarrowFIRDesign(design, part);
    QUERN_TRY(AllocNarrowFIRDesign(n, n, part, design));
    NarrowFIRDesign& filters = **design;
    (part == kModelTaps ? filters.modelCount : filters.interpCount) = n;
    double deviation;
    QUERN_TRY(DesignForMask(band, mask, n, part == kModelTaps ? filters.modelCoefs : filters.interpCoefs, &deviation));
    if (deviation <= band.pass_ripple / 2) return kOk;
  }
}

// Turns f into fs/2 - f.
void Mirror(double* taps, int32_t n) {
  for (int32_t i = 1 - n / 2 % 2; i < n; i += 2) taps[i] = -taps[i];
}

// Undoes the reduction. The images of a model with an even factor are their own mirror images.
void Restore(NarrowFIRDesign* design) {
  if (design->kind == kNarrowHighpass || design->kind == kNarrowWideLowpass) {
    Mirror(design->interpCoefs, design->interpCount);
    if (design->interpFactor % 2) Mirror(design->modelCoefs, design->modelCount);
  }
  if (IsComplement(design->kind)) {
    const bool single = design->interpFactor == 1;
    double* const taps = single ? design->modelCoefs : design->interpCoefs;
    std::transform(taps, taps + (single ? design->modelCount : design->interpCount), taps, std::negate());
  }
}

ErrorCode DesignBoth(const NarrowBand& band, const Plan& plan, NarrowFIRDesign** design) {
  QUERN_TRY(AllocNarrowFIRDesign(0, 0, kWholeDesign, design));
  (*design)->kind = band.kind;
  (*design)->interpFactor = plan.factor;
  QUERN_TRY(DesignPart(band, plan.model, plan.model_count, kModelTaps, design));
  if (plan.factor > 1) QUERN_TRY(DesignPart(band, plan.interpolator, plan.interp_count, kInterpolatorTaps, design));
  Restore(*design);
  return kOk;
}

ErrorCode AllocParts(int32_t model_count, int32_t interp_count, NarrowFIRPart part, NarrowFIRDesign** design) {
  if (model_count < 0 || interp_count < 0) return kErrFirDesign;
  if (part == kWholeDesign) {
    *design = Scratch<NarrowFIRDesign>(1).Release();
    if (!*design) return kErrOutOfMemory;
    **design = {kNarrowLowpass, 1, model_count, nullptr, interp_count, nullptr};
  }
  const auto allocate = [](int32_t count, double** taps) {
    *taps = count > 0 ? Scratch<double>(count).Release() : nullptr;
    return count == 0 || *taps;
  };
  if (part != kInterpolatorTaps && !allocate(model_count, &(*design)->modelCoefs)) return kErrOutOfMemory;
  if (part != kModelTaps && !allocate(interp_count, &(*design)->interpCoefs)) return kErrOutOfMemory;
  return kOk;
}

ErrorCode FreeOnError(ErrorCode status, NarrowFIRDesign** design) {
  if (Failed(status)) FreeNarrowFIRDesign(design, kWholeDesign);
  return status;
}

}  // namespace

ErrorCode AllocNarrowFIRDesign(int32_t model_count, int32_t interp_count, NarrowFIRPart part,
                               NarrowFIRDesign** design) {
  return FreeOnError(AllocParts(model_count, interp_count, part, design), design);
}

void FreeNarrowFIRDesign(NarrowFIRDesign** design, NarrowFIRPart part) {
  if (!*design) return;
  const auto release = [](int32_t* count, double** taps) {
    *count = 0;
    MemFree(std::exchange(*taps, nullptr));
  };
  if (part != kInterpolatorTaps) release(&(*design)->modelCount, &(*design)->modelCoefs);
  if (part != kModelTaps) release(&(*design)->interpCount, &(*design)->interpCoefs);
  if (part == kWholeDesign) MemFree(std::exchange(*design, nullptr));
}

ErrorCode EstimateNarrowFIRParams(int32_t* factor, int32_t* model_count, int32_t* interp_count, double fs, double f1,
                                  double f2, double pass_ripple, double stop_ripple) {
  // The formula exceeds fs/(2·f2) by half a unit at most.
  int32_t l = std::max(1, SaturateToInt32(fs / (f1 + f2 + std::sqrt((f2 - f1) * fs)) + 0.5));
  if (l > 1 && l * f2 >= fs / 2) --l;
  const int32_t model = EstimateLength(pass_ripple / 2, stop_ripple, (l * f2 - l * f1) / fs);
  const int32_t interpolator = l == 1 ? 0 : EstimateLength(pass_ripple / 2, stop_ripple, (fs / l - f2 - f1) / fs);
  const int32_t single = EstimateLength(pass_ripple, stop_ripple, (f2 - f1) / fs);
  const bool two_stages = l == kMaxInt32 || int64_t{model} + interpolator < single;
  *factor = two_stages ? l : 1;
  *model_count = two_stages ? model : single;
  *interp_count = two_stages ? interpolator : 0;
  return kOk;
}

ErrorCode FIRNarrowCoefCore(int32_t type, NarrowFIRDesign** design, double fs, double f_pass, double f_stop,
                            double f_centre, double ripple, double attenuation) {
  if (!IsFilterType(type)) return kErrFirDesign;
  const NarrowBand band = Reduce(type, fs, f_pass, f_stop, f_centre, ripple, std::pow(10, attenuation / -20));
  if (!IsValid(band)) return kErrFirDesign;

  Plan plan;
  QUERN_TRY(HasTwoEdges(type) ? PlanBandpass(band, &plan) : PlanLowpass(band, &plan));
  QUERN_TRY(AddMargin(&plan.model_count));
  QUERN_TRY(AddMargin(&plan.interp_count));
  if (std::max(plan.model_count, plan.interp_count) > kRemezMaxTaps) return kErrOutOfMemory;
  return FreeOnError(DesignBoth(band, plan, design), design);
}

}  // namespace quern
