#include "filter/fir_design.h"

#include "entry/entry.h"
#include "quern/filter.h"

namespace {

ErrorCode Truncated(double fs, double f_low, double f_high, int32_t taps, RealVector coefficients, int32_t* type) {
  if (taps < 1) return kErrOrderTooLow;
  QUERN_TRY(Resize(coefficients, taps));
  *type = std::clamp<int32_t>(*type, kFilterLowpass, kFilterBandstop);
  return quern::FIRCoefsCore(*type, taps, Data(coefficients), fs, f_low, f_high);
}

ErrorCode Equiripple(int32_t taps, double fs, ParksBandVector bands, int32_t type, RealVector coefficients,
                     double* deviation, int32_t limit) {
  if (taps < 1) return kErrOrderTooLow;
  if (IsEmpty(bands)) return kErrCutoffFrequencies;
  QUERN_TRY(Resize(coefficients, taps));
  return quern::ParksCore(Length(bands), Data(bands), type, taps, Data(coefficients), deviation, limit, fs);
}

bool HasInfinity(const ParksBand& band) {
  return std::isinf(band.gain) || std::isinf(band.lower) || std::isinf(band.upper) || std::isinf(band.weight);
}

}  // namespace

HostStatus FIRCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* taps,
                    RealVector coefficients, int32_t* type, ErrorCode* errorOut) {
  return Report(Truncated(*fs, *fLow, *fHigh, *taps, coefficients, type), errorOut, coefficients);
}

HostStatus Parks(const int32_t* taps, const double* fs, ParksBandVector bands, const int32_t* type,
                 RealVector coefficients, double* deviation, const int32_t* iterationLimit, ErrorCode* errorOut) {
  if (std::isinf(*fs)) return Report(kErrFirDesign, errorOut);
  Empty(deviation);
  if (std::any_of(Data(bands), Data(bands) + Count(bands), HasInfinity)) return Report(kErrFirDesign, errorOut);
  const ErrorCode status = Equiripple(*taps, *fs, bands, *type, coefficients, deviation, *iterationLimit);
  return Report(status == kErrOutOfMemory ? kHostOutOfMemory : status, errorOut, coefficients);
}
