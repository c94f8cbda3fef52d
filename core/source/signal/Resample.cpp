// Band-limited interpolation from a table of the filter's response (Smith and Gossett, A flexible sampling-rate
// conversion method, ICASSP 1984).

#include "signal/resample.h"

#include <algorithm>
#include <cmath>

#include "frame/complex.h"
#include "frame/integers.h"
#include "frame/memory.h"
#include "quern/signal.h"
#include "signal/joined.h"

namespace quern {
namespace {

// Fractions below 1 on this grid of 2^-52 add up without rounding, because a sum below 2 still
// fits the 53 significant bits of a double.
constexpr double kFractionScale = 0x1p52;

// Reads the response between its stored points: position 3.25 gives h[3] + 0.25·(h[4] - h[3]), or
// plain h[3] in the nearest mode, which moves on to h[4] from 3.5.
double PrototypeAt(const ResamplePrototype& prototype, int32_t mode, double position) {
  // Rounding can carry the outermost taps just past the ends.
  position = std::clamp<double>(position, 0, prototype.length - 1);
  const double* h = prototype.h;
  const auto k = static_cast<int32_t>(position);
  const double part = position - k;
  if (mode == kResampleNearest) return h[k + (part >= 0.5)];
  // The clamped position can be the last point, where part is 0 and h[k + 1] would lie past the
  // end.
  return part == 0 ? h[k] : h[k] + (h[k + 1] - h[k]) * part;
}

// The taps are real for complex samples too.
ErrorCode ResampleLoadTaps(const ResamplePrototype& prototype, ResampleFilter* filter, double ratio, double frac) {
  double position;
  filter->frac = frac;
  ResampleFilterGeometry(prototype.length, prototype.oversampling, &filter->left, &filter->right, &filter->gain,
                         &position, ratio, frac);
  const int64_t num_taps = int64_t{filter->left} + filter->right;
  if (num_taps > filter->capacity) return kErrBufferTooSmall;
  // The gain is also the distance between taps. A filter stretched to twice its length has about
  // twice as many taps at half the distance, so weighing by the distance keeps the level of the
  // output.
  const double step = filter->gain;
  for (int32_t i = 0; i < num_taps; ++i, position += step) {
    filter->taps[i] = PrototypeAt(prototype, filter->mode, position);
  }
  return kOk;
}

int64_t FirstSample(const ResampleFilter& filter) { return int64_t{filter.pos} - filter.left + 1; }
int64_t LastSample(const ResampleFilter& filter) { return int64_t{filter.pos} + filter.right; }

template <class T>
bool ResampleInputReady(const JoinedSamples<T>& samples, const ResampleFilter& filter) {
  return LastSample(filter) < samples.size();
}

template <class T>
T ResampleDot(const JoinedSamples<T>& samples, const ResampleFilter& filter) {
  const int64_t first = FirstSample(filter);
  T sum{};
  // The input must be ready up to LastSample. Samples before index 0 count as zeros: their taps
  // are skipped, while j - first still pairs each remaining sample with its own tap.
  for (int64_t j = LastSample(filter); j >= std::max<int64_t>(first, 0); --j) {
    sum = MulAdd(filter.taps[j - first], samples[j], sum);
  }
  return sum * filter.gain;
}

double MaxTimeSpacing(const double* times, int32_t count, double last) {
  double widest = 1;
  for (int32_t i = 0; i < count; last = times[i++]) widest = std::max(widest, times[i] - last);
  return widest;
}

// The first sample that an output at this time uses, for a time that has passed CheckTimes.
int64_t FirstSampleAt(const ResamplePrototype& prototype, double time, double ratio) {
  int32_t pos = 0, left, right;
  double frac = 0, step, first;
  SplitResampleTime(time, &pos, &frac);
  ResampleFilterGeometry(prototype.length, prototype.oversampling, &left, &right, &step, &first, ratio, frac);
  return int64_t{pos} - left + 1;
}

// Runs before the first output is written, since y may be the times and a bad time found halfway
// would leave them partly replaced.
ErrorCode CheckTimes(const double* times, int32_t count, double last) {
  if (!std::isfinite(last) || !std::all_of(times, times + count, [](double time) { return std::isfinite(time); })) {
    return kErrNonFinite;
  }
  int32_t pos;
  double frac;
  for (int32_t i = 0; i < count; ++i) QUERN_TRY(SplitResampleTime(times[i], &pos, &frac));
  return kOk;
}

// y may be the times.
template <class T>
ErrorCode ResampleAtTimes(const T* x, int32_t n, T* y, double* times, int32_t num_times,
                          const ResamplePrototype& prototype, ResampleOptions options, double* last_time,
                          int32_t* out_count, int32_t* consumed) {
  *out_count = *consumed = 0;
  QUERN_TRY(CheckResamplePrototype(prototype));
  QUERN_TRY(CheckTimes(times, num_times, *last_time));
  if (num_times < 1) return kOk;

  const double widest = options.anti_alias ? MaxTimeSpacing(times, num_times, *last_time) : 1;
  const int64_t capacity = ResampleTapCapacity(prototype, widest) + 1;  // One to spare against rounding.
  Scratch<double> taps(capacity);
  if (!taps) return kErrOutOfMemory;
  ResampleFilter filter = {taps, static_cast<int32_t>(capacity), options.mode, 0, 0, 0, 0, 0};
  const JoinedSamples<T> samples = {nullptr, 0, x, n};

  int32_t i = 0;
  for (; i < num_times; ++i) {
    double frac;
    QUERN_TRY(SplitResampleTime(times[i], &filter.pos, &frac));
    QUERN_TRY(ResampleLoadTaps(prototype, &filter, options.anti_alias ? times[i] - *last_time : 1, frac));
    // The break leaves the filter at the first time whose window is incomplete, and FirstSample
    // below relies on that. If no time is left over, the filter stays at the last output.
    if (!ResampleInputReady(samples, filter)) break;
    *last_time = times[i];
    // This may overwrite times[i], so it comes after last_time has taken the value; the next
    // spacing is measured from last_time, not from times[i - 1].
    y[i] = ResampleDot(samples, filter);
  }
  *out_count = i;

  // The samples that a time still to come needs stay. One after a wider spacing may reach further back than the first.
  int64_t needed = FirstSample(filter);
  // Time i itself is covered by the filter's present geometry. The times from i on have not been
  // overwritten, so their differences are still spacings.
  for (int32_t j = i + 1; j < num_times; ++j) {
    needed = std::min(needed, FirstSampleAt(prototype, times[j], options.anti_alias ? times[j] - times[j - 1] : 1));
  }
  // A stretched filter reads the interval from the last time, which moves back exactly only by its whole part at most.
  if (options.anti_alias) {
    needed = std::min(needed, static_cast<int64_t>(std::clamp(std::floor(*last_time), -1.0, double{kMaxInt32})));
  }
  *consumed = static_cast<int32_t>(std::clamp<int64_t>(needed, 0, kMaxInt32));
  // The remaining times now count from the first sample kept: with 5 consumed, 7.25 becomes 2.25.
  // Entries before i may hold outputs and are left alone.
  for (; i < num_times; ++i) times[i] -= *consumed;
  *last_time -= *consumed;
  return kOk;
}

}  // namespace

ErrorCode CheckResamplePrototype(const ResamplePrototype& prototype) {
  if (prototype.length < 1) return kErrEmptyInput;
  return prototype.oversampling < 1 ? kErrNotPositive : kOk;
}

ErrorCode SplitResampleTime(double time, int32_t* pos, double* frac) {
  if (!std::isfinite(time)) return kErrNonFinite;
  double whole = std::floor(time);
  // For -1e-20 the floor is -1 and the difference rounds to 1, outside [0, 1). Moving both to 0
  // gives pos 0 and frac 0.
  if (time - whole == 1) time = ++whole;  // A tiny negative time.
  if (whole < kMinInt32 || whole > kMaxInt32) return kErrLengthTooLarge;
  *pos = static_cast<int32_t>(whole);
  *frac = time - whole;
  return kOk;
}

// In the prototype, sample pos + k falls at centre - offset + k·step, for negative k too; left and
// right count the samples that fall within 0 … length - 1. For length 9, oversampling 2, ratio 1
// and frac 0.5, the step is 2, the centre 4 and the offset 1, so left and right are both 2 and the
// taps lie at 1, 3, 5 and 7.
void ResampleFilterGeometry(int32_t length, int32_t oversampling, int32_t* left, int32_t* right, double* step,
                            double* first, double ratio, double frac) {
  *step = oversampling / std::max(ratio, 1.0);
  const double centre = 0.5 * (length - 1), offset = *step * frac;
  *left = SaturateToInt32(std::floor((centre - offset) / *step) + 1);
  *right = SaturateToInt32(std::floor((centre + offset) / *step));
  *first = centre - offset - (*left - 1) * *step;
}

int64_t ResampleTapCapacity(const ResamplePrototype& prototype, double ratio) {
  int32_t left, right;
  double step, first;
  // Another fraction can add at most one tap to the count at frac 0, hence the + 1 below. At ratio
  // 1, length 8 and oversampling 2 give 3 taps at frac 0 and 4 at frac 0.5.
  ResampleFilterGeometry(prototype.length, prototype.oversampling, &left, &right, &step, &first, ratio, 0);
  return int64_t{left} + right + 1;
}

ResampleInterval ResampleIntervalOf(double dt) {
  double whole = std::floor(dt), part = std::round((dt - whole) * kFractionScale) / kFractionScale;
  // dt = 1 - 2^-53 rounds up to a part of 1, which is carried into whole so that part stays below
  // 1.
  if (part == 1) {
    ++whole;
    part = 0;
  }
  return {whole, part};
}

ErrorCode StartResampleGrid(double time, int32_t* pos, double* frac) {
  QUERN_TRY(SplitResampleTime(time, pos, frac));
  *frac = std::round(*frac * kFractionScale) / kFractionScale;
  if (*frac < 1) return kOk;
  if (*pos == kMaxInt32) return kErrLengthTooLarge;
  ++*pos;
  *frac = 0;
  return kOk;
}

ErrorCode AdvanceResampleGrid(ResampleInterval interval, int32_t* pos, double* frac) {
  double next_frac = *frac + interval.part, carry = 0;
  if (next_frac >= 1) {
    next_frac -= 1;
    carry = 1;
  }
  const double next_pos = *pos + interval.whole + carry;
  // Written as a negation so that NaN fails too. pos and frac change only after this test, so an
  // error leaves the grid where it was.
  if (!(next_pos <= kMaxInt32)) return kErrLengthTooLarge;
  *pos = static_cast<int32_t>(next_pos);
  *frac = next_frac;
  return kOk;
}

namespace {

// a + b, where the fractions are multiples of 2^-52, exactly.
ResampleInterval AddIntervals(ResampleInterval a, ResampleInterval b) {
  ResampleInterval sum = {a.whole + b.whole, a.part + b.part};
  if (sum.part >= 1) {
    sum.part -= 1;
    sum.whole += 1;
  }
  return sum;
}

// k·interval, exactly while its whole part stays below 2^53.
ResampleInterval MultipleOf(ResampleInterval interval, int64_t k) {
  // Adds up the doublings that k's bits select: for k = 5, the interval and 4 times the interval.
  ResampleInterval sum = {0, 0};
  for (; k > 0; k >>= 1, interval = AddIntervals(interval, interval)) {
    if (k & 1) sum = AddIntervals(sum, interval);
  }
  return sum;
}

bool IsBelow(ResampleInterval a, ResampleInterval b) {
  return a.whole < b.whole || (a.whole == b.whole && a.part < b.part);
}

}  // namespace

int64_t ResampleOutputCapacity(int64_t samples, int32_t pos, double frac, double dt) {
  constexpr int64_t kBeyond = int64_t{1} << 32;
  const ResampleInterval interval = ResampleIntervalOf(dt);
  // The distance from the earlier of the time and 0 to the end of the samples.
  const int64_t first = std::min<int64_t>(pos, 0), whole = samples - first;
  // Time -1.75 is pos -2 and frac 0.25; with 10 samples the distance is 12 - 1 + 0.75 = 11.75.
  const bool fraction = pos < 0 && frac > 0;
  const ResampleInterval distance = {static_cast<double>(whole - fraction), fraction ? 1 - frac : 0};
  if (!(distance.whole > 0 || distance.part > 0)) return 0;
  if (interval.whole == 0 && interval.part == 0) return kBeyond;
  // The least k for which k·interval reaches the distance, from a quotient that errs by a few units in its last place.
  const double quotient = (distance.whole + distance.part) / (interval.whole + interval.part);
  // Capping the quotient first keeps the cast in range. The first loop lowers k while k - 1
  // intervals already reach the distance, and the second raises it while k intervals fall short.
  // For 10 samples from time 0 at dt 2.5, k is 4: times 0, 2.5, 5 and 7.5.
  auto k = static_cast<int64_t>(std::min(std::ceil(quotient), static_cast<double>(kBeyond)));
  while (k > 0 && !IsBelow(MultipleOf(interval, k - 1), distance)) --k;
  while (k < kBeyond && IsBelow(MultipleOf(interval, k), distance)) ++k;
  return k;
}

template <class T>
ErrorCode ResampleConst(const T* x, int32_t n, const ResamplePrototype& prototype, ResampleStream<T>* stream, T* y,
                        int32_t capacity, int32_t* out_count, int32_t anti_alias) {
  ResampleFilter& filter = stream->filter;
  const JoinedSamples<T> samples = {stream->history, stream->history_count, x, n};
  const ResampleInterval interval = ResampleIntervalOf(stream->dt);
  const double ratio = anti_alias ? stream->dt : 1;
  *out_count = 0;
  QUERN_TRY(ResampleLoadTaps(prototype, &filter, ratio, filter.frac));
  while (ResampleInputReady(samples, filter)) {
    if (*out_count >= capacity) return kErrOutputExhausted;
    y[(*out_count)++] = ResampleDot(samples, filter);
    double frac = filter.frac;
    QUERN_TRY(AdvanceResampleGrid(interval, &filter.pos, &frac));
    // Within a call the taps depend only on frac, so a dt of whole samples reuses them for each
    // output. Loading also stores the new frac in the filter.
    if (frac != filter.frac) QUERN_TRY(ResampleLoadTaps(prototype, &filter, ratio, frac));
  }

  // What is kept lies in a window that is not complete, so it is fewer values than there are taps.
  const int64_t dropped = std::clamp<int64_t>(FirstSample(filter), 0, samples.size());
  samples.KeepFrom(dropped);
  stream->history_count = static_cast<int32_t>(samples.size() - dropped);
  filter.pos = static_cast<int32_t>(filter.pos - dropped);
  return kOk;
}

template decltype(ResampleConst<double>) ResampleConst;
template decltype(ResampleConst<Complex>) ResampleConst;

ErrorCode ResampleVariable(const double* x, int32_t n, double* times, int32_t num_times,
                           const ResamplePrototype& prototype, ResampleOptions options, double* last_time,
                           int32_t* out_count, int32_t* consumed) {
  return ResampleAtTimes(x, n, times, times, num_times, prototype, options, last_time, out_count, consumed);
}

ErrorCode CxResampleVariable(const Complex* x, int32_t n, Complex* y, double* times, int32_t num_times,
                             const ResamplePrototype& prototype, ResampleOptions options, double* last_time,
                             int32_t* out_count, int32_t* consumed) {
  return ResampleAtTimes(x, n, y, times, num_times, prototype, options, last_time, out_count, consumed);
}

}  // namespace quern
