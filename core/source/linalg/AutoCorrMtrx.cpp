// The five data matrices are those of Marple, Digital Spectral Analysis with Applications, 1987, chapter 8.

#include <algorithm>
#include <cmath>

#include "frame/memory.h"
#include "linalg/autocorrelation.h"
#include "linalg/products.h"
#include "platform/lapack.h"
#include "quern/linalg.h"

namespace quern {
namespace {

// What the sum of the lagged products of `count` samples is divided by.
double Weight(int32_t count, int32_t lag, int32_t method) {
  const auto rows = static_cast<double>(AutoCorrRows(count, lag, method));
  // The full method has n + lag rows but is divided by the samples alone: 10 samples at lag 3 give
  // 13 rows and a weight of 10.
  return method == kCorrelationFull ? count : rows;
}

// Row i runs back in time from sample first + i to first + i − lag, with zeros outside the block.
// Backward rows run forward in time and are conjugated.
template <class T>
void FillDataMatrix(const T* x, int32_t n, int32_t lag, int32_t method, T* data) {
  // The root of the weight goes into each element, so that Xᴴ·X comes out already divided by the
  // weight.
  const double scale = 1 / std::sqrt(Weight(n, lag, method));
  const auto sample = [=](int64_t m) { return m >= 0 && m < n ? x[m] * scale : T{}; };
  const int64_t rows = AutoCorrRows(n, lag, method);
  const int64_t backward_rows = method == kCorrelationForwardBackward ? rows / 2 : 0;
  const int64_t first = method == kCorrelationFull || method == kCorrelationPrewindowed ? 0 : lag;
  for (int64_t i = 0; i < rows - backward_rows; ++i) {
    for (int32_t k = 0; k <= lag; ++k) *data++ = sample(first + i - k);
  }
  for (int64_t i = 0; i < backward_rows; ++i) {
    for (int32_t k = 0; k <= lag; ++k) *data++ = Conj(sample(i + k));
  }
}

// R = Xᴴ·X.
void Gram(const double* data, int32_t rows, int32_t order, double* r) {
  RowMajorDgemm(CblasTrans, CblasNoTrans, order, order, rows, 1, data, order, data, order, 0, r);
}

void Gram(const Complex* data, int32_t rows, int32_t order, Complex* r) {
  const Complex one = 1.0, zero = 0.0;
  RowMajorZgemm(CblasConjTrans, CblasNoTrans, order, order, rows, &one, data, order, data, order, &zero, r);
}

// Brings the upper triangle of R up to date with the n samples at x, which follow the history in memory.
template <class T>
void AddBlock(const T* x, int32_t n, int32_t lag, int32_t method, int32_t count, T* r) {
  const double old_weight = Weight(count, lag, method), new_weight = Weight(count + n, lag, method);
  const auto lagged_sum = [=](int32_t j, int32_t k) { return DotConj(n, x - j, 1, x - k, 1); };
  // Where zeros follow the stream, each new product enters a whole diagonal at once.
  const bool by_diagonal = method == kCorrelationFull || method == kCorrelationPostwindowed;

  for (int32_t offset = 0; offset <= lag; ++offset) {
    T sum = 0.0;
    for (int32_t j = 0, k = offset; k <= lag; ++j, ++k) {
      // By diagonals, the sum found at j = 0 serves the whole diagonal. The other methods gain n
      // whole rows, whose products differ from element to element.
      if (j == 0 || !by_diagonal) sum = lagged_sum(j, k);
      // A backward row is a forward one reversed and conjugated, so its share of (j, k) is the
      // conjugate of the forward share of (lag − j, lag − k).
      if (method == kCorrelationForwardBackward) sum += Conj(lagged_sum(lag - j, lag - k));
      T& element = r[j * (lag + 1) + k];
      // The old division is undone first: with weights 4 and then 6, an element 3 and a sum 6 give
      // (12 + 6) / 6 = 3.
      element = (element * old_weight + sum) / new_weight;
    }
  }
}

// Makes R exactly Hermitian from its upper triangle.
template <class T>
void Mirror(T* r, int32_t order) {
  for (int32_t j = 0; j < order; ++j) {
    T* const diagonal = r + j * order + j;
    *diagonal = Re(*diagonal);
    // The last row has nothing right of its diagonal, and the target would lie outside the matrix.
    if (j < order - 1) StridedConjCopy(order - 1 - j, diagonal + 1, 1, diagonal + order, order);
  }
}

}  // namespace

ErrorCode CheckAutoCorrLag(int32_t n, int32_t lag, int32_t method) {
  if (n < 1) return kErrEmptyInput;
  if (lag < 0) return kErrNegativeIndex;
  const bool unpadded = method == kCorrelationCovariance || method == kCorrelationForwardBackward;
  // Without padding a row needs lag + 1 samples: n = 4 allows lag 3, with one row, but not lag 4.
  // Later blocks must pass this too.
  return unpadded && lag >= n ? kErrTooFewPoints : kOk;
}

ErrorCode CheckAutoCorrStream(int32_t n, int32_t method, int32_t count) {
  if (method < kCorrelationFull || method > kCorrelationForwardBackward) return kErrInvalidSelector;
  if (count < 0) return kErrNegativeIndex;
  // Subtracting keeps the test itself from overflowing, given that n is at least 1.
  return count > kMaxInt32 - n ? kErrLengthTooLarge : kOk;
}

int64_t AutoCorrRows(int32_t n, int32_t lag, int32_t method) {
  switch (method) {
    case kCorrelationFull: return int64_t{n} + lag;
    case kCorrelationCovariance: return int64_t{n} - lag;
    case kCorrelationForwardBackward: return 2 * (int64_t{n} - lag);
    default: return n;
  }
}

// The correlation covers the stream so far, but `data` describes the new block alone, with zeros
// around it even when there is a history.
template <class T>
ErrorCode AutoCorrMtrx(const T* x, int32_t n, T* history, int32_t lag, int32_t method, T* correlation, T* data,
                       int32_t* count) {
  QUERN_TRY(CheckAutoCorrLag(n, lag, method));
  QUERN_TRY(CheckAutoCorrStream(n, method, *count));
  const Scratch<T> window(int64_t{lag} + n);
  if (!window) return kErrOutOfMemory;
  T* const block = std::copy_n(history, lag, window.data());
  std::copy_n(x, n, block);

  const int32_t order = lag + 1, total = *count + n;
  FillDataMatrix(block, n, lag, method, data);
  if (*count == 0) {
    Gram(data, static_cast<int32_t>(AutoCorrRows(n, lag, method)), order, correlation);
  } else if (method == kCorrelationPostwindowed && *count < lag) {
    // The first samples miss some columns, so no diagonal is uniform yet. But the history still has them all.
    const Scratch<T> whole(total, order);
    // Only `data` has changed by now; correlation, history and count still describe the stream
    // before this block.
    if (!whole) return kErrOutOfMemory;
    FillDataMatrix(block - *count, total, lag, method, whole.data());
    Gram(whole, total, order, correlation);
  } else {
    AddBlock(block, n, lag, method, *count, correlation);
  }
  Mirror(correlation, order);

  // A block shorter than lag keeps part of the older history: lag 3 and n = 2 leave its last
  // element and then the two new ones.
  std::copy_n(window + n, lag, history);
  *count = total;
  return kOk;
}

template ErrorCode AutoCorrMtrx(const double*, int32_t, double*, int32_t, int32_t, double*, double*, int32_t*);
template ErrorCode AutoCorrMtrx(const Complex*, int32_t, Complex*, int32_t, int32_t, Complex*, Complex*, int32_t*);

}  // namespace quern
