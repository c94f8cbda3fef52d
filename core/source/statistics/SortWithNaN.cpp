#include <algorithm>
#include <functional>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "statistics/descriptive.h"

namespace quern {

ErrorCode SortWithNaN(double* x, int32_t n, int32_t descending, double* out) {
  if (!out) out = x;
  QUERN_TRY(CopyDoubles(x, n, out));

  // A NaN that is already in front keeps its bits; those that are moved there become the canonical one.
  double* const end = out + n;
  double* const gathered = std::find_if_not(out, end, qkIsNaN);
  double* const numbers = std::partition(gathered, end, qkIsNaN);
  std::fill(gathered, numbers, iDNaN);

  if (descending) {
    std::sort(numbers, end, std::greater());
  } else {
    std::sort(numbers, end);
  }
  return kOk;
}

}  // namespace quern
