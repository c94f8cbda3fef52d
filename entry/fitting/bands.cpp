/*
 * Computes confidence and prediction bands around fitted curves: linear, exponential, power,
 * Gauss, logarithm and polynomial. An exported function gathers its results in an Outputs, and
 * Confidence or Prediction checks the number of points for the named curves. SizeAndRun then
 * checks the lengths, sizes the arrays and calls the core; the polynomial goes to it directly,
 * with the length of its coefficient array as the count. Whatever fails on the way, the Outputs is
 * emptied as a whole before the code is returned.
 */
#include "fitting/bands.h"

#include <array>

#include "entry/fitting/fit_entry.h"

namespace {

// Held as y, x, weights, the order of the exported functions, while the cores take x before y.
// SizeAndRun makes the swap.
struct Observations {
  RealVector y, x, weights;
};

// A prediction has no arrays for the coefficients, and only the polynomial has one for their half-widths.
struct Outputs {
  // One value for each data point.
  RealVector upper, lower;
  // One value for each coefficient: the upper limits, the lower limits and, for the polynomial,
  // the half-widths. Entries not named in the braces stay null and are skipped when sizing and
  // emptying.
  std::array<RealVector, 3> per_coefficient = {};
  // The half-widths of a named curve, one scalar for each coefficient. They are listed here for
  // the sake of Empty; the cores get the same pointers among their scalars.
  std::array<double*, 3> half_widths = {};
};

// Lets EmptyOnError take a whole Outputs. The calls inside need the leading :: because this
// function's own name hides the overloads for single outputs.
void Empty(const Outputs& out) {
  ::Empty(out.upper);
  ::Empty(out.lower);
  for (RealVector array : out.per_coefficient) {
    if (array) ::Empty(array);
  }
  for (double* half_width : out.half_widths) {
    if (half_width) *half_width = 0;
  }
}

// Calls core(x, y, w, n) once the outputs have their sizes.
template <class Core>
ErrorCode SizeAndRun(const Observations& in, int32_t m, const Outputs& out, Core core) {
  // The length of y sets the number of points that x and any weights have to match.
  const int32_t n = Length(in.y);
  if (Length(in.x) != n || !WeightsSuit(in.weights, n)) return kErrLengthMismatch;
  // Reached by a polynomial with no coefficients; the named curves pass a fixed 2 or 3.
  if (m < 1) return kErrEmptyInput;
  if (Resize(out.upper, n) != kOk || Resize(out.lower, n) != kOk) return kErrOutOfMemory;
  // With 10 points and 4 coefficients, upper and lower get 10 values and each array here gets 4.
  for (RealVector array : out.per_coefficient) {
    if (array && Resize(array, m) != kOk) return kErrOutOfMemory;
  }
  return core(Data(in.x), Data(in.y), DataOrNull(in.weights), n);
}

// core(x, y, w, n, the output arrays..., scalars...) is the band of a named curve of m coefficients.
template <class Core, class... Scalars>
ErrorCode Confidence(Core core, int32_t m, const Observations& in, const Outputs& out, Scalars... scalars) {
  // Checked before any output is resized, since the number of points has to suit the m
  // coefficients.
  QUERN_TRY(quern::CheckBandCount(Length(in.y), m));
  // The Data calls stand inside the lambda so that they run after the resizing; pointers taken
  // earlier could belong to the old storage. The scalars follow the arrays in the core's own
  // order: first the half-width pointers, then the coefficients and the level.
  return SizeAndRun(in, m, out, [&](auto... points) {
    return core(points..., Data(out.upper), Data(out.lower), Data(out.per_coefficient[0]), Data(out.per_coefficient[1]),
                scalars...);
  });
}

// As Confidence, but the core gets no arrays for the coefficients, only the two bands and the
// scalars.
template <class Core, class... Scalars>
ErrorCode Prediction(Core core, int32_t m, const Observations& in, const Outputs& out, Scalars... scalars) {
  QUERN_TRY(quern::CheckBandCount(Length(in.y), m));
  return SizeAndRun(in, m, out,
                    [&](auto... points) { return core(points..., Data(out.upper), Data(out.lower), scalars...); });
}

}  // namespace

// The two half-width pointers go in twice: in `out`, to be zeroed on an error, and as scalars, to
// be filled by the core. The other named curves follow the same pattern.
ErrorCode ConfBndLinear_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                             RealVector upperCoef, RealVector lowerCoef, double* deltaSlope, double* deltaIntercept,
                             double slope, double intercept, double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef}, {deltaSlope, deltaIntercept}};
  const ErrorCode status =
      Confidence(quern::ConfBndLinear, 2, {y, x, weights}, out, deltaSlope, deltaIntercept, slope, intercept, level);
  return EmptyOnError(status, out);
}

ErrorCode ConfBndExp_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                          RealVector upperCoef, RealVector lowerCoef, double* deltaA, double* deltaB, double a,
                          double b, double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef}, {deltaA, deltaB}};
  const ErrorCode status = Confidence(quern::ConfBndExp, 2, {y, x, weights}, out, deltaA, deltaB, a, b, level);
  return EmptyOnError(status, out);
}

ErrorCode ConfBndPower_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                            RealVector upperCoef, RealVector lowerCoef, double* deltaA, double* deltaB, double a,
                            double b, double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef}, {deltaA, deltaB}};
  const ErrorCode status = Confidence(quern::ConfBndPower, 2, {y, x, weights}, out, deltaA, deltaB, a, b, level);
  return EmptyOnError(status, out);
}

// Three coefficients here, so the coefficient arrays get 3 values and a third half-width joins the
// list.
ErrorCode ConfBndGauss_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                            RealVector upperCoef, RealVector lowerCoef, double* deltaAmplitude, double* deltaCentre,
                            double* deltaWidth, double amplitude, double centre, double width, double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef}, {deltaAmplitude, deltaCentre, deltaWidth}};
  const ErrorCode status = Confidence(quern::ConfBndGauss, 3, {y, x, weights}, out, deltaAmplitude, deltaCentre,
                                      deltaWidth, amplitude, centre, width, level);
  return EmptyOnError(status, out);
}

// The base is given, not fitted, so the count stays at 2. It is tested first, and a base of 0 or
// less still empties the outputs on the way out.
ErrorCode ConfBndLog_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                          RealVector upperCoef, RealVector lowerCoef, double* deltaA, double* deltaB, double base,
                          double a, double b, double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef}, {deltaA, deltaB}};
  const ErrorCode status =
      base <= 0 ? kErrNotPositive
                : Confidence(quern::ConfBndLog, 2, {y, x, weights}, out, deltaA, deltaB, base, a, b, level);
  return EmptyOnError(status, out);
}

// The degree is open, so the half-widths come as an array, the third one in `out`, and are sized
// and emptied with the other two. The lambda reads their addresses only when SizeAndRun calls it,
// after the resizing.
ErrorCode ConfBndPoly_head(RealVector y, RealVector x, RealVector weights, RealVector coef, RealVector upper,
                           RealVector lower, RealVector upperCoef, RealVector lowerCoef, RealVector deltas,
                           double level) {
  const Outputs out{upper, lower, {upperCoef, lowerCoef, deltas}};
  const auto core = [&](auto... points) {
    return quern::ConfBndPoly(points..., Data(coef), Length(coef), Data(upper), Data(lower), Data(upperCoef),
                              Data(lowerCoef), Data(deltas), level);
  };
  return EmptyOnError(SizeAndRun({y, x, weights}, Length(coef), out, core), out);
}

ErrorCode PredBndLinear_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                             double slope, double intercept, double level) {
  const Outputs out{upper, lower};
  const ErrorCode status = Prediction(quern::PredBndLinear, 2, {y, x, weights}, out, slope, intercept, level);
  return EmptyOnError(status, out);
}

ErrorCode PredBndExp_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower, double a,
                          double b, double level) {
  const Outputs out{upper, lower};
  const ErrorCode status = Prediction(quern::PredBndExp, 2, {y, x, weights}, out, a, b, level);
  return EmptyOnError(status, out);
}

ErrorCode PredBndPower_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                            double a, double b, double level) {
  const Outputs out{upper, lower};
  const ErrorCode status = Prediction(quern::PredBndPower, 2, {y, x, weights}, out, a, b, level);
  return EmptyOnError(status, out);
}

ErrorCode PredBndGauss_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                            double amplitude, double centre, double width, double level) {
  const Outputs out{upper, lower};
  const ErrorCode status = Prediction(quern::PredBndGauss, 3, {y, x, weights}, out, amplitude, centre, width, level);
  return EmptyOnError(status, out);
}

// The base is tested before the points, so a base that is not positive decides the code even if
// the lengths are wrong too.
ErrorCode PredBndLog_head(RealVector y, RealVector x, RealVector weights, RealVector upper, RealVector lower,
                          double base, double a, double b, double level) {
  const Outputs out{upper, lower};
  const ErrorCode status =
      base <= 0 ? kErrNotPositive : Prediction(quern::PredBndLog, 2, {y, x, weights}, out, base, a, b, level);
  return EmptyOnError(status, out);
}

// The length of `coef` serves twice: SizeAndRun refuses 0, and the core gets it as the number of
// coefficients.
ErrorCode PredBndPoly_head(RealVector y, RealVector x, RealVector weights, RealVector coef, RealVector upper,
                           RealVector lower, double level) {
  const Outputs out{upper, lower};
  const auto core = [&](auto... points) {
    return quern::PredBndPoly(points..., Data(coef), Length(coef), Data(upper), Data(lower), level);
  };
  return EmptyOnError(SizeAndRun({y, x, weights}, Length(coef), out, core), out);
}
