/*
 * Times two filters, a running median and a filter design against a plain loop, CBLAS or GSL.
 * Setup stays outside the timed lambdas, which go to Compare with the library's call first and the
 * peer's second. Where a filter works in place, both lambdas copy the input first, so each run
 * sees the same signal and both sides pay for the copy.
 */
#include "quern/filter.h"

#include <gsl/gsl_cblas.h>
#include <gsl/gsl_filter.h>

#include "bench/support/compare.h"

namespace quern::test {
namespace {

constexpr int32_t kSamples = 1'000'000;

void CascadeOfFourSections(benchmark::State& state) {
  const double fs = 1, edge = 0.1;
  const int32_t order = 8, type = kFilterLowpass, structure = kSectionsSecondOrder;
  const uint8_t keep = 0;
  const Vector<> x = Random().Values(kSamples), y(kSamples), reverse, forward, inner;
  ErrorCode error;
  // The design runs once, before the timing, and gives both sides their coefficients. Order 8
  // makes four sections, for which the peer reads two values each from reverse and three each from
  // forward.
  BWCoefs(&fs, &edge, &edge, &order, &type, reverse, forward, &error);
  Compare(
      state, "a loop over transposed sections",
      [&] {
        std::copy(x.begin(), x.end(), y.begin());
        IIR_Filter2(y, &structure, reverse, forward, inner, &keep, &error);
      },
      [&] {
        std::copy(x.begin(), x.end(), y.begin());
        const double *a = reverse.data(), *b = forward.data();
        double s[4][2] = {};
        for (double& sample : y) {
          double v = sample;
          for (int j = 0; j < 4; ++j) {
            const double out = b[3 * j] * v + s[j][0];
            // The order of these updates matters: s[j][0] takes the old s[j][1] before the next
            // line replaces it. Section 2, for example, uses b[6] to b[8] with a[4] and a[5].
            s[j][0] = b[3 * j + 1] * v - a[2 * j] * out + s[j][1];
            s[j][1] = b[3 * j + 2] * v - a[2 * j + 1] * out;
            v = out;
          }
          sample = v;
        }
      });
}
BENCHMARK(CascadeOfFourSections);

// The peer has each branch of the filter in one run, and a signal that needs no history.
void MultiRate128Taps(benchmark::State& state) {
  constexpr int32_t kTaps = 128;
  const auto up = static_cast<int32_t>(state.range(0)), down = static_cast<int32_t>(state.range(1));
  // The flags add up: 4 and 3 select both modes, while 1 and 1 give 0.
  const int32_t mode = (up > 1 ? kMultiRateInterpolate : 0) + (down > 1 ? kMultiRateDecimate : 0);
  // The factor up has to divide 128 for the branches to cover all the taps; 4 gives four branches
  // of 32.
  const int32_t branch = kTaps / up;
  const Vector<> x = Random().Values(kSamples), padded = Random().Values(kSamples + kTaps);
  const Vector<> taps = Random().Values(kTaps), y, history;
  const uint8_t reset = 1, remove_delay = 0;
  uint32_t skip, phase;
  Compare(
      state, "cblas_ddot an output",
      [&] { ppMultiRateFIRH_DBL(x, y, history, mode, up, down, taps, &reset, &remove_delay, &skip, &phase, 1); },
      [&] {
        int32_t instant = 0;
        // The vector y starts empty, so this loop does work only once the library's call has given
        // y its length.
        for (double& output : y) {
          // With up 4 and down 3, instants 0, 3 and 6 use the taps from 0, 96 and 64 on the
          // samples from 0, 0 and 1.
          output = cblas_ddot(branch, &taps[instant % up * branch], 1, &padded[instant / up], 1);
          instant += down;
        }
      });
}
BENCHMARK(MultiRate128Taps)->Args({1, 1})->Args({4, 1})->Args({1, 2})->Args({1, 4})->Args({1, 16})->Args({4, 3});

void MedianFilter(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const Vector<> x = Random().Values(kSamples), y(kSamples);
  // The view shares the storage of y, so GSL too filters in place.
  gsl_vector_view view = gsl_vector_view_array(y.data(), kSamples);
  gsl_filter_median_workspace* workspace = gsl_filter_median_alloc(width);
  Compare(
      state, "gsl_filter_median",
      [&] {
        std::copy(x.begin(), x.end(), y.begin());
        // An odd width splits evenly around the sample: 31 is 15 + 1 + 15.
        MedianFilter81_H(y, width / 2, width / 2);
      },
      [&] {
        std::copy(x.begin(), x.end(), y.begin());
        gsl_filter_median(GSL_FILTER_END_PADZERO, &view.vector, &view.vector, workspace);
      });
  gsl_filter_median_free(workspace);
}
BENCHMARK(MedianFilter)->Arg(31)->Arg(301);

// There is no peer, so the yardstick is what a single pass would spend on cosines if it kept none of the nodes'.
void Parks255Taps(benchmark::State& state) {
  const int32_t taps = 255, terms = 128, type = kParksMultiband, limit = 0;
  const double fs = 1;
  const Vector<ParksBand> bands{{1, 0, 0.1, 1}, {0, 0.115, 0.5, 1}};
  const Vector<> h;
  double deviation;
  ErrorCode error;
  Compare(
      state, "a cosine for each grid point and term",
      [&] { Parks(&taps, &fs, bands, &type, h, &deviation, &limit, &error); },
      [&] {
        // That is 262,144 cosines, or 16 grid points for each of the 128 terms. DoNotOptimize
        // keeps the compiler from dropping a loop whose results nobody reads.
        for (int32_t i = 0; i < 16 * terms * terms; ++i) benchmark::DoNotOptimize(std::cos(i * 1e-5));
      });
}
BENCHMARK(Parks255Taps);

}  // namespace
}  // namespace quern::test
