/*
 * Times iterative fits of an exponential and a Gaussian against GSL's nonlinear least squares. One
 * model function makes the noisy data and also gives the peer its residuals and derivatives. Each
 * benchmark hands the true coefficients, a guess and the library's call to CompareWithGsl, which
 * runs both sides on the same data.
 */
#include <gsl/gsl_multifit_nlinear.h>

#include <cmath>

#include "bench/support/compare.h"
#include "quern/fitting.h"

namespace quern::test {
namespace {

constexpr int32_t kPoints = 10'000;

// The value of a model, and its derivatives.
using Model = double (*)(double x, const double* c, double* row);

double Exponential(double x, const double* c, double* row) {
  row[0] = std::exp(c[1] * x);
  // This reuses the exponential in row[0], which therefore has to be set first.
  row[1] = c[0] * x * row[0];
  return c[0] * row[0];
}

double Gaussian(double x, const double* c, double* row) {
  const double z = (x - c[1]) / c[2];
  row[0] = std::exp(-z * z / 2);
  row[1] = c[0] * row[0] * z / c[2];
  // The derivative by the width is the one by the centre times z, so row[1] comes first. The width
  // c[2] must not be zero.
  row[2] = row[1] * z;
  return c[0] * row[0];
}

// Both sides start from the same guess. The peer's workspace is made once, and it stops at about the same accuracy.
template <Model kModel, class Ours>
void CompareWithGsl(benchmark::State& state, const Vector<>& truth, const Vector<>& guess, Ours ours) {
  // GSL keeps only a pointer to this, so it has to outlive the last run.
  struct Data {
    Vector<> x = Vector<>(kPoints), y = Vector<>(kPoints);
  } data;
  Random random;
  for (int32_t i = 0; i < kPoints; ++i) {
    double row[3];
    // The abscissas run from 0 to 9.999 in steps of 0.001.
    data.x[i] = 10.0 * i / kPoints;
    data.y[i] = kModel(data.x[i], truth.data(), row) + 0.02 * random.Normal();
  }

  gsl_multifit_nlinear_fdf problem{};
  problem.n = kPoints;
  problem.p = truth.size();
  problem.params = &data;
  // GSL takes plain function pointers, so these lambdas can't capture: the data comes through
  // params and the model is a template argument.
  problem.f = [](const gsl_vector* c, void* params, gsl_vector* residuals) {
    const double *x = static_cast<Data*>(params)->x.data(), *y = static_cast<Data*>(params)->y.data();
    double row[3];
    for (int32_t i = 0; i < kPoints; ++i) residuals->data[i] = kModel(x[i], c->data, row) - y[i];
    return 0;
  };
  problem.df = [](const gsl_vector* c, void* params, gsl_matrix* jacobian) {
    const double* x = static_cast<Data*>(params)->x.data();
    // The model writes its derivatives straight into the matrix. Rows lie tda elements apart,
    // which may be more than the number of coefficients.
    for (int32_t i = 0; i < kPoints; ++i) kModel(x[i], c->data, jacobian->data + i * jacobian->tda);
    return 0;
  };
  const gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
  auto* workspace = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, problem.n, problem.p);
  const gsl_vector_const_view start = gsl_vector_const_view_array(guess.data(), problem.p);

  Compare(
      state, "gsl_multifit_nlinear", [&] { ours(data.y, data.x, guess); },
      [&] {
        int reason;
        // Starting over from the guess makes each run repeat the whole fit, instead of resuming at
        // the solution of the last one.
        gsl_multifit_nlinear_init(&start.vector, &problem, workspace);
        gsl_multifit_nlinear_driver(100, 1e-4, 1e-4, 0, nullptr, nullptr, &reason, workspace);
      });
  gsl_multifit_nlinear_free(workspace);
}

void ExponentialFit(benchmark::State& state) {
  const Vector<> none;
  CompareWithGsl<Exponential>(state, {3, -0.4}, {2, -0.3}, [&](RealVector y, RealVector x, RealVector guess) {
    double a, b;
    int32_t limit = 100;
    ExpFitCoef80_head(y, x, none, kExpFitIterated, guess, &a, &b, &limit, 0, 0);
  });
}
BENCHMARK(ExponentialFit);

void GaussianFit(benchmark::State& state) {
  const Vector<> none;
  CompareWithGsl<Gaussian>(state, {3, 4.4, 1.3}, {2, 4, 1}, [&](RealVector y, RealVector x, RealVector guess) {
    double amplitude, centre, width;
    int32_t limit = 100;
    GaussianPeakFitCoef_head(y, x, none, guess, &amplitude, &centre, &width, &limit, 0, 0);
  });
}
BENCHMARK(GaussianFit);

}  // namespace
}  // namespace quern::test
