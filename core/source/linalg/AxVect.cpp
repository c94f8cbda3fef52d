#include "linalg/products.h"

namespace quern {
namespace {

// One sum waits for each multiply-add in turn; several rows at a time keep the processor busy.
template <int kRows, class T>
void MultiplyRows(const T* a, int32_t n, const T* x, T* y) {
  T sums[kRows] = {};
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t row = 0; row < kRows; ++row) sums[row] = MulAdd(a[row * n + j], x[j], sums[row]);
  }
  std::copy_n(sums, kRows, y);
}

}  // namespace

template <class T>
ErrorCode AxVect(const T* a, int32_t m, int32_t n, const T* x, T* y) {
  if (m < 0 || n < 0) return kErrNegativeSize;
  if (n == 0) return kOk;
  constexpr int kRows = 4;
  int32_t i = 0;
  for (; m - i >= kRows; i += kRows) MultiplyRows<kRows>(a + i * n, n, x, y + i);
  for (; i < m; ++i) MultiplyRows<1>(a + i * n, n, x, y + i);
  return kOk;
}

template ErrorCode AxVect(const double*, int32_t, int32_t, const double*, double*);
template ErrorCode AxVect(const Complex*, int32_t, int32_t, const Complex*, Complex*);

}  // namespace quern
