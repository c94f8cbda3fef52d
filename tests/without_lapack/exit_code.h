#pragma once

namespace quern::test {

// How a test ends when it reaches LAPACK or CBLAS in a build that has neither. CTest counts it as skipped.
inline constexpr int kExitNeedsLapack = 77;

}  // namespace quern::test
