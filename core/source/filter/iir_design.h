// The design of IIR filters as cascades of sections.
//
// A section of order q is (b0 + b1·z⁻¹ + … + bq·z⁻ᵠ) / (1 + a1·z⁻¹ + … + aq·z⁻ᵠ). The reverse array holds a1 … aq of
// each section in turn, the forward array b0 … bq.

#pragma once

#include <cstdint>

#include "frame/status.h"
#include "quern/filter.h"

namespace quern {

// A cascade on its way to a design or a filter. It owns nothing.
struct IIRFilterRecord {
  int32_t filterType = kFilterLowpass;
  int32_t order = 0;      // For a filter, any number whose half, rounded up, is the number of sections.
  int32_t initState = 0;  // Nonzero asks a filter to zero the state first.
  int32_t reverseCount = 0;
  double* reverseCoefs = nullptr;
  int32_t forwardCount = 0;
  double* forwardCoefs = nullptr;
  int32_t stateCount = 0;
  void* state = nullptr;  // Elements of the signal's type.
  int32_t structure = kSectionsSecondOrder;
};

constexpr bool IsFilterType(int32_t type) { return type >= kFilterLowpass && type <= kFilterBandstop; }

constexpr bool HasTwoEdges(int32_t filter_type) { return filter_type > kFilterHighpass; }

constexpr bool PassesNyquist(int32_t filter_type) {
  return filter_type == kFilterHighpass || filter_type == kFilterBandstop;
}

// The form in which a design comes out, with one section to each pair of the prototype's poles.
constexpr int32_t NaturalStructure(int32_t filter_type) {
  return HasTwoEdges(filter_type) ? kSectionsFourthOrder : kSectionsSecondOrder;
}

constexpr bool IsStructure(int32_t structure) {
  return structure == kSectionsSecondOrder || structure == kSectionsFourthOrder;
}

constexpr int32_t SectionOrder(int32_t structure) { return structure == kSectionsSecondOrder ? 2 : 4; }

struct CascadeSize {
  int64_t reverse;
  int64_t forward;
};

// The lengths of the two arrays for a design of an order from 1 up.
constexpr CascadeSize SizeOfCascade(int32_t filter_type, int32_t order, int32_t structure) {
  const int64_t pairs = (order + int64_t{1}) / 2;
  const int64_t poles = pairs * SectionOrder(NaturalStructure(filter_type));
  const int64_t q = SectionOrder(structure), sections = (poles + q - 1) / q;
  return {q * sections, (q + 1) * sections};
}

// Each checks its request and fills the record's arrays with a design of the record's type, order and structure.
// Frequencies are in the unit of fs, ripple and attenuation in dB. f_high counts only for a type with two edges.
ErrorCode BWCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high);
ErrorCode ChebyshevCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high, double ripple);
ErrorCode InvChebyshevCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high,
                                double attenuation);
ErrorCode EllipticCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high, double ripple,
                            double attenuation);
ErrorCode BesselCoefsCore(const IIRFilterRecord* record, double fs, double f_low, double f_high);

// Like BWCoefsCore, but always in the natural structure, and with poles on the unit circle whose imaginary parts are
// evenly spaced.
ErrorCode IIRCascadeDesign(const IIRFilterRecord* record, double fs, double f_low, double f_high);

// Multiplies `sections` second-order sections two by two. Of an odd number, the first stays alone.
ErrorCode MergeSecondOrderSections(const double* reverse2, int32_t reverse_count2, const double* forward2,
                                   int32_t forward_count2, int32_t sections, double* reverse4, int32_t reverse_count4,
                                   double* forward4, int32_t forward_count4);

// Factors each of `sections` fourth-order sections into two, of which the first has the gain.
ErrorCode SplitFourthOrderSections(const double* reverse4, int32_t reverse_count4, const double* forward4,
                                   int32_t forward_count4, int32_t sections, double* reverse2, int32_t reverse_count2,
                                   double* forward2, int32_t forward_count2);

}  // namespace quern
