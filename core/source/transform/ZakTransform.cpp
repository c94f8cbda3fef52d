// A run of bins of a long DFT, by one step of decimation in time: each phase of the input has a short transform, and
// the bins that are wanted are the twiddled sums of those (Sorensen and Burrus, Efficient computation of the DFT with
// only a subset of input or output points, IEEE Trans. Signal Process. 41, 1993).

#include <algorithm>

#include "frame/floating.h"
#include "frame/memory.h"
#include "transform/chirp.h"
#include "transform/fourier.h"

namespace quern {
namespace {

// Every `decimation`-th sample from `phase` on, summed over the periods.
template <class T>
void GatherPhase(const T* x, int32_t n, int32_t phase, int32_t decimation, T* samples, int32_t length) {
  std::fill_n(samples, length, T{});
  int32_t i = 0;
  for (int64_t j = phase; j < n; j += decimation) {
    samples[i] += x[j];
    if (++i == length) i = 0;
  }
}

}  // namespace

template <class T>
ErrorCode ZakTransform(const qxfft_table* table, const T* x, int32_t n, int32_t decimation, int32_t length,
                       int32_t shift, Complex* out, int32_t count) {
  if (n < 1) return kErrEmptyInput;
  if (decimation < 1 || length < 1) return kErrTransformLength;
  if (!table || table->n != length) return kErrInternal;
  const int64_t period = ElementCount(decimation, length);
  if (period < 0) return kErrLengthTooLarge;
  Scratch<T> samples(length);
  Scratch<Complex> spectrum(length);
  if (!samples || !spectrum) return kErrOutOfMemory;

  const auto root = [period](int64_t t) {
    return Polar(1, -kTwoPi * (static_cast<double>(t % period) / static_cast<double>(period)));
  };
  const int64_t first_bin = (shift % period + period) % period;
  std::fill_n(out, count, 0);
  for (int32_t phase = 0; phase < std::min(decimation, n); ++phase) {  // Later phases have no samples.
    GatherPhase(x, n, phase, decimation, samples.data(), length);
    QUERN_TRY(FullSpectrum(table, samples.data(), length, 0, spectrum));
    const Complex step = root(phase);
    Complex twiddle = root(phase * first_bin);
    auto bin = static_cast<int32_t>(first_bin % length);
    for (int32_t m = 0; m < count; ++m, twiddle *= step) {
      out[m] += spectrum[bin] * twiddle;
      if (++bin == length) bin = 0;
    }
  }
  return kOk;
}

template decltype(ZakTransform<double>) ZakTransform;
template decltype(ZakTransform<Complex>) ZakTransform;

}  // namespace quern
