// Each runs at sizes a hundred times apart, against a peer whose time is linear: the ratio should stay the same.

#include <gsl/gsl_bspline.h>
#include <gsl/gsl_interp.h>

#include <cmath>

#include "bench/support/compare.h"
#include "quern/fitting.h"

namespace quern::test {
namespace {

struct Samples {
  explicit Samples(const benchmark::State& state) : n(static_cast<int32_t>(state.range(0))), x(n), y(n) {
    Random random;
    for (int32_t i = 0; i < n; ++i) {
      x[i] = i + random.Uniform(0, 0.5);
      y[i] = std::sin(x[i] / 50) + 0.1 * random.Normal();
    }
  }

  int32_t n;
  Vector<> x, y;
};

template <class Ours>
void CompareWithNaturalSpline(benchmark::State& state, const Samples& data, Ours ours) {
  gsl_interp* const spline = gsl_interp_alloc(gsl_interp_cspline, data.n);
  Compare(state, "gsl_interp_cspline", ours, [&] { gsl_interp_init(spline, data.x.data(), data.y.data(), data.n); });
  gsl_interp_free(spline);
}

void NaturalSpline(benchmark::State& state) {
  const Samples data(state);
  const Vector<> y2;
  const double natural = QUERN_NATURAL_END;
  ErrorCode status;
  CompareWithNaturalSpline(state, data, [&] { Spline_head(data.y, data.x, &natural, &natural, y2, &status); });
}
BENCHMARK(NaturalSpline)->Arg(1000)->Arg(100000);

void SmoothingSpline(benchmark::State& state) {
  const Samples data(state);
  const Vector<> y(data.n), none;
  double criterion;
  CompareWithNaturalSpline(state, data, [&] {
    std::copy(data.y.begin(), data.y.end(), y.begin());
    CubicSplineFit_head(y, data.x, none, none, &criterion, 0.1);
  });
}
BENCHMARK(SmoothingSpline)->Arg(1000)->Arg(100000);

// A cubic with a control point for every ten points. The peer only evaluates the four B-splines of one span at each.
void BSplineCurve(benchmark::State& state) {
  const Samples data(state);
  const Matrix<> points(data.n, 1), control;
  const Vector<> none;
  double mse;
  gsl_bspline_workspace* const basis = gsl_bspline_alloc(4, 2);
  gsl_bspline_knots_uniform(0, data.n, basis);
  gsl_vector* const values = gsl_vector_alloc(4);
  Compare(
      state, "gsl_bspline_eval",
      [&] {
        std::copy(data.y.begin(), data.y.end(), points.begin());
        BSplineFit_head(points, none, data.x, 3, data.n / 10, kParametersUniform, control, &mse);
      },
      [&] {
        for (const double t : data.x) gsl_bspline_eval(t, values, basis);
      });
  gsl_vector_free(values);
  gsl_bspline_free(basis);
}
BENCHMARK(BSplineCurve)->Arg(1000)->Arg(100000);

}  // namespace
}  // namespace quern::test
