// The DFTs of p reals for the primes from 7 to 43, run from the circuits of prime_circuit.h.

#pragma once

#include <iterator>

#include "fft/prime_circuit.h"
#include "fft/prime_multipliers.h"
#include "fft/unroll.h"

namespace quern {

template <int p>
inline constexpr PrimeCircuit kPrimeCircuit(p);

// Replaces x by its half-complex spectrum.
template <class T, int p>
requires(p >= 7 && SmallestPrimeFactor(p) == p) QUERN_INLINE void r2hc_N_single(T (&x)[p]) {
  constexpr const PrimeCircuit& circuit = kPrimeCircuit<p>;
  constexpr const auto& u = PrimeMultipliers<p>::u;
  constexpr int g = PrimitiveRoot(p), after_pairs = 2 * p - 1;
  static_assert(std::size(u) == circuit.factors.count);

  T value[circuit.size];
  QUERN_UNROLL for (int n = 0; n < p; ++n) value[n] = x[n];
  QUERN_UNROLL for (int i = p; i < circuit.size; ++i) {
    const auto [left, right, subtract] = circuit.additions[i];
    value[i] = subtract ? value[left] - value[right] : value[left] + value[right];
  }

  // Adding to -0 changes no number, so the first addition to each share costs nothing.
  T share[circuit.size];
  QUERN_UNROLL for (int i = p; i < circuit.size; ++i) share[i] = -T{};
  x[0] += value[circuit.factors.at[0]];
  share[circuit.factors.at[0]] = x[0];
  QUERN_UNROLL for (int j = 0; j < circuit.factors.count; ++j) {
    share[circuit.factors.at[j]] += u[j] * value[circuit.factors.at[j]];
  }
  QUERN_UNROLL for (int i = circuit.size - 1; i >= after_pairs; --i) {
    const auto [left, right, subtract] = circuit.additions[i];
    share[left] += share[i];
    share[right] += subtract ? -share[i] : share[i];
  }

  QUERN_UNROLL for (int i = p; i < after_pairs; i += 2) {
    const int k = circuit.additions[i].left * g % p;
    x[k <= p / 2 ? k : p - k] = share[i];
    x[k <= p / 2 ? p - k : k] = k <= p / 2 ? share[i + 1] : -share[i + 1];
  }
}

}  // namespace quern
