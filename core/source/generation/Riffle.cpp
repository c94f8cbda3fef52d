// Shuffles. The unbiased one is Durstenfeld's form of that of Fisher and Yates (Algorithm 235, CACM 7, 1964).

#include <numeric>
#include <utility>

#include "generation/noise.h"
#include "generation/wichmann_hill.h"

namespace quern {
namespace {

// Shuffles the numbers 0 to n − 1, and the data with them unless they are null.
template <class T>
ErrorCode Shuffle(int32_t n, int32_t seed, T* data, RandomState* state, int32_t* indices, bool fisher_yates) {
  if (n < 1) return kErrEmptyInput;
  WHSeed(seed, state);
  std::iota(indices, indices + n, 0);
  const auto swap_with_any_below = [=](int32_t i, int32_t limit) {
    const auto j = static_cast<int32_t>(limit * WHRandom(state));
    std::swap(indices[i], indices[j]);
    if (data) std::swap(data[i], data[j]);
  };
  if (fisher_yates) {
    for (int32_t i = n - 1; i > 0; --i) swap_with_any_below(i, i + 1);
  } else {
    for (int32_t i = 0; i < n; ++i) swap_with_any_below(i, n);
  }
  return kOk;
}

}  // namespace

ErrorCode RiffleDBL(int32_t n, int32_t seed, double* data, RandomState* state, int32_t* indices,
                    uint32_t fisher_yates) {
  return Shuffle(n, seed, data, state, indices, fisher_yates);
}

ErrorCode RiffleCDB(int32_t n, int32_t seed, Complex* data, RandomState* state, int32_t* indices,
                    uint32_t fisher_yates) {
  return Shuffle(n, seed, data, state, indices, fisher_yates);
}

ErrorCode RiffleInt(int32_t n, int32_t seed, int32_t* data, RandomState* state, int32_t* indices,
                    uint32_t fisher_yates) {
  return Shuffle(n, seed, data, state, indices, fisher_yates);
}

ErrorCode RiffleIntNum(int32_t n, int32_t seed, int32_t* out, RandomState* state, uint32_t fisher_yates) {
  return RiffleInt(n, seed, nullptr, state, out, fisher_yates);
}

}  // namespace quern
