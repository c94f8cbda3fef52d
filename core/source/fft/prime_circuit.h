// The additions of the kernel of a prime p, worked out by the compiler.
//
// With a primitive root g, X[g^(l+1)] - x[0] is the cyclic correlation of v[m] = x[g^m] with roots of unity (Rader). It
// is laid out along one axis for each prime power in p - 1 (Agarwal and Cooley, IEEE Trans. ASSP 25, 1977). Along each
// axis v is split into its residues modulo the cyclotomic polynomials, and each residue is spread into the factors of
// a Karatsuba or Toom-Cook product. Every factor meets one constant, and the same additions, transposed, then give the
// result (Selesnick and Burrus, IEEE Trans. SP 44, 1996).

#pragma once

#include "fft/roots.h"

namespace quern {

// A value of the circuit, or several along one axis. The first p values are the inputs.
struct CircuitValues {
  static constexpr int kCapacity = 140;

  constexpr void Append(int value) { at[count++] = value; }

  int at[kCapacity] = {};
  int count = 0;
};

class PrimeCircuit {
 public:
  struct Addition {
    int left, right;
    bool subtract;
  };

  constexpr explicit PrimeCircuit(int p) : size(p) {
    int lengths[kMaxAxes] = {}, axes = 0;
    for (int rest = p - 1; rest > 1; ++axes) {
      lengths[axes] = 1;
      for (const int q = SmallestPrimeFactor(rest); rest % q == 0; rest /= q) lengths[axes] *= q;
    }

    // The sums x[n] + x[p - n] and their differences come first. They are also the first fold of the first axis.
    const int half = (p - 1) / 2;
    factors.count = p - 1;
    for (int m = 0, n = 1; m < p - 1; ++m, n = n * PrimitiveRoot(p) % p) {
      int index = 0;
      for (int axis = 0; axis < axes; ++axis) index = index * lengths[axis] + m % lengths[axis];
      if (index >= half) continue;
      factors.at[index] = Add(n, p - n);
      factors.at[index + half] = Subtract(n, p - n);
    }

    for (int axis = 0, inner = p - 1; axis < axes; ++axis) {
      inner /= lengths[axis];
      const int unfolded = axis == 0 ? lengths[axis] / 2 : lengths[axis];
      AlongAxis(lengths[axis], inner, [&](const CircuitValues& line) { return Residues(line, unfolded); });
    }
    for (int axis = 0, inner = p - 1; axis < axes; ++axis) {
      inner /= lengths[axis];
      AlongAxis(lengths[axis], inner, [&](const CircuitValues& line) { return Factors(line); });
    }
  }

  // Value i, for p <= i < size, is made by additions[i]. Values p + 2t and p + 2t + 1 are the sum and the difference of
  // the pair t.
  Addition additions[512] = {};
  int size;

  // The values to multiply, row-major over the axes. The first is the sum of x[1] to x[p - 1].
  CircuitValues factors;

 private:
  static constexpr int kMaxAxes = 3;

  constexpr int Add(int left, int right, bool subtract = false) {
    additions[size] = {left, right, subtract};
    return size++;
  }
  constexpr int Subtract(int left, int right) { return Add(left, right, true); }

  // Replaces every line of `length` factors that lie `inner` apart by what `map` makes of it.
  template <class Map>
  constexpr void AlongAxis(int length, int inner, Map map) {
    CircuitValues result;
    for (int outer = 0; outer < factors.count / (length * inner); ++outer) {
      for (int i = 0; i < inner; ++i) {
        CircuitValues line;
        for (int k = 0; k < length; ++k) line.Append(factors.at[(outer * length + k) * inner + i]);
        const CircuitValues mapped = map(line);
        for (int k = 0; k < mapped.count; ++k) result.at[(outer * mapped.count + k) * inner + i] = mapped.at[k];
        result.count += mapped.count;
      }
    }
    factors = result;
  }

  // Splits the first `unfolded` coefficients of a polynomial whose length is a power of the prime q. The residue modulo
  // the cyclotomic polynomial of d ends up from d/q to d - 1, and the sum at 0.
  constexpr CircuitValues Residues(CircuitValues line, int unfolded) {
    const int q = SmallestPrimeFactor(line.count);
    for (int d = unfolded; d > 1; d /= q) {
      const CircuitValues c = line;
      const int folded = d / q, top = d - folded;
      for (int k = 0; k < top; ++k) line.at[folded + k] = Subtract(c.at[k], c.at[top + k % folded]);
      for (int k = folded; k < d; ++k) line.at[k % folded] = Add(line.at[k % folded], c.at[k]);
    }
    return line;
  }

  constexpr CircuitValues Factors(const CircuitValues& residues) {
    const int q = SmallestPrimeFactor(residues.count);
    CircuitValues out;
    for (int d = 1; d <= residues.count; d *= q) Spread(residues.at + d / q, d - d / q, out);
    return out;
  }

  // Karatsuba takes the two halves and their sum; Toom-Cook the values of a quadratic at 0, 1, -1, 2 and infinity.
  constexpr void Spread(const int* e, int count, CircuitValues& out) {
    if (count == 1) {
      out.Append(e[0]);
    } else if (count == 3) {
      const int ends = Add(e[0], e[2]), at_one = Add(ends, e[1]), at_minus_one = Subtract(ends, e[1]);
      const int partial = Add(at_one, e[2]), at_two = Subtract(Add(partial, partial), e[0]);
      for (const int value : {e[0], at_one, at_minus_one, at_two, e[2]}) out.Append(value);
    } else {
      const int half = count / 2;
      int sums[4] = {};
      for (int k = 0; k < half; ++k) sums[k] = Add(e[k], e[half + k]);
      Spread(e, half, out);
      Spread(e + half, half, out);
      Spread(sums, half, out);
    }
  }
};

}  // namespace quern
