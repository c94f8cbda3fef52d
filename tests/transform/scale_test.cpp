// The transforms and spectra are homogeneous: x·2^k gives the result times 2^(k·degree). Over the whole range of
// doubles this finds every sum that overflows, or underflows, on the way to a result that does not.

#include <functional>
#include <span>
#include <string>

#include "support/scale.h"
#include "transform/definitions.h"

namespace quern::test {
namespace {

// One tolerance serves both the test that a scaled value fits the range and the comparison of the
// scaled results.
constexpr double kTolerance = 1e-12;

// What one run of an export gives. Real and complex results, vectors and matrices are all reduced
// to a flat list of complex values, so one comparison serves them all.
struct Outcome {
  ErrorCode status;
  Vector<Complex> values;
};

// Copies in storage order and drops the shape, so a matrix is later compared element by element
// and not by its sides.
template <class T, int Rank>
Vector<Complex> AsComplex(const Array<T, Rank>& x) {
  Vector<Complex> values(x.size());
  std::copy(x.begin(), x.end(), values.begin());
  return values;
}

// The output is taken by reference and read only in the body, after the call that makes the status
// has returned. That is why `Result(Export(..., out), out)` is right even though C++ leaves the
// order of evaluating arguments open.
template <class T, int Rank>
Outcome Result(ErrorCode status, const Array<T, Rank>& out) {
  return {status, AsComplex(out)};
}

// Values in [0.5, 1], whose sums grow with their number: that is where they overflow.
template <class T = double, std::integral... Extents>
Array<T, sizeof...(Extents)> Positive(Random& random, Extents... extents) {
  Array<T, sizeof...(Extents)> values = random.Values<T>(extents...);
  for (T& value : values) {
    if constexpr (kIsComplex<T>) {
      // Each part is mapped by itself: -1 goes to 0.5, 0 to 0.75 and 1 to 1. Both parts are then
      // positive, so neither cancels in a plain sum.
      value = {0.75 + 0.25 * value.re, 0.75 + 0.25 * value.im};
    } else {
      value = 0.75 + 0.25 * value;
    }
  }
  return values;
}

// The same with every other sign changed, whose spectrum peaks near the middle: the kernels of some primes reach it
// through sums larger than their results.
template <class T, int Rank>
Array<T, Rank> Alternating(Array<T, Rank> values) {
  // The index runs through storage, so in a matrix whose contiguous side is even, such as 4 or 6,
  // all its lines start with the same sign. Multiplying by -1.0 serves real and complex values
  // alike.
  for (int32_t i = 1; i < values.size(); i += 2) values[i] = -1.0 * values[i];
  return values;
}

// One export bound to one input, to be run later at many scales. The input is kept only to judge
// which scales fit, and `degree` says how the result grows: by 2^(k·degree) when the input grows
// by 2^k.
struct Case {
  std::string name;
  int degree;
  Vector<Complex> input;
  std::function<Outcome(int k)> run;
};

// An export of one input x, which `call` receives scaled by 2^k.
template <class In, class Call>
Case Unary(std::string name, In x, Call call, int degree = 1) {
  // The input and the call are captured by value because the case outlives this function. What
  // `call` itself holds by reference, such as a plan slot, belongs to the test and must live until
  // the cases have run.
  return {std::move(name), degree, AsComplex(x), [x, call](int k) { return call(TimesPowerOfTwo(x, k)); }};
}

// One of two inputs, both scaled.
template <class In, class Call>
Case Binary(std::string name, In x, In y, Call call) {
  // Scaling both inputs by 2^10 scales a product of them by 2^20, hence degree 2. Only x is stored
  // for judging the fit; it stands for y too, as the callers draw both from the same range of
  // magnitudes.
  return {std::move(name), 2, AsComplex(x),
          [x, y, call](int k) { return call(TimesPowerOfTwo(x, k), TimesPowerOfTwo(y, k)); }};
}

// Every pair of a length and a kind of input.
std::vector<std::pair<int32_t, bool>> Each(std::span<const int32_t> lengths, std::initializer_list<bool> kinds) {
  // The kind varies fastest: lengths 1 and 2 with {false, true} give (1, false), (1, true), (2,
  // false), (2, true).
  std::vector<std::pair<int32_t, bool>> pairs;
  for (const int32_t n : lengths) {
    for (const bool kind : kinds) pairs.emplace_back(n, kind);
  }
  return pairs;
}

// Compares each export with itself at another scale, so no known answers are needed. Multiplying
// by a power of two rounds nothing while values stay normal, so a difference beyond the tolerance
// points to the range and not to ordinary rounding. A failed status ends the whole check, whereas
// a wrong value is reported and the other cases go on.
void ExpectHomogeneous(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Outcome reference = c.run(0);
    ASSERT_EQ(reference.status, kOk) << c.name;
    // Both ends must fit. With degree 2 and values near 1, k = 600 leaves the input at 2^600 but
    // would put the result at 2^1200, beyond the largest double, so such a k proves nothing and is
    // left out.
    const auto fits = [&](int k) {
      return ScaleFits(c.input, k, kTolerance) && ScaleFits(reference.values, k * c.degree, kTolerance);
    };
    // With the highest and the lowest exponent that fit, where the result comes nearest the ends of the range.
    std::vector<int> exponents = ScaleExponents();
    // Doubles end below 2^1024, so for inputs between 0.5 and 1 the search starts out of range and
    // walks inwards. The first exponent that fits is therefore the highest one, and the loop must
    // stop there.
    for (int k = 1100; k > 0; --k) {
      if (fits(k)) {
        exponents.push_back(k);
        break;
      }
    }
    // The same from below: the smallest subnormal is 2^-1074, so 2^-1100 starts under it.
    for (int k = -1100; k < 0; ++k) {
      if (fits(k)) {
        exponents.push_back(k);
        break;
      }
    }
    for (const int k : exponents) {
      // The exponents of the fixed list are not chosen for this case and may not fit it. The two
      // found above pass again.
      if (!fits(k)) continue;
      const Outcome scaled = c.run(k);
      ASSERT_EQ(scaled.status, kOk) << c.name << " at 2^" << k;
      EXPECT_TRUE(ScaledAgree(scaled.values, reference.values, k * c.degree, kTolerance)) << c.name;
    }
  }
}

// The lengths take each kind of factor: none, codelets, a prime without one, primes by Rader's method, and 107, whose
// Rader transform of 106 = 2·53 takes Rader's method again.
constexpr int32_t kLengths[] = {1, 2, 23, 29, 43, 53, 64, 107};

// Only builds the cases and leaves running them to the last line. The plan slots and the instance
// are thus shared by all the lengths, and a slot filled for one length is later passed in for
// another.
TEST(Scale, Fft) {
  PlanCell* slot = nullptr;
  PlanCell* slots[2] = {};
  Instance instance;
  Random random;
  std::vector<Case> cases;
  for (const auto& entry : Each(kLengths, {false, true})) {
    const int32_t n = entry.first;
    const bool alternating = entry.second;
    const std::string size = std::to_string(n) + (alternating ? " alternating" : "");
    // All draws come from one generator in order, so a draw added here changes the data of every
    // later case.
    const auto xs = alternating ? Alternating(Positive(random, n)) : Positive(random, n);
    const auto zs = alternating ? Alternating(Positive<Complex>(random, n)) : Positive<Complex>(random, n);
    for (const int32_t shift : {0, 1}) {
      const std::string name = size + (shift ? " centred" : "");
      // Within the input, and padded with zeros.
      cases.push_back(Unary("CxQXFFTH80 " + name, zs, [&, n, shift](auto z) {
        // The slot is captured by reference, as it lives to the end of the test. The length and
        // the shift are captured by value, since these loop variables are gone when the case runs.
        const Vector<Complex> out;
        return Result(CxQXFFTH80(z, out, &slot, 0, n, shift), out);
      }));
      // Padding by three also changes the factors: 64 becomes the prime 67, 43 becomes 46 = 2·23
      // and 107 becomes 110 = 2·5·11.
      cases.push_back(Unary("CxQXFFTH80 padded " + name, zs, [&, n, shift](auto z) {
        const Vector<Complex> out;
        return Result(CxQXFFTH80(z, out, &slot, 0, n + 3, shift), out);
      }));
      cases.push_back(Unary("ReQXFFTH80 " + name, xs, [&, n, shift](auto x) {
        const Vector<Complex> out;
        return Result(ReQXFFTH80(x, out, &slot, 0, n, shift), out);
      }));
      cases.push_back(Unary("ReQXFFTH80_IDP padded " + name, xs, [&, n, shift](auto x) {
        const Vector<Complex> out;
        return Result(ReQXFFTH80_IDP(x, out, instance, 0, n + 3, shift), out);
      }));
      cases.push_back(Unary("InvCxQXFFTH80 " + name, zs, [&, shift](auto z) {
        const Vector<Complex> out;
        return Result(InvCxQXFFTH80(z, out, &slot, shift), out);
      }));
      cases.push_back(Unary("InvCxQXFFTH80_IDP " + name, zs, [&, shift](auto z) {
        const Vector<Complex> out;
        return Result(InvCxQXFFTH80_IDP(z, out, instance, shift), out);
      }));
      // The input has no conjugate symmetry although the result is real. That does not matter
      // here, since only the effect of scaling is compared.
      cases.push_back(Unary("InvReQXFFTH80 " + name, zs, [&, shift](auto z) {
        const Vector<> out;
        return Result(InvReQXFFTH80(z, out, &slot, shift), out);
      }));
    }
    // These two take no shift, so they stand outside the loop over it.
    cases.push_back(Unary("ReQXFFTHCH " + size, xs, [&](auto x) {
      const Vector<> out;
      return Result(ReQXFFTHCH(x, out, &slot), out);
    }));
    cases.push_back(Unary("InvReQXFFTHCH " + size, xs, [&](auto x) {
      const Vector<> out;
      return Result(InvReQXFFTHCH(x, out, &slot), out);
    }));
  }
  // One side of one, which takes no transform; odd and even sides; a side by Rader's method.
  for (const auto& shape : {std::pair{1, 1}, {4, 6}, {5, 7}, {2, 53}, {53, 3}, {3, 43}, {29, 2}}) {
    const int32_t rows = shape.first, cols = shape.second;
    const std::string size = std::to_string(rows) + " x " + std::to_string(cols);
    const auto xs = Alternating(Positive(random, rows, cols));
    const auto zs = Alternating(Positive<Complex>(random, rows, cols));
    for (const int32_t shift : {0, 1}) {
      const std::string name = size + (shift ? " centred" : "");
      cases.push_back(Unary("CxFFT2D_H " + name, zs, [&, rows, cols, shift](auto z) {
        const Matrix<Complex> out;
        return Result(CxFFT2D_H(z, 0, 0, rows, cols, shift, out, &slots[0], &slots[1]), out);
      }));
      // 4 x 6 is padded to 5 x 8 and 2 x 53 to 3 x 55: the rows change parity and the columns keep
      // theirs.
      cases.push_back(Unary("ReFFT2D_H padded " + name, xs, [&, rows, cols, shift](auto x) {
        const Matrix<Complex> out;
        return Result(ReFFT2D_H(x, 0, 0, rows + 1, cols + 2, shift, out, &slots[0], &slots[1]), out);
      }));
      cases.push_back(Unary("CxInvFFT2D_H " + name, zs, [&, shift](auto z) {
        const Matrix<Complex> out;
        return Result(CxInvFFT2D_H(z, shift, out, &slots[0], &slots[1]), out);
      }));
      cases.push_back(Unary("ReInvFFT2D_H_IDP " + name, zs, [&, shift](auto z) {
        const Matrix<> out;
        return Result(ReInvFFT2D_H_IDP(z, shift, out, instance), out);
      }));
    }
  }
  ExpectHomogeneous(cases);
}

TEST(Scale, RealTransforms) {
  PlanCell* slot = nullptr;
  PlanCell* slots[2] = {};
  Instance instance;
  Random random;
  std::vector<Case> cases;
  // Odd and even lengths take different paths in the cosine transforms, and one value none in Hartley's and Hilbert's.
  constexpr int32_t kRealLengths[] = {1, 2, 9, 43, 53, 64, 86};
  for (const auto& entry : Each(kRealLengths, {false, true})) {
    const int32_t n = entry.first;
    const bool alternating = entry.second;
    const std::string size = std::to_string(n) + (alternating ? " alternating" : "");
    const auto xs = alternating ? Alternating(Positive(random, n)) : Positive(random, n);
    cases.push_back(Unary("DCT_1DH " + size, xs, [&](auto x) {
      const Vector<> out;
      return Result(DCT_1DH(x, out, 0, &slot), out);
    }));
    cases.push_back(Unary("InvDCT_1DH " + size, xs, [&](auto x) {
      const Vector<> out;
      return Result(InvDCT_1DH(x, out, &slot), out);
    }));
    // One value of padding turns odd lengths into even ones and the reverse, such as 53 into 54
    // and 64 into 65.
    cases.push_back(Unary("DST_1DH padded " + size, xs, [&, n](auto x) {
      const Vector<> out;
      return Result(DST_1DH(x, out, n + 1, &slot), out);
    }));
    cases.push_back(Unary("InvDST_1DH_IDP " + size, xs, [&](auto x) {
      const Vector<> out;
      return Result(InvDST_1DH_IDP(x, out, instance), out);
    }));
    // From here on the exports work in place: the scaled input is overwritten and is itself the
    // result, so there is no separate output.
    cases.push_back(Unary("FHTH " + size, xs, [&](Vector<> x) { return Result(FHTH(x, &slot), x); }));
    cases.push_back(Unary("InvFHTH " + size, xs, [&](Vector<> x) { return Result(InvFHTH(x, &slot), x); }));
    cases.push_back(Unary("InvFHTH_IDP " + size, xs, [&](Vector<> x) { return Result(InvFHTH_IDP(x, instance), x); }));
    cases.push_back(Unary("FastHilbertTransformH " + size, xs,
                          [&](Vector<> x) { return Result(FastHilbertTransformH(x, &slot), x); }));
    cases.push_back(Unary("InvFastHilbertTransformH_IDP " + size, xs,
                          [&](Vector<> x) { return Result(InvFastHilbertTransformH_IDP(x, instance), x); }));
  }
  for (const auto& shape : {std::pair{1, 1}, {4, 7}, {9, 2}}) {
    const int32_t rows = shape.first, cols = shape.second;
    const std::string size = std::to_string(rows) + " x " + std::to_string(cols);
    const auto xs = Positive(random, rows, cols);
    for (const auto& named : {std::pair{"DCT_2DH ", &DCT_2DH}, {"DST_2DH ", &DST_2DH}}) {
      const auto transform = named.second;
      const std::string name = named.first;
      cases.push_back(Unary(name + size, xs, [&, transform](auto x) {
        const Matrix<> out;
        return Result(transform(x, out, 0, 0, &slots[0], &slots[1]), out);
      }));
    }
    // A separate loop, because the inverses take no sizes and their function pointers have another
    // type than the forward ones.
    for (const auto& named : {std::pair{"InvDCT_2DH ", &InvDCT_2DH}, {"InvDST_2DH ", &InvDST_2DH}}) {
      const auto transform = named.second;
      const std::string name = named.first;
      cases.push_back(Unary(name + size, xs, [&, transform](auto x) {
        const Matrix<> out;
        return Result(transform(x, out, &slots[0], &slots[1]), out);
      }));
    }
  }
  ExpectHomogeneous(cases);
}

TEST(Scale, ChirpAndZak) {
  PlanCell* slot = nullptr;
  Random random;
  std::vector<Case> cases;
  for (const int32_t n : {1, 7, 64, 100}) {
    const std::string size = std::to_string(n);
    const auto xs = Positive(random, n);
    const auto zs = Positive<Complex>(random, n);
    // On the unit circle, and on a spiral.
    for (const auto& contour : {std::pair{Complex(1), Root(1, n)}, {Polar(1.001, 0.3), Polar(0.9999, -0.11)}}) {
      const Complex a = contour.first, w = contour.second;
      // Each algorithm is measured against its own unscaled run, not against the other one.
      for (const uint32_t algorithm : {kChirpZDirect, kChirpZConvolution}) {
        const std::string name = size + " by " + std::to_string(algorithm) + (a == 1 ? "" : " on a spiral");
        // The export takes the addresses of a and w, so the lambda keeps its own copies; those of
        // the loop no longer exist when the case runs. On the spiral the powers stay moderate:
        // 0.9999 to the power 99·199, the largest product of indices for 100 inputs and 200
        // outputs, is still about 0.14.
        cases.push_back(Unary("ChirpZT_head " + name, xs, [a, w, algorithm](auto x) {
          const Vector<Complex> out;
          return Result(ChirpZT_head(x, &a, &w, 0, algorithm, out), out);
        }));
        cases.push_back(Unary("CxChirpZT_head " + name, zs, [a, w, algorithm](auto z) {
          const Vector<Complex> out;
          return Result(CxChirpZT_head(z, &a, &w, 2 * z.size(), algorithm, out), out);
        }));
      }
    }
    // A flat transform, which the convolution reaches through sums of n values.
    const Vector<> impulse(n);
    // The rest stay zero. Only index 0 counts, where every power is 1, so each output is 0.75
    // whatever w is.
    impulse[0] = 0.75;
    for (const uint32_t algorithm : {kChirpZDirect, kChirpZConvolution}) {
      cases.push_back(Unary("ChirpZT_head of an impulse " + size + " by " + std::to_string(algorithm), impulse,
                            [algorithm](auto x) {
                              const Complex a = 1, w = Root(1, x.size());
                              const Vector<Complex> out;
                              return Result(ChirpZT_head(x, &a, &w, 0, algorithm, out), out);
                            }));
    }
    // All of the values, and the half of them that lies nearest the unit circle.
    const Complex w = Root(1, n), spiral = 1.01 * w, one = 1;
    cases.push_back(Unary("InvChirpZT_head " + size, zs, [w, one](auto z) {
      const Vector<Complex> out;
      return Result(InvChirpZT_head(z, &one, &w, 0, out), out);
    }));
    // At least one value is asked for: length 7 gives 3, but length 1 would give 0 without the
    // maximum.
    cases.push_back(Unary("InvChirpZT_head of half " + size, zs, [spiral, one](auto z) {
      const Vector<Complex> out;
      return Result(InvChirpZT_head(z, &one, &spiral, std::max(1, z.size() / 2), out), out);
    }));
    cases.push_back(Unary("ReDZTH " + size, xs, [&, n](auto x) {
      const Vector<Complex> out;
      return Result(ReDZTH(x, 3, 5, -1, n, out, &slot), out);
    }));
    cases.push_back(Unary("CxDZTH " + size, zs, [&, n](auto z) {
      const Vector<Complex> out;
      return Result(CxDZTH(z, 2, n, 0, n, out, &slot), out);
    }));
  }
  // A chirp so much longer than x that the convolution takes it in blocks.
  const auto zs = Positive<Complex>(random, 7);
  cases.push_back(Unary("CxChirpZT_head 7 to 2000 by 1", zs, [](auto z) {
    const Complex a = 1, w = Root(1, 2000);
    const Vector<Complex> out;
    return Result(CxChirpZT_head(z, &a, &w, 2000, kChirpZConvolution, out), out);
  }));
  ExpectHomogeneous(cases);
}

TEST(Scale, Spectra) {
  PlanCell* slot = nullptr;
  Instance instance;
  Random random;
  std::vector<Case> cases;
  constexpr int32_t kSpectrumLengths[] = {1, 2, 12, 43, 53, 107};
  for (const auto& entry : Each(kSpectrumLengths, {false, true})) {
    const int32_t n = entry.first;
    const bool alternating = entry.second;
    const std::string size = std::to_string(n) + (alternating ? " alternating" : "");
    const auto xs = Positive(random, n);
    const auto zs = Positive<Complex>(random, n);
    // Only the second input alternates. The first stays positive, so its spectrum peaks at
    // frequency zero while the other peaks near the middle, and the cross spectrum multiplies
    // large values by small ones.
    const auto ys = alternating ? Alternating(Positive(random, n)) : Positive(random, n);
    const auto vs = alternating ? Alternating(Positive<Complex>(random, n)) : Positive<Complex>(random, n);
    // The result is quadratic in x, which the final 2 states. With the default of 1 the scaled
    // spectrum would be compared with the wrong power of two.
    cases.push_back(Unary(
        "SpectrumH " + size, xs, [&](Vector<> x) { return Result(SpectrumH(x, &slot), x); }, 2));
    cases.push_back(Unary(
        "CxSpectrumH_IDP " + size, zs,
        [&](auto z) {
          const Vector<> out;
          return Result(CxSpectrumH_IDP(z, out, instance), out);
        },
        2));
    cases.push_back(Binary("CrossSpectrumH " + size, xs, ys, [&](auto x, auto y) {
      const Vector<Complex> out;
      return Result(CrossSpectrumH(x, y, out, &slot), out);
    }));
    cases.push_back(Binary("CxCrossSpectrumH " + size, zs, vs, [&](auto z, auto v) {
      const Vector<Complex> out;
      return Result(CxCrossSpectrumH(z, v, out, &slot), out);
    }));
  }
  ExpectHomogeneous(cases);
}

}  // namespace
}  // namespace quern::test
