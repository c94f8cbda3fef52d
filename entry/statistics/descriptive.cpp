/*
 * Computes averages, moments and modes of a vector by handing its data and length to the core.
 * Apart from ModeH, each function passes its result on with the status so that it can be cleared
 * on failure.
 */
#include "statistics/descriptive.h"

#include "entry/entry.h"
#include "quern/statistics.h"

HostStatus Mean_head(RealVector x, double* mean, ErrorCode* errorOut) {
  return Report(quern::Mean(Data(x), Length(x), mean), errorOut, mean);
}

HostStatus Median_head(RealVector x, double* median, ErrorCode* errorOut) {
  return Report(quern::Median(Data(x), Length(x), median), errorOut, median);
}

HostStatus Moment_head(RealVector x, const int32_t* order, double* moment, ErrorCode* errorOut) {
  return Report(quern::Moment(Data(x), Length(x), *order, moment), errorOut, moment);
}

HostStatus MSE_head(RealVector a, RealVector b, double* mse, ErrorCode* errorOut) {
  // Both lengths go to the core, as none of them is compared here.
  return Report(quern::MSE(Data(a), Length(a), Data(b), Length(b), mse), errorOut, mse);
}

HostStatus RMS_head(RealVector x, double* rms, ErrorCode* errorOut) {
  return Report(quern::RMS(Data(x), Length(x), rms), errorOut, rms);
}

ErrorCode CxRMS_head(ComplexVector x, double* rms) { return EmptyOnError(quern::CxRMS(Data(x), Length(x), rms), rms); }

ErrorCode ModeH(RealVector x, int32_t bins, RealVector modes) {
  // The number of modes is known only after the search, so they are gathered here before the
  // output is sized.
  quern::Scratch<double> found;
  int32_t count;
  const ErrorCode status = quern::Mode(Data(x), Length(x), bins, &found, &count);
  if (count == 0) {
    Empty(modes);
    return status;
  }
  // With modes found, the status returned is that of the copy; with none, it is the core's own.
  return Assign(modes, found.data(), count);
}
