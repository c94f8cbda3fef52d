/*
 * Times the rotation of 100,000 points by Euler angles, with a sum over 300,000 values, as many as
 * there are coordinates, as the yardstick.
 */
#include "bench/support/compare.h"
#include "quern/geometry.h"

namespace quern::test {
namespace {

void EulerRotation(benchmark::State& state) {
  constexpr int32_t kPoints = 100'000;
  Random random;
  const Vector<> x = random.Values(kPoints), y = random.Values(kPoints), z = random.Values(kPoints), out[3];
  CompareWithSum(state, random.Values(3 * kPoints),
                 [&] { CoordRotationEuler_head(x, y, z, out[0], out[1], out[2], 1, 2, 3); });
}
BENCHMARK(EulerRotation);

}  // namespace
}  // namespace quern::test
