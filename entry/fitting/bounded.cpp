/*
 * Fits lines and exponential, power, Gaussian and logarithmic curves with limits on their
 * coefficients. Each exported function wraps its core in a lambda and describes its limits in a
 * BoundArrays; RunBoundedFit does the rest. It lets RunFit check the points first, then checks and
 * completes the limits and calls the core. The fitted values take the place of y, so y is among
 * the outputs emptied on an error.
 */
#include "fitting/bounded.h"

#include "entry/fitting/fit_entry.h"

namespace {

// How an entry point answers bound arrays of odd lengths.
enum class Lengths { kMustAgree, kMayDiffer, kOnlyWarn };

// `size` is the number of coefficients, which is also the length that a guess is measured against.
// `lengths` picks the rule that CheckLengths applies.
struct BoundArrays {
  RealVector lower, upper;
  int32_t size;
  Lengths lengths;
};

// An empty array is never short. For size 3, lengths 3 and 4 are an error under kMustAgree, fine
// under kMayDiffer and a warning under kOnlyWarn. Lengths 2 and 3 are an error under the first two
// and a warning under the last. Lengths 0 and 3 pass the first two but still warn under kOnlyWarn,
// which compares empty arrays as well.
ErrorCode CheckLengths(const BoundArrays& bounds) {
  const int32_t lower = Count(bounds.lower), upper = Count(bounds.upper);
  const bool is_short = (lower > 0 && lower < bounds.size) || (upper > 0 && upper < bounds.size);
  if (bounds.lengths == Lengths::kOnlyWarn) return is_short || lower != upper ? kWarnGuessLength : kOk;
  const bool disagree = bounds.lengths == Lengths::kMustAgree && lower > 0 && upper > 0 && lower != upper;
  return is_short || disagree ? kErrInconsistentSizes : kOk;
}

// A value that the array lacks is no bound.
ErrorCode ReadBounds(RealVector array, int32_t size, double none, quern::CurveCoefficients& bounds) {
  bounds.fill(none);
  std::copy_n(Data(array), std::min(Count(array), size), bounds.begin());
  return std::any_of(bounds.begin(), bounds.end(), quern::qkIsNaN) ? kErrNaN : kOk;
}

// Calls core(FitArrays, upper, lower).
template <class Core>
ErrorCode RunBoundedFit(RealVector y, RealVector x, RealVector weights, RealVector guess, const BoundArrays& bounds,
                        Core core) {
  return RunFit(y, x, weights, {guess, bounds.size}, [&](const FitArrays& arrays) {
    const ErrorCode lengths = CheckLengths(bounds);
    // Lets a warning through and stops on an error; the warning is merged with the core's code at
    // the end.
    QUERN_TRY(lengths);
    quern::CurveCoefficients upper, lower;
    QUERN_TRY(ReadBounds(bounds.upper, bounds.size, quern::iDInf, upper));
    QUERN_TRY(ReadBounds(bounds.lower, bounds.size, -quern::iDInf, lower));
    // Upper goes before lower, the reverse of BoundArrays. Both are plain pointers, so the
    // compiler would not notice a swap. They point at locals and are good only during the call.
    return quern::MergeErrorCode(core(arrays, upper.data(), lower.data()), lengths);
  });
}

}  // namespace

// A line takes no start values, hence the null guess, which also means no warning about its
// length.
ErrorCode BoundLinearFit_head(RealVector y, RealVector x, RealVector weights, RealVector lower, RealVector upper,
                              double* slope, double* intercept, double* mse) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    return quern::BoundLinearFit(p.x, p.y, p.w, p.n, high, low, nullptr, slope, intercept, mse);
  };
  const BoundArrays bounds{lower, upper, 2, Lengths::kMustAgree};
  return EmptyOnError(RunBoundedFit(y, x, weights, nullptr, bounds, core), y, slope, intercept, mse);
}

// Odd lengths of the limits only warn here, and missing limits are taken as infinite. `iterations`
// is not among the outputs emptied on an error.
ErrorCode BoundLinearFitBi_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector lower,
                                RealVector upper, double* slope, double* intercept, double* mse, double tolerance) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    return quern::BoundLinearFitBi(p.x, p.y, p.w, p.n, high, low, nullptr, slope, intercept, mse, iterations,
                                   tolerance);
  };
  const BoundArrays bounds{lower, upper, 2, Lengths::kOnlyWarn};
  return EmptyOnError(RunBoundedFit(y, x, weights, nullptr, bounds, core), y, slope, intercept, mse);
}

// Follows the same lenient rule for lengths, and returns a residual in place of the mean square
// error.
ErrorCode BoundLinearFitLAR_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector lower,
                                 RealVector upper, double* slope, double* intercept, double* residual,
                                 double tolerance) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    return quern::BoundLinearFitLAR(p.x, p.y, p.w, p.n, high, low, nullptr, slope, intercept, residual, iterations,
                                    tolerance, 0);
  };
  const BoundArrays bounds{lower, upper, 2, Lengths::kOnlyWarn};
  return EmptyOnError(RunBoundedFit(y, x, weights, nullptr, bounds, core), y, slope, intercept, residual);
}

// Three coefficients, a, b and c, so the limits and the guess are held against a length of 3.
ErrorCode BoundExpFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector guess,
                           RealVector lower, RealVector upper, int32_t method, double* a, double* b, double* c,
                           double* residual, double tolerance) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    return quern::BoundExpFit(p.x, p.y, p.w, p.n, high, low, method, p.guess, iterations, nullptr, a, b, c, residual,
                              tolerance);
  };
  const BoundArrays bounds{lower, upper, 3, Lengths::kMustAgree};
  return EmptyOnError(RunBoundedFit(y, x, weights, guess, bounds, core), y, a, b, c, residual);
}

ErrorCode BoundPowerFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector guess,
                             RealVector lower, RealVector upper, int32_t method, double* a, double* b, double* c,
                             double* residual, double tolerance) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    return quern::BoundPowerFit(p.x, p.y, p.w, p.n, high, low, method, p.guess, iterations, nullptr, a, b, c, residual,
                                tolerance);
  };
  const BoundArrays bounds{lower, upper, 3, Lengths::kMustAgree};
  return EmptyOnError(RunBoundedFit(y, x, weights, guess, bounds, core), y, a, b, c, residual);
}

ErrorCode BoundGaussianFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector guess,
                                RealVector lower, RealVector upper, int32_t method, double* amplitude, double* centre,
                                double* width, double* offset, double* residual, double tolerance) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    // A first value that is NaN or infinite means no guess at all: {NaN, 1, 2, 0} is passed on as
    // null. RunFit has already made the pointer null if the array holds fewer than 4 values.
    const double* start = p.guess && std::isfinite(p.guess[0]) ? p.guess : nullptr;
    return quern::BoundGaussianFit(p.x, p.y, p.w, p.n, high, low, method, start, iterations, nullptr, amplitude, centre,
                                   width, offset, residual, tolerance);
  };
  // The offset counts as the fourth coefficient. The two arrays may differ in length as long as
  // neither, unless empty, is shorter than 4.
  const BoundArrays bounds{lower, upper, 4, Lengths::kMayDiffer};
  return EmptyOnError(RunBoundedFit(y, x, weights, guess, bounds, core), y, amplitude, centre, width, offset, residual);
}

ErrorCode BoundLogFit_head(RealVector y, RealVector x, RealVector weights, int32_t* iterations, RealVector guess,
                           RealVector lower, RealVector upper, int32_t method, double* a, double* b, double* residual,
                           double tolerance, double base) {
  const auto core = [&](const FitArrays& p, const double* high, const double* low) {
    // The core takes the base before the tolerance, the entry point the other way round. Both are
    // doubles, so a mix-up would compile.
    return quern::BoundLogFit(p.x, p.y, p.w, p.n, high, low, method, p.guess, iterations, nullptr, a, b, residual, base,
                              tolerance);
  };
  const BoundArrays bounds{lower, upper, 2, Lengths::kMustAgree};
  return EmptyOnError(RunBoundedFit(y, x, weights, guess, bounds, core), y, a, b, residual);
}
