/*
 * Evaluates the normal, t, chi-square and F distributions and their inverses, where p is the
 * result of the first group and the input of the second. Inputs come by pointer, and the core
 * takes the degrees of freedom first, then the output, then the argument.
 */
#include "statistics/distributions.h"

#include "entry/entry.h"
#include "quern/statistics.h"

// The only function here without an errorOut: the core's status is the return value.
ErrorCode NormDist_head(const double* x, double* p) { return quern::NormDist(p, *x); }

HostStatus TDist_head(const double* t, const int32_t* df, double* p, ErrorCode* errorOut) {
  return Report(quern::TDist(*df, p, *t), errorOut, p);
}

HostStatus ChiSquare_head(const double* x, const int32_t* df, double* p, ErrorCode* errorOut) {
  return Report(quern::ChiSquare(*df, p, *x), errorOut, p);
}

HostStatus FDist_head(const double* x, const int32_t* d1, const int32_t* d2, double* p, ErrorCode* errorOut) {
  return Report(quern::FDist(*d1, *d2, p, *x), errorOut, p);
}

HostStatus InvNdist_head(const double* p, double* x, ErrorCode* errorOut) {
  return Report(quern::InvNdist(x, *p), errorOut, x);
}

HostStatus InvTdist_head(const double* p, const int32_t* df, double* t, ErrorCode* errorOut) {
  return Report(quern::InvTdist(*df, t, *p), errorOut, t);
}

HostStatus InvChiSquare_head(const double* p, const int32_t* df, double* x, ErrorCode* errorOut) {
  return Report(quern::InvChiSquare(*df, x, *p), errorOut, x);
}

HostStatus InvFDist_head(const double* p, const int32_t* d1, const int32_t* d2, double* x, ErrorCode* errorOut) {
  return Report(quern::InvFDist(*d1, *d2, x, *p), errorOut, x);
}
