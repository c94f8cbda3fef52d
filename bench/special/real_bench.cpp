/*
 * Times special functions of real arguments against their GSL counterparts. Each benchmark wraps
 * the two functions in lambdas of one common shape and hands them to a shared sweep over random
 * triples. The lambdas scale the numbers to the range of interest and reconcile differences in
 * argument order and convention. A reported time covers 1000 evaluations, so microseconds in the
 * table read as nanoseconds a value.
 */
#include <gsl/gsl_sf.h>

#include "bench/support/compare.h"
#include "quern/special.h"

namespace quern::test {
namespace {

// Times 1000 values of a function of three numbers, each drawn evenly from (0, 1). Ours takes its output first.
template <class Ours, class Peer>
void PerThousand(benchmark::State& state, const char* peer_name, Ours ours, Peer peer) {
  Vector<> u = Random().Values(3000);
  // Maps [-1, 1] to [0.001, 0.999], which keeps the arguments off both ends, where some of these
  // functions have poles.
  for (double& value : u) value = 0.5 + 0.499 * value;
  double out;
  const auto sweep = [&](auto function) {
    for (const double* p = u.begin(); p < u.end(); p += 3) function(p[0], p[1], p[2]);
    // Makes the last result count as used; the earlier ones are simply overwritten.
    benchmark::DoNotOptimize(out);
  };
  Compare(
      state, peer_name, [&] { sweep([&](double a, double b, double c) { ours(&out, a, b, c); }); },
      [&] { sweep([&](double a, double b, double c) { out = peer(a, b, c); }); });
}

// The same for a function of one number, up to `top`.
template <class Ours>
void Unary(benchmark::State& state, const char* peer_name, double top, Ours ours, double (*peer)(double)) {
  // Uses the first number of each triple and ignores the other two, so it still evaluates 1000
  // values.
  PerThousand(
      state, peer_name, [=](double* out, double u, double, double) { ours(out, top * u); },
      [=](double u, double, double) { return peer(top * u); });
}

void Gamma(benchmark::State& state) {
  Unary(
      state, "gsl_sf_gamma", state.range(0), [](double* out, double x) { TS_Gamma_85(out, kSpecialComplete, x, 0); },
      gsl_sf_gamma);
}
// Gamma overflows a double a little above 171, so 170 keeps every result finite.
BENCHMARK(Gamma)->Arg(10)->Arg(170);

// TS_LnGamma already takes its output first and then one number, so it needs no lambda; the same
// goes for TS_Erf below.
void LnGamma(benchmark::State& state) { Unary(state, "gsl_sf_lngamma", state.range(0), TS_LnGamma, gsl_sf_lngamma); }
BENCHMARK(LnGamma)->Arg(30)->Arg(1000);

void Erf(benchmark::State& state) { Unary(state, "gsl_sf_erf", 5, TS_Erf, gsl_sf_erf); }
BENCHMARK(Erf);

void BesselJ0(benchmark::State& state) {
  Unary(
      state, "gsl_sf_bessel_J0", state.range(0), [](double* out, double x) { TS_BesselJr(out, 0, x); },
      gsl_sf_bessel_J0);
}
BENCHMARK(BesselJ0)->Arg(5)->Arg(100);

void BesselK0(benchmark::State& state) {
  Unary(
      state, "gsl_sf_bessel_K0", state.range(0), [](double* out, double x) { TS_BesselKn(0, out, x); },
      gsl_sf_bessel_K0);
}
BENCHMARK(BesselK0)->Arg(2)->Arg(50);

// Both a and x spread up to 50, so the sweep covers x below a as well as above it, where different
// expansions converge well.
void IncompleteGamma(benchmark::State& state) {
  PerThousand(
      state, "gsl_sf_gamma_inc_P", [](double* out, double a, double x, double) { TS_Gamma(out, 50 * a, 50 * x); },
      [](double a, double x, double) { return gsl_sf_gamma_inc_P(50 * a, 50 * x); });
}
BENCHMARK(IncompleteGamma);

void IncompleteBeta(benchmark::State& state) {
  PerThousand(
      state, "gsl_sf_beta_inc", [](double* out, double a, double b, double x) { TS_Beta(out, 50 * a, 50 * b, x); },
      [](double a, double b, double x) { return gsl_sf_beta_inc(50 * a, 50 * b, x); });
}
BENCHMARK(IncompleteBeta);

// The peer takes the modulus k in place of m = k².
template <auto ours, auto peer>
void CompleteElliptic(benchmark::State& state) {
  // The sweep draws k and squares it for ours: k = 0.5 becomes m = 0.25. As k stays at or below
  // 0.999, the pole of K at k = 1 is not reached.
  PerThousand(
      state, "gsl_sf_ellint", [](double* out, double k, double, double) { ours(out, kSpecialComplete, k * k, 0); },
      [](double k, double, double) { return peer(k, GSL_PREC_DOUBLE); });
}
// The explicit name replaces the template's own text in the printed row.
BENCHMARK(CompleteElliptic<TS_Elliptic1_85, gsl_sf_ellint_Kcomp>)->Name("EllipticK");
BENCHMARK(CompleteElliptic<TS_Elliptic2_85, gsl_sf_ellint_Ecomp>)->Name("EllipticE");

template <auto ours, auto peer>
void IncompleteElliptic(benchmark::State& state) {
  // The angle stays below 1.5, short of π/2. Ours takes m before the angle, the peer takes the
  // angle before k.
  PerThousand(
      state, "gsl_sf_ellint", [](double* out, double k, double phi, double) { ours(out, k * k, 1.5 * phi); },
      [](double k, double phi, double) { return peer(1.5 * phi, k, GSL_PREC_DOUBLE); });
}
BENCHMARK(IncompleteElliptic<TS_Elliptic1, gsl_sf_ellint_F>)->Name("IncompleteEllipticF");
BENCHMARK(IncompleteElliptic<TS_Elliptic2, gsl_sf_ellint_E>)->Name("IncompleteEllipticE");

}  // namespace
}  // namespace quern::test
