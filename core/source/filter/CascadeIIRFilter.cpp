// A section's recursion is one chain of dependent operations. Several sections therefore go through the signal
// together, with their state in registers, and the processor overlaps their chains.

#include <algorithm>

#include "filter/iir_filter.h"

namespace quern {
namespace {

template <int kOrder, int kSections, class T>
void RunGroup(const T* x, int32_t n, const double* reverse, const double* forward, T* state, T* y) {
  // Local copies, which no store to y can change.
  double a[kSections][kOrder], b[kSections][kOrder + 1];
  T s[kSections][kOrder];
  for (int j = 0; j < kSections; ++j) {
    std::copy_n(reverse + j * kOrder, kOrder, a[j]);
    std::copy_n(forward + j * (kOrder + 1), kOrder + 1, b[j]);
    for (int k = 0; k < kOrder; ++k) s[j][k] = state[j * kOrder + k];
  }
  for (int32_t i = 0; i < n; ++i) {
    T v = x[i];
#pragma GCC unroll 4
    for (int j = 0; j < kSections; ++j) {
      // The newest values come last in both sums, as they are the last to be ready.
      T w = v;
      for (int k = kOrder - 1; k >= 0; --k) w = MulAdd(s[j][k], -a[j][k], w);
      v = s[j][kOrder - 1] * b[j][kOrder];
      for (int k = kOrder - 2; k >= 0; --k) v = MulAdd(s[j][k], b[j][k + 1], v);
      v = MulAdd(w, b[j][0], v);
      for (int k = kOrder - 1; k > 0; --k) s[j][k] = s[j][k - 1];
      s[j][0] = w;
    }
    y[i] = v;
  }
  for (int j = 0; j < kSections; ++j) {
    for (int k = 0; k < kOrder; ++k) state[j * kOrder + k] = s[j][k];
  }
}

// Groups of kGroup sections while there are enough, then smaller ones.
template <int kOrder, int kGroup, class T>
void RunSections(const T* x, int32_t n, int32_t sections, const double* reverse, const double* forward, T* state,
                 T* y) {
  for (; sections >= kGroup; sections -= kGroup) {
    RunGroup<kOrder, kGroup>(x, n, reverse, forward, state, y);
    x = y;
    reverse += kGroup * kOrder;
    forward += kGroup * (kOrder + 1);
    state += kGroup * kOrder;
  }
  if constexpr (kGroup > 1) RunSections<kOrder, kGroup - 1>(x, n, sections, reverse, forward, state, y);
}

template <class T>
ErrorCode Cascade(const T* x, int32_t n, IIRFilterRecord* record, T* y) {
  if (record->order < 1) return kErrFilterArrays;
  const int32_t sections = record->order - record->order / 2;
  const int64_t q = record->reverseCount / sections;
  if ((q != 2 && q != 4) || record->reverseCount != q * sections || record->forwardCount != (q + 1) * sections ||
      record->stateCount != record->reverseCount) {
    return kErrFilterArrays;
  }
  T* const state = static_cast<T*>(record->state);
  if (record->initState) std::fill_n(state, record->stateCount, 0);
  record->initState = 0;
  if (n < 1) return kErrEmptyInput;

  const auto run = q == 2 ? RunSections<2, 4, T> : RunSections<4, 2, T>;
  run(x, n, sections, record->reverseCoefs, record->forwardCoefs, state, y);
  return kOk;
}

}  // namespace

IIRFilterRecord CascadeRecord(int32_t structure, double* reverse, int32_t reverse_count, double* forward,
                              int32_t forward_count) {
  const bool second_order = structure == kSectionsSecondOrder;
  return {.filterType = second_order ? kFilterLowpass : kFilterBandpass,
          .order = second_order ? reverse_count : reverse_count / 2,
          .reverseCount = reverse_count,
          .reverseCoefs = reverse,
          .forwardCount = forward_count,
          .forwardCoefs = forward,
          .structure = structure};
}

ErrorCode CascadeIIRFilter(const double* x, int32_t n, IIRFilterRecord* record, double* y) {
  return Cascade(x, n, record, y);
}

ErrorCode CxSigCascadeIIRFilter(const Complex* x, int32_t n, IIRFilterRecord* record, Complex* y) {
  return Cascade(x, n, record, y);
}

}  // namespace quern
