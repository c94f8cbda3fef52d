// The fits on a design matrix.

#include "entry/fitting/fit_entry.h"
#include "fitting/linear.h"
#include "fitting/robust.h"

namespace {

// The results of one fit, in the order in which the exported functions fill the braces. y is not
// among them: the fitted values have an array of their own, and an error leaves the data alone.
struct Outputs {
  // To be called after SizeOutputs, which empties an unwanted matrix so that the core gets null
  // for it.
  double* Covariance() const { return DataOrNull(covariance); }

  int32_t want_covariance;
  RealVector coef;
  RealVector fitted;
  RealMatrix covariance;
  // The mean square error, or the residual for the least absolute fit.
  double* measure;
};

// Empties the results together, whether or not the covariance was asked for.
void Empty(const Outputs& out) {
  ::Empty(out.coef);
  ::Empty(out.fitted);
  ::Empty(out.covariance);
  ::Empty(out.measure);
}

// Rows are points and columns are coefficients: a 10 by 3 matrix gives 3 coefficients, 10 fitted
// values and a 3 by 3 covariance. The caller judges the weights, because the rule differs between
// the fits.
ErrorCode SizeOutputs(RealMatrix h, RealVector y, bool weights_suit, const Outputs& out) {
  if (Length(y) != Rows(h) || !weights_suit) return kErrLengthMismatch;
  if (Resize(out.coef, Cols(h)) != kOk || Resize(out.fitted, Rows(h)) != kOk) return kErrOutOfMemory;
  if (!out.want_covariance) {
    ::Empty(out.covariance);
    return kOk;
  }
  return Resize(out.covariance, Cols(h), Cols(h)) == kOk ? kOk : kErrOutOfMemory;
}

// Tells LeastSquares how to read the one array of values that it gets.
enum class Given { kWeights, kDeviations };

// Unlike the other two fits, it also takes an array longer than the number of rows: with 10 rows,
// 0, 10 or 12 values pass and 9 do not.
ErrorCode LeastSquares(RealMatrix h, RealVector y, RealVector values, Given given, int32_t method, const Outputs& out) {
  QUERN_TRY(SizeOutputs(h, y, Length(values) == 0 || Length(values) >= Rows(h), out));
  const double* w = DataOrNull(values);
  // Declared outside the branch because w may point into it until the core returns. Converting
  // into a copy keeps the caller's deviations as they are.
  quern::Scratch<double> converted;
  if (w && given == Given::kDeviations) {
    QUERN_TRY(converted.Resize(Length(values)));
    quern::WeightsFromDeviations(w, Length(values), converted);
    w = converted;
  }
  return quern::GenLSFit(Data(h), Rows(h), Cols(h), Data(y), w, Data(out.coef), Data(out.fitted), out.measure,
                         out.Covariance(), method);
}

// With return_weights the array is input and output at once: the core reads its starting weights
// from it and writes the final ones back.
ErrorCode Bisquare(RealMatrix h, RealVector y, RealVector weights, bool return_weights, int32_t method,
                   int32_t* iterations, double tolerance, const Outputs& out) {
  QUERN_TRY(SizeOutputs(h, y, WeightsSuit(weights, Rows(h)), out));
  // An empty array has no room for the result, so it is sized to the rows and filled with 1, which
  // weights the points equally. This has to come before the pointers are taken below. Without
  // return_weights, an empty array stays empty and the core gets null.
  if (return_weights && Length(weights) == 0) {
    if (Resize(weights, Rows(h)) != kOk) return kErrOutOfMemory;
    std::fill_n(Data(weights), Rows(h), 1.0);
  }
  return quern::GenBisquareFit(Data(h), Rows(h), Cols(h), Data(y), DataOrNull(weights), Data(out.coef),
                               Data(out.fitted), out.measure, out.Covariance(), method, iterations,
                               return_weights ? Data(weights) : nullptr, tolerance);
}

// `iterations` is read only here, so no count comes back to the caller, unlike in Bisquare.
ErrorCode LeastAbsolute(RealMatrix h, RealVector y, RealVector weights, int32_t method, const int32_t* iterations,
                        double tolerance, double min_residual, const Outputs& out) {
  QUERN_TRY(SizeOutputs(h, y, WeightsSuit(weights, Rows(h)), out));
  return quern::GenLARFit(Data(h), Rows(h), Cols(h), Data(y), DataOrNull(weights), Data(out.coef), Data(out.fitted),
                          out.measure, out.Covariance(), method, iterations, tolerance, min_residual);
}

}  // namespace

// Takes deviations, which are turned into weights before the fit; otherwise it is the same as
// GenLSFit80_head.
ErrorCode GenLSFit_head(RealMatrix h, RealVector y, RealVector deviations, int32_t method, int32_t wantCovariance,
                        RealVector coef, RealVector fitted, RealMatrix covariance, double* mse) {
  const Outputs out{wantCovariance, coef, fitted, covariance, mse};
  return EmptyOnError(LeastSquares(h, y, deviations, Given::kDeviations, method, out), out);
}

// Takes the values as weights and passes them to the core without a conversion or a copy.
ErrorCode GenLSFit80_head(RealMatrix h, RealVector y, RealVector weights, int32_t method, int32_t wantCovariance,
                          RealVector coef, RealVector fitted, RealMatrix covariance, double* mse) {
  const Outputs out{wantCovariance, coef, fitted, covariance, mse};
  return EmptyOnError(LeastSquares(h, y, weights, Given::kWeights, method, out), out);
}

// Uses the weights as input only, so they are not emptied on an error.
ErrorCode GenBisquareFit_head(RealMatrix h, RealVector y, RealVector weights, int32_t method, int32_t wantCovariance,
                              int32_t* iterations, RealVector coef, RealVector fitted, RealMatrix covariance,
                              double* mse, double tolerance) {
  const Outputs out{wantCovariance, coef, fitted, covariance, mse};
  return EmptyOnError(Bisquare(h, y, weights, false, method, iterations, tolerance, out), out);
}

ErrorCode GenBisquareFit_Weight_head(RealMatrix h, RealVector y, RealVector weights, int32_t method,
                                     int32_t wantCovariance, int32_t* iterations, RealVector coef, RealVector fitted,
                                     RealMatrix covariance, double* mse, double tolerance) {
  const Outputs out{wantCovariance, coef, fitted, covariance, mse};
  // The weights are a result here, so an error empties them too, even those that the caller filled
  // in.
  return EmptyOnError(Bisquare(h, y, weights, true, method, iterations, tolerance, out), out, weights);
}

// The residual takes the place of the mean square error as the measure, and is cleared with the
// other outputs on an error.
ErrorCode GenLARFit_head(RealMatrix h, RealVector y, RealVector weights, int32_t method, int32_t wantCovariance,
                         const int32_t* iterations, RealVector coef, RealVector fitted, RealMatrix covariance,
                         double* residual, double tolerance, double minResidual) {
  const Outputs out{wantCovariance, coef, fitted, covariance, residual};
  return EmptyOnError(LeastAbsolute(h, y, weights, method, iterations, tolerance, minResidual, out), out);
}
