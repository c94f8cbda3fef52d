// The Hessenberg form by Householder reflections. Golub and Van Loan, Matrix Computations, 4th ed., section 7.4.

#include "frame/floating.h"
#include "linalg/hessenberg.h"
#include "linalg/lapack_support.h"

namespace quern {

template <class T>
ErrorCode hessenbergdec(const T* a, int32_t n, int32_t ilo, int32_t ihi, OutOrInPlace<T> h, T* q) {
  if (n < 1) return kErrEmptyInput;
  if (!IsIndexRange(ilo, ihi, n)) return kErrIndexOutOfRange;
  if (HasNonFinite(a, n * n)) return kErrNonFinite;

  const auto columns = ColumnMajorCopy(a, n, n);
  const Scratch<T> tau(n);
  if (!columns || !tau) return kErrOutOfMemory;
  const int32_t low = ilo + 1, high = ihi + 1;
  const auto run = [&](auto routine, int32_t least) {
    const auto call = [&](T* work, const int32_t* size, int32_t* info) {
      routine(&n, &low, &high, columns, &n, tau, work, size, info);
    };
    return WithWorkspace<T>(call, least);
  };

  // The reduction leaves its reflectors below the subdiagonal, and Q is then built over them.
  QUERN_TRY(run(LapackTwin<T>(dgehrd_, zgehrd_), n));
  h = Destination(a, h);
  ToRowMajor(columns.data(), n, n, h);
  KeepUpperPart(h, n, 1);
  QUERN_TRY(run(LapackTwin<T>(dorghr_, zunghr_), high - low));
  ToRowMajor(columns.data(), n, n, q);
  return kOk;
}

template decltype(hessenbergdec<double>) hessenbergdec<double>;
template decltype(hessenbergdec<Complex>) hessenbergdec<Complex>;

}  // namespace quern
