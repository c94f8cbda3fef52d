// A benchmark times the library against a peer, on the same data and in the same process.
// Benchmarks live in namespace quern::test, and share the arrays and the random data of the tests.

#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>

#include "support/array.h"
#include "support/random.h"

namespace quern::test {

// Seconds a call, over `calls` calls.
template <class Work>
double TimeCalls(Work& work, int64_t calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t call = 0; call < calls; ++call) {
    work();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(calls);
}

// Times the two in alternating batches of about a millisecond, and reports the best batch of each: whatever else the
// machine is doing can only add time.
template <class Ours, class Peer>
void Compare(benchmark::State& state, const char* peer_name, Ours ours, Peer peer) {
  TimeCalls(ours, 1);
  TimeCalls(peer, 1);
  double our_time = TimeCalls(ours, 1), peer_time = TimeCalls(peer, 1);
  for (auto _ : state) {
    const auto calls = static_cast<int64_t>(1 + 1e-3 / std::max({our_time, peer_time, 1e-8}));
    our_time = std::min(our_time, TimeCalls(ours, calls));
    peer_time = std::min(peer_time, TimeCalls(peer, calls));
  }
  state.counters["ours"] = our_time;
  state.counters["peer"] = peer_time;
  state.SetLabel(peer_name);
}

// For work that no library has a counterpart of, and that should cost little more than looking at its data.
template <class Ours>
void CompareWithSum(benchmark::State& state, const Vector<>& x, Ours ours) {
  Compare(state, "one summing pass", ours,
          [&x] { benchmark::DoNotOptimize(std::accumulate(x.begin(), x.end(), 0.0)); });
}

}  // namespace quern::test
