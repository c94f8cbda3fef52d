/*
 * Tests what the host gets back from the entry layer: refused resizes, the outputs left by a
 * finished call, and the error cluster passed through the workspace steps. Failures are injected
 * through the reference host, and must be switched off again before the next case.
 */
#include "entry/entry.h"

#include "quern/frame.h"
#include "support/test.h"

namespace quern::test {
namespace {

TEST(Resize, RefusesACountThatDoesNotFit) {
  const Matrix<> a{{1, 2}};
  // In 32 bits 65536 * 65536 wraps to 0, and -1 * -1 below gives a plausible 1, so checking the
  // product alone would accept both.
  EXPECT_EQ(Resize(a.handle(), 65536, 65536), kHostOutOfMemory);
  EXPECT_EQ(Resize(a.handle(), int64_t{1} << 32, 0), kHostOutOfMemory);
  EXPECT_EQ(Resize(a.handle(), -1, -1), kHostOutOfMemory);
  EXPECT_EQ(a, (Matrix<>{{1, 2}}));
}

TEST(Report, EmptiesOnFailureOnly) {
  // A warning is stored but returned as kOk and keeps the outputs. A host failure is returned
  // unchanged but stored as kErrOutOfMemory.
  const struct {
    ErrorCode status, stored;
    HostStatus returned;
    bool emptied;
  } cases[] = {{kOk, kOk, kOk, false},
               {kWarnSingular, kWarnSingular, kOk, false},
               {kErrSingular, kErrSingular, kOk, true},
               {kHostInjectedFailure, kErrOutOfMemory, kHostInjectedFailure, true}};
  for (const auto& [status, stored, returned, emptied] : cases) {
    const Matrix<Complex> array(2, 3);
    Complex scalar = 1;
    int32_t rank = 2;
    ErrorCode error;
    HostFailResize(1);  // The array must end up empty even if the host refuses to shrink it.
    EXPECT_EQ(Report(status, &error, array.handle(), &scalar, Fallback(&rank, -1)), returned);
    HostFailResize(0);
    EXPECT_EQ(error, stored);
    EXPECT_EQ(std::tuple(array.emptied(), std::isnan(scalar.im), rank == -1), std::tuple(emptied, emptied, emptied));
  }
}

TEST(AnalysisWorkspace, KeepsAnErrorAndClearsAWarning) {
  const auto initialize = [](ErrorCluster* error) { return InitializeAnalysisWorkspaceH(5, error); };
  // The steps run in order, twice each. The plus turns the lambda into a function pointer, so that
  // the list has one type.
  for (const auto step :
       {+initialize, EnableAnalysisWorkspaceH, DisableAnalysisWorkspaceH, UninitializeAnalysisWorkspaceH}) {
    ErrorCluster warned{0, kWarnRankDeficient}, failed{1, kErrEmptyInput};
    EXPECT_EQ(step(&warned), kOk);
    EXPECT_EQ(step(&failed), kOk);
    EXPECT_EQ(std::tuple(warned.status, warned.code), std::tuple(0, kOk));
    EXPECT_EQ(std::tuple(failed.status, failed.code), std::tuple(1, kErrEmptyInput));
  }
}

}  // namespace
}  // namespace quern::test
