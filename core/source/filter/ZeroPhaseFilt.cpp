/*
 * Filters a signal forwards and then backwards, so that the phase shifts of the two passes cancel.
 * Both entry points wrap their filter in a pass with a separate state for each direction, and
 * ThereAndBack runs it over a zero-padded copy of the input.
 */
#include <algorithm>

#include "filter/iir_filter.h"
#include "frame/memory.h"

namespace quern {
namespace {

// `pass(signal, length, backwards)` filters in place.
template <class Pass>
ErrorCode ThereAndBack(const double* x, int32_t n, int64_t padding, Pass pass, double* y) {
  Scratch<double> padded(n + 2 * padding);
  if (!padded) return kErrOutOfMemory;
  const auto length = static_cast<int32_t>(n + 2 * padding);
  double* const middle = std::fill_n(padded.data(), padding, 0);
  std::fill_n(std::copy_n(x, n, middle), padding, 0);

  QUERN_TRY(pass(padded, length, false));
  // The padding is reversed too, so the second pass starts in what the first left ringing after
  // the signal's end.
  std::reverse(padded.data(), padded + length);
  QUERN_TRY(pass(padded, length, true));
  // Equal padding on both sides keeps the signal at `middle` after the reversal, and this copy
  // restores its order.
  std::reverse_copy(middle, middle + n, y);
  return kOk;
}

// One more than the order of the cascade. Its first section may be of half the order of the others.
int64_t CascadePadding(int32_t q, const double* a, int32_t na, const double* b) {
  const auto ends_in_zeros = [q](const double* end) {
    return std::all_of(end - q / 2, end, [](double coefficient) { return coefficient == 0; });
  };
  // With q = 4 and na = 8 the order is 8 and the padding 9, or 7 if a3, a4, b3 and b4 of the first
  // section are zero.
  const int64_t order = na / q * q;
  return (ends_in_zeros(a + q) && ends_in_zeros(b + q + 1) ? order - q / 2 : order) + 1;
}

}  // namespace

ErrorCode ZeroPhaseFiltCore(const double* x, int32_t n, const double* a, double* a_state1, double* a_state2, int32_t na,
                            const double* b, double* b_state1, double* b_state2, int32_t nb, double* y) {
  const auto pass = [&](double* signal, int32_t length, bool backwards) {
    return IIRFilterCore(signal, length, a, backwards ? a_state2 : a_state1, na, b, backwards ? b_state2 : b_state1, nb,
                         signal);
  };
  return ThereAndBack(x, n, std::max(na, nb), pass, y);
}

ErrorCode ZeroPhaseCascadeFiltCore(const double* x, int32_t n, const int32_t* structure, double* a, int32_t na,
                                   double* b, int32_t nb, double* state1, int32_t state_count1, double* state2,
                                   int32_t state_count2, double* y) {
  // With both arrays empty, y is left as it was.
  if (na < 1 && nb < 1) return kOk;
  if (na < 1 || nb < 1) return kErrInconsistentSizes;
  if (!IsStructure(*structure)) return kErrInvalidSelector;
  const int32_t q = SectionOrder(*structure);
  // CascadePadding reads the whole tail of the first section, so one must be there.
  if (na < q || nb < q + 1) return kErrFilterArrays;

  IIRFilterRecord record = CascadeRecord(*structure, a, na, b, nb);
  const auto pass = [&](double* signal, int32_t length, bool backwards) {
    record.state = backwards ? state2 : state1;
    record.stateCount = backwards ? state_count2 : state_count1;
    return CascadeIIRFilter(signal, length, &record, signal);
  };
  return ThereAndBack(x, n, CascadePadding(q, a, na, b), pass, y);
}

}  // namespace quern
