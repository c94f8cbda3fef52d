/*
 * Times convolution, correlation, resampling and deconvolution. The yardstick is a loop of BLAS
 * dot products, FFTW, or the library itself on another path or with another filter. Inputs are
 * made before the timing starts, and the two sides of a row are compared by time alone, never by
 * their results. The direct real routines and the resampler share one dot product loop, which
 * treats plain filtering as a change of rate by 1/1.
 */
#include <fftw3.h>

#include "bench/support/compare.h"
#include "quern/signal.h"

// Declared by hand instead of through a CBLAS header, so the linked library must take 32-bit
// integers.
extern "C" double cblas_ddot(int32_t n, const double* x, int32_t incx, const double* y, int32_t incy);
extern "C" void cblas_zdotu_sub(int32_t n, const void* x, int32_t incx, const void* y, int32_t incy, void* dot);

namespace quern::test {
namespace {

constexpr int32_t kSamples = 100'000, kTaps = 128;

// Against the dot products of the outputs whose window is whole, for a change of rate by up/down.
void CompareWithDot(benchmark::State& state, const Vector<>& x, int32_t up, int32_t down, auto ours) {
  // Each of the up branches has kTaps / up taps, and count stops where a window would pass the end
  // of x. For 3/2 that is 42 taps and (100'000 - 42) * 3 / 2 = 149'937 outputs; the last window
  // starts at sample 99'957 and ends within x.
  const int32_t terms = kTaps / up, count = (kSamples - terms) * up / down;
  const Vector<> branches = Random().Values(kTaps), y(count);
  const double *samples = x.data(), *taps = branches.data();
  double* out = y.data();
  Compare(state, "cblas_ddot an output", ours, [&] {
    for (int32_t m = 0, sample = 0, branch = 0; m < count; ++m) {
      out[m] = cblas_ddot(terms, taps + branch * terms, 1, samples + sample, 1);
      // Steps the position by down/up samples in whole numbers. For 3/2 the pairs of branch and
      // sample run (0, 0), (2, 0), (1, 1), (0, 2): two samples are used up for every three
      // outputs.
      for (branch += down; branch >= up; branch -= up) ++sample;
    }
  });
}

// Serves any routine with the parameter order of Convolution and Rxy. At rate 1/1 the peer has a
// single branch of all 128 taps.
void CompareDirect(benchmark::State& state, auto combine) {
  const Vector<> x = Random().Values(kSamples), h = Random(2).Values(kTaps), y;
  const int32_t algorithm = kConvolutionDirect;
  ErrorCode error;
  CompareWithDot(state, x, 1, 1, [&] { combine(x, h, y, &algorithm, &error); });
}

void DirectConvolution(benchmark::State& state) { CompareDirect(state, ::Convolution); }
BENCHMARK(DirectConvolution);

void DirectCorrelation(benchmark::State& state) { CompareDirect(state, Rxy); }
BENCHMARK(DirectCorrelation);

void RationalResampling(benchmark::State& state) {
  const auto up = static_cast<int32_t>(state.range(0)), down = static_cast<int32_t>(state.range(1));
  const Vector<> x = Random().Values(kSamples), h = Random(2).Values(kTaps + 1), history, y;
  CompareWithDot(state, x, up, down, [&] {
    // Both are passed by address, so they are set to 0 for each call; history is declared outside
    // and stays from call to call.
    int32_t phase = 0, count = 0;
    RationalResample_H(x, up, down, 1, &phase, h, history, &count, y);
  });
}
BENCHMARK(RationalResampling)->Args({1, 1})->Args({3, 2})->Args({4, 1})->Args({1, 4})->Args({2, 7});

// Complex sequences of n and m values, against one cblas_zdotu_sub an output over the terms that exist, with the
// kernel reversed once beforehand. Correlation conjugates and reverses x instead, which costs the same.
void ComplexDirect(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0)), m = static_cast<int32_t>(state.range(1));
  const int32_t operation = static_cast<int32_t>(state.range(2));
  const Vector<Complex> x = Random().Values<Complex>(n), h = Random(2).Values<Complex>(m), y;
  const Vector<Complex> reversed = h, out(n + m - 1);
  std::reverse(reversed.begin(), reversed.end());
  Compare(
      state, "one cblas_zdotu_sub an output", [&] { CxConvolution(x, h, y, kConvolutionDirect, operation, 0); },
      [&] {
        for (int32_t k = 0; k < n + m - 1; ++k) {
          // The terms of output k are x[i] * h[k - i] with both indices in range. For n = m = 1000
          // and k = 1500, i runs from 501 to 999. The kernel pointer is then at reversed[0], which
          // is h[999], and both pointers move forward from there.
          const int32_t first = std::max(0, k - m + 1), last = std::min(k, n - 1);
          cblas_zdotu_sub(last - first + 1, x.data() + first, 1, reversed.data() + (m - 1 - (k - first)), 1,
                          out.data() + k);
        }
      });
}
BENCHMARK(ComplexDirect)
    ->Args({100'000, 16, 0})
    ->Args({100'000, 128, 0})
    ->Args({1000, 1000, 0})
    ->Args({10'000, 10'000, 0})
    ->Args({100'000, 16, 1})
    ->Args({100'000, 128, 1})
    ->Args({1000, 1000, 1})
    ->Args({10'000, 10'000, 1});

// A kernel of 128 by FFT, real and complex, against the direct sums of the same.
void ShortKernelByFft(benchmark::State& state) {
  const auto n = static_cast<int32_t>(state.range(0));
  const bool complex = state.range(1) != 0, correlate = state.range(2) != 0;
  const Vector<> x = Random().Values(n), h = Random(2).Values(128), y;
  const Vector<Complex> z = Random().Values<Complex>(n), g = Random(2).Values<Complex>(128), w;
  ErrorCode error;
  // Picks the routine by the flags of the row. The algorithm is a parameter by value, so its
  // address can be handed to the real routines.
  const auto run = [&](int32_t algorithm) {
    if (complex) {
      CxConvolution(z, g, w, algorithm, correlate ? 1 : 0, 0);
    } else if (correlate) {
      Rxy(x, h, y, &algorithm, &error);
    } else {
      ::Convolution(x, h, y, &algorithm, &error);
    }
  };
  // Both sides are the library, so a ratio below 1 means that the FFT wins for this size.
  Compare(
      state, "the direct sums", [&] { run(kConvolutionFft); }, [&] { run(kConvolutionDirect); });
}
BENCHMARK(ShortKernelByFft)
    ->Args({10'000, 0, 0})
    ->Args({1'000'000, 0, 0})
    ->Args({10'000, 1, 0})
    ->Args({1'000'000, 1, 0})
    ->Args({1'000'000, 0, 1})
    ->Args({1'000'000, 1, 1});

// Both sides plan anew in every call.
void FftConvolution(benchmark::State& state) {
  // The full result has 30'000 + 30'000 - 1 = 59'999 values, so a transform of 60'000 points holds
  // it without wrapping round. A real transform of that size has 30'001 bins.
  static constexpr int32_t kLength = 30'000, kSize = 2 * kLength, kBins = kSize / 2 + 1;
  const Vector<> x = Random().Values(kLength), h = Random(2).Values(kLength), y(kSize - 1);
  const int32_t algorithm = kConvolutionFft;
  ErrorCode error;
  const auto by_fftw = [&] {
    double* padded = fftw_alloc_real(kSize);
    fftw_complex* spectra[] = {fftw_alloc_complex(kBins), fftw_alloc_complex(kBins)};
    // Planning with FFTW_ESTIMATE leaves the arrays untouched, and it is cheap enough to repeat in
    // each call.
    fftw_plan forward = fftw_plan_dft_r2c_1d(kSize, padded, spectra[0], FFTW_ESTIMATE);
    fftw_plan inverse = fftw_plan_dft_c2r_1d(kSize, spectra[0], padded, FFTW_ESTIMATE);
    for (const int i : {0, 1}) {
      // The fill starts where the copy ended. It is needed in both rounds, since the two inputs
      // pass through the same buffer.
      std::fill(std::copy_n((i == 0 ? x : h).data(), kLength, padded), padded + kSize, 0);
      // The plan was made for spectra[0]; running it on spectra[1] is allowed because
      // fftw_alloc_complex gives both the same alignment.
      fftw_execute_dft_r2c(forward, padded, spectra[i]);
    }
    auto* product = reinterpret_cast<Complex*>(spectra[0]);
    CxMultiplyArray(product, reinterpret_cast<Complex*>(spectra[1]), kBins, product);
    fftw_execute(inverse);
    // FFTW's inverse is not normalised, so the division by kSize happens here, while the 59'999
    // wanted values are copied out.
    std::transform(padded, padded + y.size(), y.data(), [](double value) { return value * (1.0 / kSize); });
    for (fftw_plan plan : {forward, inverse}) fftw_destroy_plan(plan);
    for (void* block : std::initializer_list<void*>{padded, spectra[0], spectra[1]}) fftw_free(block);
  };
  Compare(
      state, "FFTW, estimated plans", [&] { ::Convolution(x, h, y, &algorithm, &error); }, by_fftw);
}
BENCHMARK(FftConvolution);

// A filter with a spectral zero, which takes long division, against one without.
void LongDivision(benchmark::State& state) {
  // The filter {1, 1} has the response 1 - 1 = 0 at half the sampling rate, so its spectrum cannot
  // be divided by; {2, 1} never falls below 2 - 1 = 1.
  const Vector<> x = Random().Values(state.range(0)), with_zero{1, 1}, without{2, 1};
  ErrorCode error;
  Compare(
      state, "division of spectra", [&] { ::Deconvolution(Vector<>(x), with_zero, &error); },
      [&] { ::Deconvolution(Vector<>(x), without, &error); });
}
BENCHMARK(LongDivision)->Arg(10'000)->Arg(1'000'000);

}  // namespace
}  // namespace quern::test
