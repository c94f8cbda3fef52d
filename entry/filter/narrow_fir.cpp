/*
 * Designs narrow-band FIR filters, held as a model filter and, for factors above 1, a second array
 * of interp coefficients, and applies them to real or complex signals. The design function copies
 * the result into the caller's NarrowFIRRecord; the filter functions check such a record and lend
 * its arrays to the core.
 */
#include "filter/narrow_fir.h"

#include "entry/entry.h"
#include "filter/iir_design.h"
#include "quern/filter.h"

using quern::NarrowFIRDesign;

namespace {

// Copies the arrays, since the design is freed right after. The scalars are set last, so a failed
// copy leaves them as they were.
HostStatus Deliver(const NarrowFIRDesign& design, NarrowFIRRecord* record) {
  QUERN_TRY(Assign(record->model, design.modelCoefs, design.modelCount));
  QUERN_TRY(Assign(record->interp, design.interpCoefs, design.interpCount));
  record->kind = design.kind;
  record->interpFactor = design.interpFactor;
  return kOk;
}

// The design built here borrows the record's arrays for the length of the call and must not be
// freed like one from FIRNarrowCoefCore.
template <class Core, class T>
ErrorCode Convolve(Core core, ArrayHandle<T, 1> x, const NarrowFIRRecord& record, ArrayHandle<T, 1> y) {
  if (record.interpFactor < 1 || IsEmpty(record.model)) return kErrFirDesign;
  if (record.interpFactor > 1 && IsEmpty(record.interp)) return kErrFirDesign;
  const NarrowFIRDesign design{record.kind,        record.interpFactor,  Length(record.model),
                               Data(record.model), Count(record.interp), Data(record.interp)};
  // The output is the full convolution: 100 samples and a filter length of 31 give 99 + 31 = 130
  // values.
  QUERN_TRY(Resize(y, Length(x) - 1 + quern::NarrowFIRLength(design)));
  return core(Data(x), Length(x), &design, Data(y));
}

// Refuses an empty signal before Convolve subtracts 1 from its length.
template <class Core, class T>
HostStatus Filter(Core core, ArrayHandle<T, 1> x, const NarrowFIRRecord& record, ArrayHandle<T, 1> y,
                  ErrorCode* error_out) {
  if (IsEmpty(x)) return Report(kErrEmptyInput, error_out);
  return Report(Convolve(core, x, record, y), error_out, y);
}

}  // namespace

HostStatus FIRNarrowCoef_head(const double* fs, const double* fPass, const double* fStop, const double* fCentre,
                              const double* ripple, const double* attenuation, const int32_t* type,
                              NarrowFIRRecord* record, ErrorCode* errorOut) {
  NarrowFIRDesign* design = nullptr;
  // The centre is read only for types with two edges; for others the pointer is left alone.
  const double centre = quern::HasTwoEdges(*type) ? *fCentre : 0;
  ErrorCode status = quern::FIRNarrowCoefCore(*type, &design, *fs, *fPass, *fStop, centre, *ripple, *attenuation);
  if (design) status = Deliver(*design, record);
  quern::FreeNarrowFIRDesign(&design, quern::kWholeDesign);
  // The fallback factor of 0 is one that Convolve refuses, so a failed design cannot be used as a
  // filter.
  return Report(status, errorOut, record->model, record->interp, Fallback(&record->interpFactor, 0));
}

HostStatus FIRnarrowFilter_head(RealVector x, const NarrowFIRRecord* record, RealVector y, ErrorCode* errorOut) {
  return Filter(quern::FIRnarrowFilterCore, x, *record, y, errorOut);
}

HostStatus CxSigFIRnarrowFilter_head(ComplexVector x, const NarrowFIRRecord* record, ComplexVector y,
                                     ErrorCode* errorOut) {
  return Filter(quern::CxSigFIRnarrowFilterCore, x, *record, y, errorOut);
}
