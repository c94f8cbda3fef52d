// A measurement from end to end: two tones ring down in noise, and we want their frequencies and the rate of decay.
//
// The program is a host. It loads the module, looks its functions up by name and owns every array.

#include <math.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quern/quern.h"
#include "quern/reference_host.h"

enum { kSamples = 8192, kTones = 2, kBlock = 256 };

static const double kSampleRate = 8000;                // Hz
static const double kFrequency[kTones] = {440, 1250};  // Hz
static const double kAmplitude[kTones] = {1, 0.5};
static const double kDecayRate = 2;  // Per second
static const double kNoise = 0.04;   // Standard deviation

static HostModule* quern;

static void Check(const char* name, ErrorCode status) {
  if (status == kOk) return;
  fprintf(stderr, "%s reported %d\n", name, status);
  exit(EXIT_FAILURE);
}

// One macro for each way of reporting. `status` is the variable that the call stores its code in.
#define CALL(name, ...) Check(#name, HOST_FUNCTION(quern, name)(__VA_ARGS__))
#define CALL_STORING(name, ...)              \
  do {                                       \
    ErrorCode status;                        \
    HOST_FUNCTION(quern, name)(__VA_ARGS__); \
    Check(#name, status);                    \
  } while (0)

// A vector of zeros, or a copy of `values`.
static RealVector NewVector(int32_t n, const double* values) {
  RealVector x = HostNewArray(kTypeDouble, 1, &n);
  Check("HostNewArray", x ? kOk : kErrOutOfMemory);
  if (values) memcpy((*x)->data, values, n * sizeof *values);
  return x;
}

static RealVector Record(void) {
  const int32_t samples = kSamples, seed = 2718;
  RealVector signal = NewVector(0, NULL), tone = NewVector(0, NULL);
  CALL_STORING(Gauss, signal, &samples, &kNoise, &seed, &status, &(RandomState){0}, &(GaussSpare){0});
  for (int k = 0; k < kTones; ++k) {
    double cycles_per_sample = kFrequency[k] / kSampleRate, phase = 0;
    CALL_STORING(SineWaveWBK, tone, &samples, &kAmplitude[k], &cycles_per_sample, &phase, &status);
    for (int i = 0; i < kSamples; ++i) (*signal)->data[i] += (*tone)->data[i] * exp(-kDecayRate * i / kSampleRate);
  }
  HostDisposeArray(tone);
  return signal;
}

// A Butterworth lowpass takes out the half of the noise that lies above the tones.
static void Filter(RealVector signal) {
  const double cutoff = 2000;
  const int32_t order = 6, type = kFilterLowpass, structure = kSectionsSecondOrder;
  const uint8_t keep_state = false;
  RealVector reverse = NewVector(0, NULL), forward = NewVector(0, NULL), state = NewVector(0, NULL);
  CALL_STORING(BWCoefs, &kSampleRate, &cutoff, &cutoff, &order, &type, reverse, forward, &status);
  CALL_STORING(IIR_Filter2, signal, &structure, reverse, forward, state, &keep_state, &status);
  HostDisposeArray(reverse);
  HostDisposeArray(forward);
  HostDisposeArray(state);
}

// The peaks of the power spectrum, located between its bins.
static void FindTones(RealVector signal, double frequencies[kTones]) {
  static PlanCell* plan;  // This call site's slot. The host frees its content at unload.
  RealVector power = NewVector(kSamples, (*signal)->data), buffer = NewVector(0, NULL);
  CALL(AllCosWinH, power, kWindowHann, true);
  CALL(SpectrumH, power, &plan);

  PeakDetectCluster peaks = {.data = NewVector(kSamples / 2, (*power)->data),
                             .threshold = 1e-3,
                             .width = 3,
                             .polarity = kPeakMaxima,
                             .locations = NewVector(0, NULL),
                             .amplitudes = NewVector(0, NULL),
                             .secondDerivatives = NewVector(0, NULL),
                             .flags = kPeakFirstBlock | kPeakLastBlock};
  CALL_STORING(PeakD, &peaks, &(PeakDetectState){0}, &buffer, &status);
  for (int k = 0; k < kTones; ++k) {
    frequencies[k] = peaks.count == kTones ? (*peaks.locations)->data[k] * kSampleRate / kSamples : NAN;
  }

  RealVector used[] = {power, buffer, peaks.data, peaks.locations, peaks.amplitudes, peaks.secondDerivatives};
  for (size_t i = 0; i < sizeof used / sizeof *used; ++i) HostDisposeArray(used[i]);
}

// Fits a·exp(b·t) to the RMS level of short blocks.
static double FitDecay(RealVector signal) {
  enum { kBlocks = kSamples / kBlock };
  RealVector level = NewVector(kBlocks, NULL), time = NewVector(kBlocks, NULL);
  for (int i = 0; i < kBlocks; ++i) {
    RealVector block = NewVector(kBlock, (*signal)->data + i * kBlock);
    CALL_STORING(RMS_head, block, &(*level)->data[i], &status);
    (*time)->data[i] = (i + 0.5) * kBlock / kSampleRate;
    HostDisposeArray(block);
  }
  double a, b;
  CALL(ExpFitCoef_head, level, time, &a, &b);
  HostDisposeArray(level);
  HostDisposeArray(time);
  return -b;
}

static bool Show(const char* quantity, double found, double truth, double tolerance) {
  const bool close = fabs(found - truth) <= tolerance;
  printf("%-18s %9.3f %9.3f%s\n", quantity, found, truth, close ? "" : "   OFF");
  return close;
}

int main(int argc, char** argv) {
  quern = HostLoadModule(argc > 1 ? argv[1] : "libquern.so");
  if (!quern) {
    fprintf(stderr, "%s\n", HostLoadError());
    return EXIT_FAILURE;
  }

  RealVector signal = Record();
  Filter(signal);
  double frequencies[kTones];
  FindTones(signal, frequencies);
  const double decay_rate = FitDecay(signal);
  HostDisposeArray(signal);
  HostUnloadModule(quern);

  printf("%-18s %9s %9s\n", "", "found", "true");
  bool good = Show("first tone (Hz)", frequencies[0], kFrequency[0], 0.25);
  good &= Show("second tone (Hz)", frequencies[1], kFrequency[1], 0.25);
  good &= Show("decay rate (1/s)", decay_rate, kDecayRate, 0.05);
  return good ? EXIT_SUCCESS : EXIT_FAILURE;
}
