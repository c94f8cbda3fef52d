/*
 * Runs one-way, two-way and three-way analyses of variance and a contingency test. Each
 * observation in x has a level for each factor at the same position in the label arrays. The
 * two-way and three-way versions first size the table with PrepareTable, and call the core only if
 * that succeeds.
 */
#include "statistics/anova.h"

#include "entry/entry.h"
#include "quern/statistics.h"

namespace {

// Checks that each factor labels every observation, and makes a row for each effect and one for the error.
template <class... Labels>
ErrorCode PrepareTable(RealMatrix table, RealVector x, Labels... labels) {
  // The core gets a single length, that of x, so a shorter label array would be read past its end.
  if (((Length(labels) != Length(x)) || ...)) return kErrLengthMismatch;
  // Two factors make 1 << 2 = 4 rows: A, B, AB and the error. Three make 8, for seven effects and
  // the error.
  return Resize(table, 1 << sizeof...(labels), int32_t{kAnovaColumns}) == kOk ? kOk : kErrOutOfMemory;
}

}  // namespace

HostStatus Anova1Way_head(RealVector x, IntVector levels, const int32_t* k, double* ssA, double* msA, double* f,
                          double* p, double* ssE, double* msE, double* ssT, ErrorCode* errorOut) {
  // The one-way version has no table to size, so it makes the length check itself and calls the
  // core only when the lengths agree.
  const ErrorCode status = Length(levels) != Length(x)
                               ? kErrLengthMismatch
                               : quern::Anova1Way(Data(x), Data(levels), Length(x), *k, ssA, msA, f, p, ssE, msE, ssT);
  return Report(status, errorOut, ssA, msA, f, p, ssE, msE, ssT);
}

HostStatus Anova2Way_head(RealVector x, IntVector levelsA, IntVector levelsB, const int32_t* r, const int32_t* a,
                          const int32_t* b, RealMatrix table, double* pA, double* pB, double* pAB,
                          ErrorCode* errorOut) {
  ErrorCode status = PrepareTable(table, x, levelsA, levelsB);
  if (status == kOk) {
    // The data pointer of the table is taken only here, after the resize that may have moved it.
    status = quern::Anova2Way(Data(x), Data(levelsA), Data(levelsB), Length(x), *r, *a, *b, Data(table), pA, pB, pAB);
  }
  return Report(status, errorOut, table, pA, pB, pAB);
}

HostStatus ANOVA3Way_head(RealVector x, IntVector levelsA, IntVector levelsB, IntVector levelsC, const int32_t* r,
                          const int32_t* a, const int32_t* b, const int32_t* c, RealMatrix table, double* pA,
                          double* pB, double* pC, double* pAB, double* pAC, double* pBC, double* pABC,
                          ErrorCode* errorOut) {
  ErrorCode status = PrepareTable(table, x, levelsA, levelsB, levelsC);
  if (status == kOk) {
    status = quern::ANOVA3Way(Data(x), Data(levelsA), Data(levelsB), Data(levelsC), Length(x), *r, *a, *b, *c,
                              Data(table), pA, pB, pC, pAB, pAC, pBC, pABC);
  }
  return Report(status, errorOut, table, pA, pB, pC, pAB, pAC, pBC, pABC);
}

HostStatus Contingency_head(IntMatrix counts, double* chiSquare, double* p, ErrorCode* errorOut) {
  return Report(quern::Contingency(Rows(counts), Cols(counts), Data(counts), chiSquare, p), errorOut, chiSquare, p);
}
