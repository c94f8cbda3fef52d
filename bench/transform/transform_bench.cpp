/*
 * Times the transform entry points in two ways. The one-dimensional Fourier entries run against
 * the library's own engine with a ready plan, which shows the overhead of the entry. The
 * two-dimensional and cosine transforms run against FFTW with a measured plan. Plan slots start as
 * null and live outside the timed lambda, so the first, discarded call of each side bears the cost
 * of setting up.
 */
#include <fftw3.h>

#include "bench/support/compare.h"
#include "quern/transform.h"
#include "transform/fourier.h"

namespace quern::test {
namespace {

constexpr int32_t kSide = 512;

// What an entry point adds to the engine, once its slot is reserved.
template <class T, class Out>
void CompareWithEngine(benchmark::State& state, auto transform) {
  const auto n = static_cast<int32_t>(state.range(0));
  // The engine writes through a bare pointer, so its spectrum needs its full size beforehand; the
  // entry point is handed the empty array itself.
  const Vector<T> x = Random().Values<T>(n), spectrum(n);
  const Vector<Out> out;
  const PlanReference plan(n);
  // Must outlast the lambda's calls: a slot declared inside would be null again each time, and
  // every call would pay for the set-up.
  PlanCell* slot = nullptr;
  Compare(
      state, "the engine", [&] { transform(x, out, &slot); }, [&] { Dft(plan, x.data(), spectrum.data()); });
}

void ComplexEntry(benchmark::State& state) { CompareWithEngine<Complex, Complex>(state, CxQXFFTH); }
BENCHMARK(ComplexEntry)->Arg(256)->Arg(4096)->Arg(65536);

void HalfComplexEntry(benchmark::State& state) { CompareWithEngine<double, double>(state, ReQXFFTHCH); }
BENCHMARK(HalfComplexEntry)->Arg(256)->Arg(4096)->Arg(65536);

// This one writes the whole spectrum, which its engine call spreads out of the half-complex one.
void RealEntry(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const Vector<> x = Random().Values(n);
  const Vector<Complex> out, spectrum(n);
  const PlanReference plan(n);
  PlanCell* slot = nullptr;
  Compare(
      state, "the engine", [&] { ReQXFFTH(x, out, &slot); },
      [&] {
        // The output stride of 2 puts the n half-complex values in the real parts of the n complex
        // elements. The next call then expands them within the same memory, so the order of the
        // two is fixed.
        r2hc_fft(plan, x.data(), Parts(spectrum.data()), 1, 2, n);
        hc_to_complex(Parts(spectrum.data()), n, 0);
      });
}
BENCHMARK(RealEntry)->Arg(256)->Arg(4096)->Arg(65536);

// The plan is made for arrays of FFTW's own, which it wants aligned.
template <class T, int Rank>
void CompareWithFftw(benchmark::State& state, const Array<T, Rank>& x, auto make_plan, auto ours) {
  // Two doubles for each element are enough for every caller: the real 2-D transform writes 512 *
  // 257 complex values, which is less than 512 * 512.
  double* in = fftw_alloc_real(2 * x.size());
  double* out = fftw_alloc_real(2 * x.size());
  fftw_plan plan = make_plan(in, out);
  // Has to follow the planning, because FFTW_MEASURE overwrites both arrays while it tries out
  // algorithms.
  std::copy_n(Parts(x.data()), kParts<T> * x.size(), in);
  // The plans work out of place and keep their input, so every execution transforms the same data.
  Compare(state, "FFTW, measured plan", ours, [&] { fftw_execute(plan); });
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}

// Valid because fftw_complex is an array of two doubles, the real part first.
fftw_complex* AsComplex(double* parts) { return reinterpret_cast<fftw_complex*>(parts); }

void ComplexFft2D(benchmark::State& state) {
  const Matrix<Complex> x = Random().Values<Complex>(kSide, kSide), spectrum;
  // One slot for each dimension, both null at first.
  PlanCell* slots[2] = {};
  CompareWithFftw(
      state, x,
      [](double* in, double* out) {
        return fftw_plan_dft_2d(kSide, kSide, AsComplex(in), AsComplex(out), FFTW_FORWARD, FFTW_MEASURE);
      },
      [&] { CxFFT2D_H(x, 0, 0, kSide, kSide, 0, spectrum, &slots[0], &slots[1]); });
}
BENCHMARK(ComplexFft2D);

void RealFft2D(benchmark::State& state) {
  const Matrix<> x = Random().Values(kSide, kSide);
  const Matrix<Complex> spectrum;
  PlanCell* slots[2] = {};
  CompareWithFftw(
      state, x,
      [](double* in, double* out) { return fftw_plan_dft_r2c_2d(kSide, kSide, in, AsComplex(out), FFTW_MEASURE); },
      [&] { ReFFT2D_H(x, 0, 0, kSide, kSide, 0, spectrum, &slots[0], &slots[1]); });
}
BENCHMARK(RealFft2D);

void Dct(benchmark::State& state) {
  constexpr int32_t kLength = 4096;
  const Vector<> x = Random().Values(kLength), y;
  PlanCell* slot = nullptr;
  // FFTW_REDFT10 is the DCT-II, which FFTW leaves unscaled.
  CompareWithFftw(
      state, x, [](double* in, double* out) { return fftw_plan_r2r_1d(kLength, in, out, FFTW_REDFT10, FFTW_MEASURE); },
      [&] { DCT_1DH(x, y, 0, &slot); });
}
BENCHMARK(Dct);

void Dct2D(benchmark::State& state) {
  const Matrix<> x = Random().Values(kSide, kSide), y;
  PlanCell* slots[2] = {};
  CompareWithFftw(
      state, x,
      [](double* in, double* out) {
        return fftw_plan_r2r_2d(kSide, kSide, in, out, FFTW_REDFT10, FFTW_REDFT10, FFTW_MEASURE);
      },
      [&] { DCT_2DH(x, y, 0, 0, &slots[0], &slots[1]); });
}
BENCHMARK(Dct2D);

}  // namespace
}  // namespace quern::test
