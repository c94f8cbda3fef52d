#include <cmath>

#include "frame/arrays.h"
#include "frame/integers.h"
#include "linalg/least_squares.h"
#include "peak/detect.h"

namespace quern {

// The abscissae are brought to about [-1, 1] by a power of two, which is undone exactly. Otherwise the columns of a
// wide window would differ so much in size that the pseudo-inverse took the smallest for noise.
ErrorCode PeakFitMatrix(double* a, int32_t width, int32_t terms) {
  const int32_t exponent = FloorLog2(width / 2);
  for (int32_t i = 0; i < width; ++i) {
    FillPowers(std::ldexp(i - (width - 1) / 2.0, -exponent), terms, a + i * terms);
  }

  QUERN_TRY(PseudoInverse(a, width, terms, nullptr, kDefaultSingularTolerance));

  for (int32_t power = 1; power < terms; ++power) {
    const double unit = std::ldexp(1.0, -exponent * power);
    for (int32_t i = 0; i < width; ++i) a[power * width + i] *= unit;
  }
  return kOk;
}

}  // namespace quern
