// Balancing and its inverse, by LAPACK. Parlett and Reinsch, Numerische Mathematik 13, 1969.

#include "frame/floating.h"
#include "linalg/hessenberg.h"
#include "linalg/lapack_support.h"
#include "quern/linalg.h"

namespace quern {
namespace {

// A job is both an index into these letters and a pair of bits that the functions below test, so
// the letters must stand in the numeric order of the constants.
constexpr char kJobLetters[] = "NPSB";

bool IsBalanceJob(int32_t job) { return job >= kBalanceNone && job <= kBalanceBoth; }

// LAPACK exchanges rows by these entries without looking at them.
bool HoldsRowNumbers(const double* first, const double* last, int32_t n) {
  // A NaN fails both comparisons and is refused with the numbers out of range.
  return std::all_of(first, last, [n](double row) { return row >= 1 && row <= n; });
}

}  // namespace

template <class T>
ErrorCode MatrixBalance(int32_t job, const T* a, int32_t n, int32_t* ilo, int32_t* ihi, double* scale,
                        OutOrInPlace<T> out) {
  if (n < 1) return kErrEmptyInput;
  if (!IsBalanceJob(job)) return kErrInvalidSelector;
  // A NaN in the scaling loop is a case for LAPACK's error handler.
  if ((job & kBalanceScale) && HasNonFinite(a, n * n)) return kErrNonFinite;

  // LAPACK overwrites its matrix and stores it by columns, so it works on a copy, and `out` is
  // written only after success.
  const auto columns = ColumnMajorCopy(a, n, n);
  if (!columns) return kErrOutOfMemory;
  int32_t low, high, info;
  LapackTwin<T>(dgebal_, zgebal_)(&kJobLetters[job], &n, columns, &n, &low, &high, scale, &info, 1);
  if (info != 0) return kErrInternal;

  ToRowMajor(columns.data(), n, n, Destination(a, out));
  *ilo = low - 1;
  *ihi = high - 1;
  return kOk;
}

template <class T>
ErrorCode eigenVBack(int32_t job, int32_t side, int32_t n, int32_t ilo, int32_t ihi, const double* scale, int32_t m,
                     const T* v, OutOrInPlace<T> out) {
  if (n < 1 || m < 1) return kErrEmptyInput;
  if (!IsBalanceJob(job)) return kErrInvalidSelector;
  if (!IsIndexRange(ilo, ihi, n)) return kErrIndexOutOfRange;
  // Outside ilo..ihi, `scale` holds row numbers counted from 1; inside, it holds scaling factors,
  // which may be any size. For n = 5, ilo = 1 and ihi = 3, elements 0 and 4 are checked. The range
  // test above must come first, since these pointers rely on it.
  const bool has_row_numbers = HoldsRowNumbers(scale, scale + ilo, n) && HoldsRowNumbers(scale + ihi + 1, scale + n, n);
  if ((job & kBalancePermute) && !has_row_numbers) return kErrIndexOutOfRange;

  const auto columns = ColumnMajorCopy(v, n, m);
  if (!columns) return kErrOutOfMemory;
  const char* const side_letter = side == kEigenvectorSideRight ? "R" : "L";
  // LAPACK counts from 1: the range 0..3 becomes 1..4.
  const int32_t low = ilo + 1, high = ihi + 1;
  int32_t info;
  LapackTwin<T>(dgebak_, zgebak_)(&kJobLetters[job], side_letter, &n, &low, &high, scale, &m, columns, &n, &info, 1, 1);
  // LAPACK reports only illegal arguments here, and the tests above have ruled those out.
  assert(info == 0);

  ToRowMajor(columns.data(), n, m, Destination(v, out));
  return kOk;
}

template decltype(MatrixBalance<double>) MatrixBalance<double>;
template decltype(MatrixBalance<Complex>) MatrixBalance<Complex>;
template decltype(eigenVBack<double>) eigenVBack<double>;
template decltype(eigenVBack<Complex>) eigenVBack<Complex>;

}  // namespace quern
