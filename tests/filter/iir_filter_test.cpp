/*
 * Checks the block-by-block filters and the zero-phase filters against a plain difference equation
 * run over the whole signal at once. ExpectStream passes one signal to a filter whole and then in
 * growing blocks, so the state carried from call to call is under test as well as the output.
 * CheckCascades and CheckDirectForm wrap entries of differing signatures into the single callable
 * that it needs. The zero-phase tests compare with a padded stream that is filtered, reversed
 * block by block and filtered again. The error tests fix which arguments end emptied, resized or
 * untouched.
 */
#include "response.h"

namespace quern::test {
namespace {

constexpr uint8_t kFresh = 0, kKeep = 1;

// The difference equation, from rest.
template <class Input, class Coefficient>
auto Recursion(const Vector<Input>& x, const Vector<Coefficient>& a, const Vector<Coefficient>& b) {
  // The element type is that of the product, so a real signal with complex coefficients gives a
  // complex output.
  Vector<decltype(x[0] * b[0])> y(x.size());
  for (int32_t i = 0; i < x.size(); ++i) {
    for (int32_t k = 0; k < b.size() && k <= i; ++k) y[i] += b[k] * x[i - k];
    for (int32_t k = 1; k < a.size() && k <= i; ++k) y[i] -= a[k] * y[i - k];
    // Dividing last means that y[i - k] above is already normalized. An empty `a` is a filter
    // without feedback and has no divisor.
    if (a.size() > 0) y[i] /= a[0];
  }
  return y;
}

template <class T>
Vector<T> Recursion(Vector<T> x, const Cascade& cascade) {
  const int32_t q = cascade.order();
  for (int32_t j = 0; j < cascade.sections(); ++j) {
    // A cascade stores q feedback coefficients a section without the leading 1, which is put back
    // here. For q = 2, section 1 takes reverse[2..3] and forward[3..5].
    std::vector<double> a{1};
    Append(Slice(cascade.reverse, q * j, q * (j + 1)), &a);
    x = Recursion(x, Vector<>(a), Slice(cascade.forward, (q + 1) * j, (q + 1) * (j + 1)));
  }
  return x;
}

// Feedback this weak is stable.
template <class T>
Vector<T> Feedback(int32_t n, Random* random) {
  Vector<T> a = random->Values<T>(n);
  for (T& coefficient : a) coefficient *= 0.2;
  return a;
}

Cascade RandomCascade(int32_t structure, int32_t sections, Random* random) {
  const int32_t q = 2 + 2 * structure;
  return {structure, Feedback<double>(q * sections, random), random->Values((q + 1) * sections)};
}

// `filter(block, flag)` gives a block's output. Its first call leaves a state that the second must not use.
template <class Input, class Output, class Filter>
void ExpectStream(const Vector<Input>& x, const Vector<Output>& expected, Filter filter) {
  // The caller's state has lengths that do not fit the filter, so even with kKeep this call has to
  // start from rest.
  const Vector<Output> whole = filter(x, kKeep);
  EXPECT_TRUE(AllNear(whole, expected, 1e-12));
  std::vector<Output> joined;
  // Blocks of 1, 2, 3, ... samples start at 0, 1, 3, 6 and so on. Of 60 samples the last block
  // starts at 55 and is cut from 11 samples to 5.
  for (int32_t first = 0, size = 1; first < x.size(); first += size++) {
    // The whole run left a state of the right length, so only the flag can reject it: 2 has to
    // start afresh, as 0 does.
    Append(filter(Slice(x, first, std::min(first + size, x.size())), first == 0 ? 2 : kKeep), &joined);
  }
  // Equality is exact: where the signal is cut must not change even the rounding.
  EXPECT_EQ(Vector<Output>(joined), whole);
}

template <class T, class Entry>
void CheckCascades(Entry entry) {
  Random random;
  const Vector<T> x = random.Values<T>(60);
  for (const int32_t structure : {kSectionsSecondOrder, kSectionsFourthOrder}) {
    for (int32_t sections = 1; sections <= 9; ++sections) {
      const Cascade cascade = RandomCascade(structure, sections, &random);
      Vector<T> state{7};
      ExpectStream(x, Recursion(x, cascade), [&](Vector<T> block, uint8_t flag) {
        ErrorCode error;
        entry(block, &structure, cascade.reverse, cascade.forward, state, &flag, &error);
        EXPECT_EQ(error, kOk);
        return block;
      });
    }
  }
}

TEST(CascadeFilter, FollowsTheRecursionInBlocksOfAnySize) {
  CheckCascades<double>(IIR_Filter2);
  CheckCascades<Complex>(CxSigIIR_Filter2);
}

TEST(CascadeFilter, KeepsItsInnerValuesLatestFirst) {
  Vector<> x{1, 0, 0}, state;
  ErrorCode error;
  // The inner values are w[n] = x[n] + 0.5·w[n - 1] = 1, 0.5, 0.25, and the last two are kept. The
  // forward 3 has no part in them; stored outputs would be 0.75 and 1.5.
  IIR_Filter2(x, In(0), Vector<>{-0.5, 0}, Vector<>{3, 0, 0}, state, &kFresh, &error);
  EXPECT_EQ(state, (Vector<>{0.25, 0.5}));
}

TEST(CascadeFilter, Errors) {
  // The reverse and forward fields are array lengths, and the last two are the lengths of signal
  // and state after the call. The state covers the whole sections in reverse even when the arrays
  // are refused: 3 coefficients of order 2 make one section and a state of 2.
  const struct {
    int32_t samples, structure, reverse, forward;
    ErrorCode code;
    int32_t samples_left, state;
  } cases[] = {
      {0, 0, 2, 3, kErrEmptyInput, 0, 0},
      {5, 2, 2, 3, kErrInvalidSelector, 5, 0},
      {5, 0, 0, 0, kOk, 5, 0},
      {5, 0, 0, 3, kErrInconsistentSizes, 0, 0},
      {5, 0, 2, 0, kErrInconsistentSizes, 0, 0},
      {5, 0, 3, 3, kErrFilterArrays, 0, 2},
      {5, 0, 4, 5, kErrFilterArrays, 0, 4},
      {5, 1, 2, 3, kErrFilterArrays, 0, 0},
  };
  for (const auto& c : cases) {
    Vector<> x(c.samples), state;
    ErrorCode error;
    // Bad arguments are reported through `error` alone, while the return value stays kOk.
    EXPECT_EQ(IIR_Filter2(x, &c.structure, Vector<>(c.reverse), Vector<>(c.forward), state, &kKeep, &error), kOk);
    EXPECT_EQ(error, c.code);
    EXPECT_EQ(x.size(), c.samples_left);
    EXPECT_EQ(state, Vector<>(c.state));
  }
}

template <class Input, class Coefficient, class Entry>
void CheckDirectForm(Entry entry) {
  using Output = decltype(Input() * Coefficient());
  Random random;
  const Vector<Input> x = random.Values<Input>(60);
  for (const int32_t na : {0, 1, 4}) {
    for (const int32_t nb : {1, 6}) {
      const Vector<Coefficient> a = Feedback<Coefficient>(na, &random), b = random.Values<Coefficient>(nb);
      if (na > 0) a[0] += 2.0;
      Vector<Input> inputs{7};
      // With na = 4 these three values are as many as the feedback needs, but `inputs` never has
      // the nb - 1 values required. One misfit must discard both.
      Vector<Output> outputs{7, 7, 7};
      ExpectStream(x, Recursion(x, a, b), [&](Vector<Input> block, uint8_t flag) {
        // Where input and output types agree, the entry filters in place; otherwise it fills a
        // separate vector and takes no error argument.
        if constexpr (std::is_same_v<Input, Output>) {
          ErrorCode error;
          entry(block, a, b, inputs, outputs, &flag, &error);
          return block;
        } else {
          Vector<Output> y;
          entry(block, y, a, b, inputs, outputs, &flag);
          return y;
        }
      });
      // The input state is the last nb - 1 samples, oldest first: x[55..59] for nb = 6, nothing
      // for nb = 1.
      EXPECT_EQ(inputs, Slice(x, 61 - nb, 60));
    }
  }
}

TEST(DirectFilter, FollowsTheRecursionInBlocksOfAnySize) {
  CheckDirectForm<double, double>(IIR_Filter);
  CheckDirectForm<Complex, double>(CxSigIIR_Filter);
  CheckDirectForm<Complex, Complex>(CxIIR_Filter_H);
  CheckDirectForm<double, Complex>(CxIIRReSig_Filter_H);
}

TEST(DirectFilter, Errors) {
  const Vector<> none, three{1, 2, 3};
  Vector<> x = three, inputs, outputs{7};
  ErrorCode error;
  IIR_Filter(x, none, none, inputs, outputs, &kFresh, &error);
  EXPECT_EQ(error, kOk);
  // The second resize fails when `inputs` already has its two zeros, and the signal must still be
  // intact.
  HostFailResize(2);
  EXPECT_EQ(IIR_Filter(x, three, three, inputs, outputs, &kKeep, &error), kHostInjectedFailure);
  EXPECT_EQ(error, kErrOutOfMemory);
  EXPECT_EQ(x, three);
  EXPECT_EQ(inputs, Vector<>(2));
  EXPECT_TRUE(outputs.emptied());
  IIR_Filter(x, three, none, inputs, outputs, &kFresh, &error);
  EXPECT_EQ(error, kErrInconsistentSizes);
  EXPECT_TRUE(x.emptied());

  Vector<Complex> y{1}, one{1}, state;
  HostFailResize(1);
  EXPECT_EQ(CxIIRReSig_Filter_H(three, y, one, one, inputs, state, &kFresh), kErrOutOfMemory);
  EXPECT_TRUE(y.emptied());
}

// Block `index` of a stream of equal padded blocks, filtered as a whole in each of the two directions.
template <class Filter>
Vector<> ZeroPhase(const Vector<>& x, int32_t padding, int32_t index, Filter filter) {
  const int32_t length = x.size() + 2 * padding;
  Vector<> stream((index + 1) * length);
  for (int32_t k = 0; k <= index; ++k) std::copy(x.begin(), x.end(), &stream[k * length + padding]);
  for (int32_t pass = 0; pass < 2; ++pass) {
    stream = filter(stream);
    // Reversing inside each block makes the second pass run backwards in time there, yet still
    // carry its state from block to block. The second reversal restores the order.
    for (int32_t k = 0; k <= index; ++k) std::reverse(stream.begin() + k * length, stream.begin() + (k + 1) * length);
  }
  return Slice(stream, index * length + padding, (index + 1) * length - padding);
}

TEST(ZeroPhase, DirectFormPadsAndKeepsAStateForEachPass) {
  const Vector<> x = Random().Values(20), b{0.5, 0.3, -0.2, 0.1};
  for (const Vector<>& a : {Vector<>(), Vector<>{2}, Vector<>{1, -0.9, 0.1, 0, 0.05}}) {
    Vector<> states[4];
    // Here 2 means keep, and keep / 2 is the block's index: the first block, its continuation,
    // then a fresh start.
    for (const uint8_t keep : {0, 2, 0}) {
      const Vector<> y = x;
      ASSERT_EQ(zeroPhaseFiltH(y, a, b, states[0], states[1], states[2], states[3], keep), kOk);
      const auto filter = [&](const Vector<>& signal) { return Recursion(signal, a, b); };
      EXPECT_TRUE(AllNear(y, ZeroPhase(x, std::max(a.size(), 4), keep / 2, filter), 1e-13));
    }
  }
}

TEST(ZeroPhase, CascadePadsByItsOrder) {
  const Vector<> x = Random().Values(20);
  // The padding is one more than the summed section orders, without trailing zeros: 1 + 2 + 1 = 4,
  // then 2 + 2 + 1 = 5. In the last case a third coefficient of 0.01 makes the section count as
  // order 4, giving 5.
  const std::pair<Cascade, int32_t> cases[] = {
      {{kSectionsSecondOrder, {-0.9, 0, -1, 0.8}, {1, 1, 0, 0.1, 0.2, 0.1}}, 4},
      {{kSectionsSecondOrder, {-0.9, 0, -1, 0.8}, {1, 1, 1, 0.1, 0.2, 0.1}}, 5},
      {{kSectionsFourthOrder, {-1, 0.8, 0, 0}, {1, 0, -1, 0, 0}}, 3},
      {{kSectionsFourthOrder, {-1, 0.8, 0.01, 0}, {1, 0, -1, 0, 0}}, 5},
  };
  for (const auto& c : cases) {
    const Cascade& cascade = c.first;
    Vector<> state1, state2;
    for (const uint8_t keep : {0, 2, 0}) {
      const Vector<> y = x;
      ASSERT_EQ(zeroPhaseCascadeFiltH(y, &cascade.structure, cascade.reverse, cascade.forward, state1, state2, keep),
                kOk);
      const auto filter = [&](const Vector<>& signal) { return Recursion(signal, cascade); };
      EXPECT_TRUE(AllNear(y, ZeroPhase(x, c.second, keep / 2, filter), 1e-12));
    }
  }
}

TEST(ZeroPhase, ErrorsLeaveTheSignal) {
  const Vector<> none, two{1, 2}, three{1, 2, 3}, x = three;
  Vector<> s[4];
  EXPECT_EQ(zeroPhaseFiltH(none, two, two, s[0], s[1], s[2], s[3], 0), kErrEmptyInput);
  EXPECT_EQ(zeroPhaseFiltH(x, two, none, s[0], s[1], s[2], s[3], 0), kErrInconsistentSizes);
  HostFailResize(3);
  EXPECT_EQ(zeroPhaseFiltH(x, two, two, s[0], s[1], s[2], s[3], 0), kHostInjectedFailure);
  EXPECT_TRUE(s[0].emptied() && s[1].emptied());
  EXPECT_EQ(zeroPhaseCascadeFiltH(x, In(0), none, three, s[0], s[1], 0), kErrInconsistentSizes);
  EXPECT_EQ(zeroPhaseCascadeFiltH(x, In(2), two, three, s[0], s[1], 1), kErrInvalidSelector);
  // The state has the length of the reverse coefficients although the selector was refused.
  EXPECT_EQ(s[1], Vector<>(2));
  EXPECT_EQ(zeroPhaseCascadeFiltH(x, In(1), two, three, s[0], s[1], 0), kErrFilterArrays);
  EXPECT_EQ(zeroPhaseCascadeFiltH(x, In(0), three, three, s[0], s[1], 0), kErrFilterArrays);
  // Unlike IIR_Filter, which empties its signal on inconsistent sizes, these calls leave it as it
  // was.
  EXPECT_EQ(x, three);
}

}  // namespace
}  // namespace quern::test
