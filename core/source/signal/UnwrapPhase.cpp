/*
 * Removes jumps of whole turns between neighbouring phases in place, then converts the unit if the
 * mode asks.
 */
#include <cmath>

#include "frame/floating.h"
#include "quern/signal.h"
#include "signal/calculus.h"

namespace quern {

ErrorCode UnwrapPhase(double* x, int32_t mode, int32_t n) {
  if (n < 1) return kErrEmptyInput;
  const double turn = mode == kUnwrapDegrees || mode == kUnwrapDegreesToRadians ? kDegreesPerTurn : kTwoPi;
  // x[i - 1] is already unwrapped, so corrections carry forward: 350, 10 degrees becomes 350, 370.
  for (int32_t i = 1; i < n; ++i) x[i] -= std::floor((x[i] - x[i - 1]) / turn + 0.5) * turn;

  if (mode == kUnwrapRadiansToDegrees || mode == kUnwrapDegreesToRadians) {
    const double new_turn = mode == kUnwrapRadiansToDegrees ? kDegreesPerTurn : kTwoPi;
    for (int32_t i = 0; i < n; ++i) x[i] = x[i] * new_turn / turn;
  }
  return kOk;
}

}  // namespace quern
