// Gamma, Poisson and binomial deviates: by their definitions where that takes few draws, and otherwise by rejection
// from a Cauchy distribution about the mode. Ahrens and Dieter, Computer methods for sampling from gamma, beta, Poisson
// and binomial distributions, Computing 12, 1974; Devroye, Non-Uniform Random Variate Generation, 1986, section II.3.
//
// The thresholds, the envelopes and the order of the draws fix the seeded sequences.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "generation/noise.h"
#include "generation/wichmann_hill.h"
#include "special/gamma.h"

namespace quern {
namespace {

constexpr int32_t kGammaRejectsFrom = 6;
constexpr double kPoissonRejectsFrom = 12;
constexpr int32_t kBinomialRejectsFrom = 25;

double CauchyFromAngle(RandomState* state) { return std::tan(kPi * WHRandom(state)); }

// The slope of a random point in the unit disc, for a generator that is not stuck.
double CauchyFromDisc(RandomState* state) {
  for (;;) {
    const double run = 2 * WHRandom(state) - 1;
    const double rise = 2 * WHRandom(state) - 1;
    if (run * run + rise * rise <= 1) return rise / run;
  }
}

double GammaByWaiting(int32_t order, RandomState* state) {
  double product = 1;
  for (int32_t event = 0; event < order; ++event) product *= WHRandom(state);
  return -std::log(product);
}

double GammaByRejection(int32_t order, RandomState* state) {
  const double mode = order - 1, spread = std::sqrt(2 * mode + 1);
  for (;;) {
    const double y = CauchyFromDisc(state), x = spread * y + mode;
    if (x > 0 && WHRandom(state) <= (1 + y * y) * std::exp(mode * std::log(x / mode) - spread * y)) return x;
  }
}

// A Cauchy deviate y proposes the count ⌊centre + spread·y⌋, which must lie in [0, limit). It is accepted with the
// probability height·(1 + y²)·exp(log_weight(count)).
struct CountEnvelope {
  double centre, spread, limit, height;
};

template <class LogWeight>
double CountByRejection(CountEnvelope envelope, LogWeight log_weight, RandomState* state) {
  for (;;) {
    const double y = CauchyFromAngle(state), x = envelope.spread * y + envelope.centre;
    if (x < 0 || x >= envelope.limit) continue;
    const double count = std::floor(x);
    if (WHRandom(state) <= envelope.height * (1 + y * y) * std::exp(log_weight(count))) return count;
  }
}

// The events of a unit rate within the time −ln(threshold).
int32_t PoissonByWaiting(double threshold, RandomState* state) {
  int32_t count = 0;
  double product = WHRandom(state);
  for (; product > threshold; ++count) product *= WHRandom(state);
  return count;
}

// ln(P(count) / P(mean)) of a Poisson distribution.
class PoissonLogWeight {
 public:
  explicit PoissonLogWeight(double mean) : mean_(mean), log_mean_(std::log(mean)), at_mean_(Unnormalised(mean)) {}

  // For a huge mean the logarithms cancel to noise, while Stirling's formula needs only a few powers of the offset.
  // The change of method alters the seeded sequences, so it comes as late as it can: the noise in a weight reaches 10 %
  // at this mean, and shows in the variance at ten times as much.
  double operator()(double count) const {
    constexpr double kExpandsFrom = 1e13;
    if (mean_ < kExpandsFrom) return Unnormalised(count) - at_mean_;
    const double offset = count - mean_, relative = offset / mean_;
    return -0.5 * relative * (1 + offset * (1 - relative / 3 + relative * relative / 6));
  }

 private:
  double Unnormalised(double count) const { return count * log_mean_ - qkLnGamma(count + 1); }

  double mean_, log_mean_, at_mean_;
};

int32_t BinomialByTrials(int32_t trials, double p, RandomState* state) {
  int32_t count = 0;
  for (int32_t trial = 0; trial < trials; ++trial) count += WHRandom(state) < p;
  return count;
}

// The same walk as PoissonByWaiting, but one that stops at the number of trials.
int32_t BinomialByWaiting(int32_t trials, double threshold, RandomState* state) {
  int32_t count = 0;
  double product = WHRandom(state);
  for (; product >= threshold && count < trials; ++count) product *= WHRandom(state);
  return count;
}

// Counts for p <= ½. The cache is written anew: a damaged one could make the rejection refuse every count.
void DrawRarerOutcomes(int32_t n, int32_t trials, double p, uint32_t* out, RandomState* state, BinomialCache* cache) {
  const double total = trials, mean = total * p;
  if (trials < kBinomialRejectsFrom) {
    std::generate_n(out, n, [=] { return BinomialByTrials(trials, p, state); });
  } else if (mean < 1) {
    std::generate_n(out, n, [=, threshold = std::exp(-mean)] { return BinomialByWaiting(trials, threshold, state); });
  } else {
    *cache = {p, 1 - p, std::log(p), std::log(1 - p), total, qkLnGamma(total + 1), trials};
    const auto log_probability = [=](double k) {
      return cache->lnGammaN1 - qkLnGamma(k + 1) - qkLnGamma(total - k + 1) + k * cache->logP +
             (total - k) * cache->logQ;
    };
    const double spread = std::sqrt(2 * mean * cache->q);
    const CountEnvelope envelope = {.centre = mean, .spread = spread, .limit = total + 1, .height = 1.2 * spread};
    std::generate_n(out, n, [&] { return static_cast<uint32_t>(CountByRejection(envelope, log_probability, state)); });
  }
}

}  // namespace

ErrorCode GammaDeviates(int32_t n, int32_t order, int32_t seed, double* out, RandomState* state) {
  WHSeed(seed, state);
  if (WHIsStuck(*state)) return kErrInternal;
  const auto draw = order < kGammaRejectsFrom ? GammaByWaiting : GammaByRejection;
  std::generate_n(out, n, [=] { return draw(order, state); });
  return kOk;
}

ErrorCode PoissonDeviates(int32_t n, int32_t seed, double* out, RandomState* state, double mean) {
  WHSeed(seed, state);
  if (mean < kPoissonRejectsFrom) {
    std::generate_n(out, n, [=, threshold = std::exp(-mean)] { return PoissonByWaiting(threshold, state); });
  } else {
    // The spread is √(2·mean), in a form that cannot overflow.
    const CountEnvelope envelope = {.centre = mean, .spread = 2 * std::sqrt(mean / 2), .limit = iDInf, .height = 0.9};
    const PoissonLogWeight log_weight(mean);
    std::generate_n(out, n, [&] { return CountByRejection(envelope, log_weight, state); });
  }
  return kOk;
}

ErrorCode BinomialDeviates(int32_t n, int32_t trials, int32_t seed, uint32_t* out, RandomState* state,
                           BinomialCache* cache, double p) {
  WHSeed(seed, state);
  const bool count_failures = p > 0.5;
  DrawRarerOutcomes(n, trials, count_failures ? 1 - p : p, out, state, cache);
  if (count_failures) std::transform(out, out + n, out, [trials](uint32_t failures) { return trials - failures; });
  return kOk;
}

}  // namespace quern
