// Sampled curves, and the fits of the named curves under one signature.

#pragma once

#include <vector>

#include "quern/fitting.h"
#include "support/random.h"
#include "support/test.h"

namespace quern::test {

inline Vector<> None() { return {}; }

// first, first + 1, …
inline Vector<> Steps(int32_t n, double first = 0) {
  return Tabulate(n, [first](int32_t i) { return first + i; });
}

template <class F>
Vector<> Map(Vector<> x, F f) {
  for (double& value : x) value = f(value);
  return x;
}

// Adds size·sin(i²), a noise that any other program can reproduce.
inline Vector<> Noisy(Vector<> y, double size) {
  for (int32_t i = 0; i < y.size(); ++i) y[i] += size * std::sin(i * i);
  return y;
}

inline Matrix<> Powers(const Vector<>& x, int32_t count) {
  Matrix<> h(x.size(), count);
  for (int32_t i = 0; i < x.size(); ++i) {
    for (int32_t k = 0; k < count; ++k) h(i, k) = k == 0 ? 1 : x[i] * h(i, k - 1);
  }
  return h;
}

inline testing::AssertionResult AllClose(const Vector<>& actual, const Vector<>& expected, double tolerance) {
  if (actual.size() != expected.size()) return testing::AssertionFailure() << actual << " for " << expected;
  for (int32_t i = 0; i < actual.size(); ++i) {
    if (auto result = Close(actual[i], expected[i], tolerance); !result) return result << " at " << i;
  }
  return testing::AssertionSuccess();
}

enum Shape { kLine, kExponential, kPower, kGaussian, kLogarithm };

// A fourth coefficient of the Gaussian, or a third of the exponential or the power law, is an offset.
inline Vector<> Sample(Shape shape, const Vector<>& c, const Vector<>& at) {
  const double offset = c.size() > (shape == kGaussian ? 3 : 2) ? c[c.size() - 1] : 0;
  return Map(at, [&](double x) {
    switch (shape) {
      case kLine: return c[0] * x + c[1];
      case kExponential: return c[0] * std::exp(c[1] * x) + offset;
      case kPower: return c[0] * std::pow(x, c[1]) + offset;
      case kGaussian: return c[0] * std::exp(-std::pow((x - c[1]) / c[2], 2) / 2) + offset;
      default: return c[0] * std::log10(c[1] * x);
    }
  });
}

inline double MeanPower(const Vector<>& y, const Vector<>& fitted, const Vector<>& w, double power) {
  double sum = 0;
  for (int32_t i = 0; i < y.size(); ++i)
    sum += std::abs(w.size() ? w[i] : 1) * std::pow(std::abs(y[i] - fitted[i]), power);
  return sum / y.size();
}

// The arguments of a fit, and after it the results.
struct Call {
  Vector<> y, x;
  Vector<> w = {}, guess = {};
  int32_t iterations = 100;
  double tolerance = 0;
  double floor = 0;  // Of the measure, at or below which an iteration ends.
  int32_t coefficients_only = 0;
  int32_t exp_method = kExpFitIterated;
  double base = 10;
  ErrorCode status = kOk;
  Vector<> coef = {};
  double measure = -1;
};

inline Call LeastSquares(Shape shape, Call c) {
  c.coef = Vector<>(shape == kGaussian ? 3 : 2);
  double *const p = c.coef.data(), *const mse = &c.measure;
  int32_t* const k = &c.iterations;
  const double tol = c.tolerance;
  c.status = shape == kLine ? LinFit_head(c.y, c.x, c.w, p, p + 1, mse)
             : shape == kExponential
                 ? ExpFit80_head(c.y, c.x, c.w, c.guess, c.exp_method, p, p + 1, mse, k, tol, c.floor)
             : shape == kPower    ? PowerFit_head(c.y, c.x, c.w, c.guess, p, p + 1, mse, k, tol, c.floor)
             : shape == kGaussian ? GaussianPeakFit_head(c.y, c.x, c.w, c.guess, p, p + 1, p + 2, mse, k, tol, c.floor)
                                  : LogFit_head(c.y, c.x, c.w, p, p + 1, mse, c.base);
  return c;
}

inline Call Bisquare(Shape shape, Call c) {
  c.coef = Vector<>(shape == kGaussian ? 3 : 2);
  double *const p = c.coef.data(), *const mse = &c.measure;
  int32_t *const k = &c.iterations, only = c.coefficients_only;
  const double tol = c.tolerance;
  c.status = shape == kLine ? BiLinearFit_head(c.y, c.x, c.w, p, p + 1, mse, k, only, tol)
             : shape == kExponential
                 ? BiExpFit_head(c.y, c.x, c.w, c.guess, c.exp_method, p, p + 1, mse, k, only, tol, c.floor)
             : shape == kPower    ? BiPowerFit_head(c.y, c.x, c.w, c.guess, p, p + 1, mse, k, only, tol, c.floor)
             : shape == kGaussian ? BiGaussFit_head(c.y, c.x, c.w, c.guess, p, p + 1, p + 2, mse, k, only, tol, c.floor)
                                  : BiLogFit_head(c.y, c.x, c.w, p, p + 1, mse, k, only, c.base, tol);
  return c;
}

inline Call LeastAbsolute(Shape shape, Call c) {
  c.coef = Vector<>(shape == kGaussian ? 3 : 2);
  double *const p = c.coef.data(), *const mar = &c.measure;
  int32_t *const k = &c.iterations, only = c.coefficients_only;
  const double tol = c.tolerance;
  c.status = shape == kLine ? LARLinearFit_head(c.y, c.x, c.w, p, p + 1, mar, k, only, tol, c.floor)
             : shape == kExponential
                 ? LARExpFit_head(c.y, c.x, c.w, c.guess, c.exp_method, p, p + 1, mar, k, only, tol, c.floor)
             : shape == kPower ? LARPowerFit_head(c.y, c.x, c.w, c.guess, p, p + 1, mar, k, only, tol, c.floor)
             : shape == kGaussian
                 ? LARGaussFit_head(c.y, c.x, c.w, c.guess, p, p + 1, p + 2, mar, k, only, tol, c.floor)
                 : LARLogFit_head(c.y, c.x, c.w, p, p + 1, mar, k, only, c.base, tol, c.floor);
  return c;
}

// A curve with 1 % noise and 1 to 8 spikes that stand 1.5 to 4 times its peak beyond its offset, on the side of the
// peak: the points that least squares follow and robust fits must pass over. With an offset the coefficients are
// those of the bounded fits.
struct Spiked {
  Spiked(Shape curve, bool with_offset, int32_t trial, Random& random) : shape(curve) {
    const int32_t n = random.Integer(30, 60);
    const double sign = random.Uniform() < 0 ? -1 : 1, amplitude = sign * random.Uniform(0.5, 5);
    if (shape == kGaussian) {
      x = Tabulate(n, [n](int32_t i) { return 100.0 * i / (n - 1); });
      truth = {amplitude, random.Uniform(25, 75), random.Uniform(4, 15)};
    } else if (shape == kLogarithm) {
      x = Tabulate(n, [n](int32_t i) { return 1 + 19.0 * i / (n - 1); });
      truth = {amplitude, random.Uniform(0.5, 3)};
    } else {
      // A rise or a fall by a factor of e^0.5 to e^4.
      const double span = random.Uniform(2, 30), change = random.Uniform(0.5, 4) * (random.Uniform() < 0 ? -1 : 1);
      x = Tabulate(n, [&](int32_t i) { return (shape == kPower) + span * i / (n - 1); });
      truth = {amplitude, change / (shape == kPower ? std::log1p(span) : span)};
    }
    const double offset = with_offset ? random.Uniform(-3, 3) : 0;
    if (with_offset) {
      Vector<> extended(truth.size() + 1);
      std::copy(truth.begin(), truth.end(), extended.begin());
      extended[truth.size()] = offset;
      truth = extended;
    }
    clean = Sample(shape, truth, x);
    for (const double value : clean) peak = std::max(peak, std::abs(value - offset));
    y = clean;
    for (int32_t i = 0; i < n; ++i) y[i] += 0.01 * peak * std::sin(i * i);
    for (int32_t k = 0; k <= trial % 8; ++k) {
      const int32_t i = random.Integer(0, n - 1);
      const double side = shape == kGaussian ? sign : clean[i] >= offset ? 1 : -1;
      y[i] = offset + side * random.Uniform(1.5, 4) * peak;
      spikes.push_back(i);
    }
  }

  // Whether the curve of `coef` is within 5 % of the peak of the true one at every point but the spikes.
  bool Passes(const Call& fit) const {
    if (fit.status != kOk) return false;
    const Vector<> fitted = Sample(shape, fit.coef, x);
    for (int32_t i = 0; i < x.size(); ++i) {
      const bool spike = std::find(spikes.begin(), spikes.end(), i) != spikes.end();
      if (!spike && !(std::abs(fitted[i] - clean[i]) <= 0.05 * peak)) return false;
    }
    return true;
  }

  Shape shape;
  Vector<> x, truth, clean, y;
  std::vector<int32_t> spikes;
  double peak = 0;
};

// Twenty noisy, weighted points of each curve, with what SciPy finds for them.
struct Reference {
  Vector<> x() const { return Steps(20, 1); }
  Vector<> y() const { return Noisy(Sample(shape, truth, x()), 0.05); }
  Vector<> w() const {
    return Map(Steps(20), [](double i) { return (1 + std::fmod(i, 3)) * (i == 4 ? -1 : 1); });
  }
  Vector<> with_outliers() const {
    Vector<> spoilt = y();
    spoilt[6] += 1;
    spoilt[14] -= 0.8;
    return spoilt;
  }

  Shape shape;
  Vector<> truth, least_squares;
  Vector<> bisquare;      // With the outliers: the fixed point of the reweighting.
  double least_residual;  // With the outliers: by linear programming.
  Vector<> half_widths;   // At 95 %, as are the next two, which hold at the fifth point.
  double confidence, prediction;
};

inline std::vector<Reference> References() {
  return {
      {kLine,
       {0.2, 1},
       {0.200160702, 0.996165664},
       {0.1994197, 0.9985126},
       0.20723107,
       {0.00311166, 0.03731},
       0.0246729,
       0.0811176},
      {kExponential,
       {3, -0.15},
       {2.999793, -0.15046459},
       {3.022132, -0.1527632},
       0.20736286,
       {0.0799638, 0.00512593},
       0.0235734,
       0.0807348},
      {kPower,
       {0.5, 0.7},
       {0.497544658, 0.701660216},
       {0.4977993, 0.7004713},
       0.20700958,
       {0.0205227, 0.0156847},
       0.0258346,
       0.0814544},
      {kGaussian,
       {3, 9.4, 3.1},
       {3.00528364, 9.423911, 3.08991544},
       {3.011599, 9.401322, 3.070745},
       0.19936768,
       {0.0403921, 0.0479441, 0.0480274},
       0.0373094,
       0.085691},
      {kLogarithm,
       {2, 3},
       {2.00071407, 2.9891762},
       {1.986673, 3.03774},
       0.20665519,
       {0.0550729, 0.273866},
       0.0217892,
       0.0803103},
  };
}

}  // namespace quern::test
