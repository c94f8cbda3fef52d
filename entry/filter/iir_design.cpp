#include "filter/iir_design.h"

#include "entry/entry.h"
#include "quern/filter.h"

using quern::NaturalStructure;

namespace {

template <class Core, class... Levels>
ErrorCode Design(Core core, int32_t order, int32_t type, int32_t structure, RealVector reverse, RealVector forward,
                 double fs, double f_low, const double* f_high, Levels... levels) {
  if (order < 1) return kErrOrderTooLow;
  const quern::CascadeSize size = quern::SizeOfCascade(type, order, structure);
  QUERN_TRY(Resize(reverse, size.reverse));
  QUERN_TRY(Resize(forward, size.forward));
  const quern::IIRFilterRecord record{.filterType = type,
                                      .order = order,
                                      .reverseCount = Length(reverse),
                                      .reverseCoefs = Data(reverse),
                                      .forwardCount = Length(forward),
                                      .forwardCoefs = Data(forward),
                                      .structure = structure};
  return core(&record, fs, f_low, quern::HasTwoEdges(type) ? *f_high : 0, levels...);
}

}  // namespace

HostStatus BWCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* order, const int32_t* type,
                   RealVector reverse, RealVector forward, ErrorCode* errorOut) {
  return BWCoefs90(fs, fLow, fHigh, order, type, NaturalStructure(*type), reverse, forward, errorOut);
}

HostStatus BWCoefs90(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                     const int32_t* type, int32_t structure, RealVector reverse, RealVector forward,
                     ErrorCode* errorOut) {
  return Report(Design(quern::BWCoefsCore, *order, *type, structure, reverse, forward, *fs, *fLow, fHigh), errorOut,
                reverse, forward);
}

HostStatus ChebyshevCoefs(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                          const int32_t* order, const int32_t* type, RealVector reverse, RealVector forward,
                          ErrorCode* errorOut) {
  return ChebyshevCoefs90(fs, fLow, fHigh, ripple, order, type, NaturalStructure(*type), reverse, forward, errorOut);
}

HostStatus ChebyshevCoefs90(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                            const int32_t* order, const int32_t* type, int32_t structure, RealVector reverse,
                            RealVector forward, ErrorCode* errorOut) {
  return Report(
      Design(quern::ChebyshevCoefsCore, *order, *type, structure, reverse, forward, *fs, *fLow, fHigh, *ripple),
      errorOut, reverse, forward);
}

HostStatus InvChebyshevCoefs(const double* fs, const double* fLow, const double* fHigh, const double* attenuation,
                             const int32_t* order, const int32_t* type, RealVector reverse, RealVector forward,
                             ErrorCode* errorOut) {
  return InvChebyshevCoefs90(fs, fLow, fHigh, attenuation, order, type, NaturalStructure(*type), reverse, forward,
                             errorOut);
}

HostStatus InvChebyshevCoefs90(const double* fs, const double* fLow, const double* fHigh, const double* attenuation,
                               const int32_t* order, const int32_t* type, int32_t structure, RealVector reverse,
                               RealVector forward, ErrorCode* errorOut) {
  return Report(
      Design(quern::InvChebyshevCoefsCore, *order, *type, structure, reverse, forward, *fs, *fLow, fHigh, *attenuation),
      errorOut, reverse, forward);
}

HostStatus EllipticCoefs(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                         const double* attenuation, const int32_t* order, const int32_t* type, RealVector reverse,
                         RealVector forward, ErrorCode* errorOut) {
  return EllipticCoefs90(fs, fLow, fHigh, ripple, attenuation, order, type, NaturalStructure(*type), reverse, forward,
                         errorOut);
}

HostStatus EllipticCoefs90(const double* fs, const double* fLow, const double* fHigh, const double* ripple,
                           const double* attenuation, const int32_t* order, const int32_t* type, int32_t structure,
                           RealVector reverse, RealVector forward, ErrorCode* errorOut) {
  return Report(Design(quern::EllipticCoefsCore, *order, *type, structure, reverse, forward, *fs, *fLow, fHigh, *ripple,
                       *attenuation),
                errorOut, reverse, forward);
}

HostStatus BesselCoefs(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                       const int32_t* type, RealVector reverse, RealVector forward, ErrorCode* errorOut) {
  return BesselCoefs90(fs, fLow, fHigh, order, type, NaturalStructure(*type), reverse, forward, errorOut);
}

HostStatus BesselCoefs90(const double* fs, const double* fLow, const double* fHigh, const int32_t* order,
                         const int32_t* type, int32_t structure, RealVector reverse, RealVector forward,
                         ErrorCode* errorOut) {
  return Report(Design(quern::BesselCoefsCore, *order, *type, structure, reverse, forward, *fs, *fLow, fHigh), errorOut,
                reverse, forward);
}
