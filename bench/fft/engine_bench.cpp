#include <fftw3.h>

#include "bench/support/compare.h"
#include "fft/fft.h"
#include "frame/complex.h"

namespace quern::test {
namespace {

// We work on host arrays, and FFTW on aligned arrays of its own with the same contents.
template <class T, class MakePlan, class Ours>
void CompareWithFftw(benchmark::State& state, const char* peer_name, MakePlan make_plan, Ours ours) {
  const auto n = static_cast<int32_t>(state.range(0));
  const Vector<T> in = Random().Values<T>(n);
  const Vector<Complex> out(n);
  const PlanReference table(n);
  fftw_complex *peer_in = fftw_alloc_complex(n), *peer_out = fftw_alloc_complex(n);
  const fftw_plan plan = make_plan(n, peer_in, peer_out);
  std::copy_n(Parts(in.data()), n * kParts<T>, *peer_in);
  Compare(
      state, peer_name, [&] { ours(table, Parts(in.data()), Parts(out.data()), n); }, [&] { fftw_execute(plan); });
  fftw_destroy_plan(plan);
  fftw_free(peer_in);
  fftw_free(peer_out);
}

void Lengths(benchmark::internal::Benchmark* benchmark) {
  // A fixed number of batches, or FFTW would measure its plan again for every trial run.
  benchmark->Iterations(100);
  for (const int32_t n : {1000, 1024, 4096, 48000, 65536, 1 << 20}) benchmark->Arg(n);
}

void ComplexForward(benchmark::State& state) {
  CompareWithFftw<Complex>(
      state, "FFTW c2c",
      [](int n, fftw_complex* in, fftw_complex* out) {
        return fftw_plan_dft_1d(n, in, out, FFTW_FORWARD, FFTW_MEASURE);
      },
      [](const qxfft_table* table, const double* in, double* out, int32_t n) {
        c2c_fft(table, in, in + 1, out, out + 1, 2, 2, n);
      });
}
BENCHMARK(ComplexForward)->Apply(Lengths);

// With stride 2 the spectrum goes to the real parts of a complex array, for hc_to_complex.
template <int32_t kOutputStride>
void RealForward(benchmark::State& state) {
  CompareWithFftw<double>(
      state, "FFTW r2c",
      [](int n, fftw_complex* in, fftw_complex* out) { return fftw_plan_dft_r2c_1d(n, *in, out, FFTW_MEASURE); },
      [](const qxfft_table* table, const double* in, double* out, int32_t n) {
        r2hc_fft(table, in, out, 1, kOutputStride, n);
      });
}
BENCHMARK(RealForward<1>)->Apply(Lengths);
BENCHMARK(RealForward<2>)->Apply(Lengths);

}  // namespace
}  // namespace quern::test
