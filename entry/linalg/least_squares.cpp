/*
 * Provides norms, condition numbers, ranks, pseudoinverses and least-squares solutions for real
 * and complex matrices. The simple measures go straight to the core, while the solvers first check
 * the system and size x by the columns of a. Variants without a tolerance parameter delegate with
 * a shared default. The workspace solver calls its core twice, first to learn how much memory it
 * needs and then to solve.
 */
#include "linalg/least_squares.h"

#include <utility>

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

using quern::kDefaultSingularTolerance;

template <class T>
ErrorCode InvertInPlace(ArrayHandle<T, 2> a, double tolerance) {
  // The null argument stands for a separate output, so the result is written over a. An error
  // returns here, before the dimensions are touched.
  QUERN_TRY(quern::PseudoInverse(Data(a), Rows(a), Cols(a), nullptr, tolerance));
  // The inverse of an m by n matrix is n by m and has the same number of elements, so swapping the
  // dimensions is enough and no resize is needed. A 2 by 3 matrix becomes 3 by 2, still 6
  // elements.
  std::swap((*a)->dims[0], (*a)->dims[1]);
  return kOk;
}

template <class T>
ErrorCode SolveForMatrix(ArrayHandle<T, 2> a, ArrayHandle<T, 2> b, ArrayHandle<T, 2> x, double tolerance) {
  if (IsEmpty(a) || Cols(b) < 1) return kErrEmptyInput;
  if (Rows(b) != Rows(a)) return kErrLengthMismatch;
  // There is one solution column per right-hand side: a 5 by 3 matrix a with a 5 by 2 matrix b
  // gives a 3 by 2 x.
  if (Resize(x, Cols(a), Cols(b)) != kOk) return kErrOutOfMemory;
  // The status of the core is returned unchanged, so a warning gets through here, unlike in the
  // vector solvers below.
  return quern::EqsSetBySVDDri(Data(a), Rows(a), Cols(a), Data(b), Cols(b), Data(x), tolerance);
}

template <class T>
ErrorCode CheckSystem(ArrayHandle<T, 2> a, ArrayHandle<T, 1> b) {
  if (IsEmpty(a)) return kErrEmptyInput;
  // b needs one value per row of a. The system may be oblong, so rows and columns are not
  // compared.
  return Length(b) == Rows(a) ? kOk : kErrLengthMismatch;
}

// This and the next drop the warning of a deficient rank.
template <class T>
ErrorCode SolveForVector(ArrayHandle<T, 2> a, ArrayHandle<T, 1> b, ArrayHandle<T, 1> x, double tolerance) {
  QUERN_TRY(CheckSystem(a, b));
  // x has as many elements as a has columns, which differs from the length of b when a is oblong.
  QUERN_TRY(Resize(x, Cols(a)));
  QUERN_TRY(quern::GenLinEqs(Data(a), Rows(a), Cols(a), Data(b), Data(x), tolerance));
  return kOk;
}

ErrorCode SolveInWorkspace(RealMatrix a, RealVector b, RealVector x, int32_t steps, RealVector workspace,
                           double tolerance) {
  QUERN_TRY(CheckSystem(a, b));
  if (Resize(x, Cols(a)) != kOk) return kErrOutOfMemory;
  int32_t size, svd_size;
  // Both passes go through this one lambda so that their arguments cannot drift apart. Capturing
  // by reference lets the core write size where the code below reads it.
  const auto solve = [&](double* work) {
    return quern::GenLinEqsbySVD2011(Data(a), Rows(a), Cols(a), Data(b), 1, Data(x), steps, work, &size, &svd_size,
                                     tolerance);
  };
  // A null workspace makes this a sizing pass, and size must be filled in before the next line
  // uses it.
  QUERN_TRY(solve(nullptr));
  if (ResizeToZeros(workspace, size) != kOk) return kErrOutOfMemory;
  // Data is called after the resize because the buffer may have moved or may not have existed
  // before. The second pass then solves into x.
  QUERN_TRY(solve(Data(workspace)));
  return kOk;
}

}  // namespace

HostStatus Norm_head(RealMatrix a, const int32_t* type, double* norm, ErrorCode* errorOut) {
  // The norm is a single number, so its pointer is given to Report in place of an array.
  return Report(quern::MatrixNorm(Data(a), Rows(a), Cols(a), *type, norm), errorOut, norm);
}

HostStatus CxNorm_head(ComplexMatrix a, const int32_t* type, double* norm, ErrorCode* errorOut) {
  return Report(quern::MatrixNorm(Data(a), Rows(a), Cols(a), *type, norm), errorOut, norm);
}

HostStatus CondNumber_head(RealMatrix a, const int32_t* type, double* condition, ErrorCode* errorOut) {
  return Report(quern::CondNumber(Data(a), Rows(a), Cols(a), *type, condition), errorOut, condition);
}

HostStatus CxCondNumber_head(ComplexMatrix a, const int32_t* type, double* condition, ErrorCode* errorOut) {
  return Report(quern::CondNumber(Data(a), Rows(a), Cols(a), *type, condition), errorOut, condition);
}

HostStatus Rank_head(RealMatrix a, const double* tolerance, int32_t* rank, ErrorCode* errorOut) {
  // The core takes the rank pointer before the tolerance, the reverse of the order in this
  // signature.
  return Report(quern::MatrixRank(Data(a), Rows(a), Cols(a), rank, *tolerance), errorOut);
}

HostStatus CxRank_head(ComplexMatrix a, const double* tolerance, int32_t* rank, ErrorCode* errorOut) {
  return Report(quern::MatrixRank(Data(a), Rows(a), Cols(a), rank, *tolerance), errorOut);
}

HostStatus PseudoInverse_head(RealMatrix a, const double* tolerance, ErrorCode* errorOut) {
  // a is both the input and the result, so a failed inversion costs the caller the original
  // matrix.
  return Report(InvertInPlace(a, *tolerance), errorOut, a);
}

HostStatus CxPseudoInverse_head(ComplexMatrix a, const double* tolerance, ErrorCode* errorOut) {
  return Report(InvertInPlace(a, *tolerance), errorOut, a);
}

ErrorCode EqsSetBySVDDri82_head(RealMatrix a, RealMatrix b, RealMatrix x, double tolerance) {
  return EmptyOnError(SolveForMatrix(a, b, x, tolerance), x);
}

ErrorCode EqsSetBySVDDri_head(RealMatrix a, RealMatrix b, RealMatrix x) {
  // The default tolerance is supplied here and the rest, cleanup included, is left to the 82
  // variant.
  return EqsSetBySVDDri82_head(a, b, x, kDefaultSingularTolerance);
}

ErrorCode CxEqsSetBySVDDri82_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x, double tolerance) {
  return EmptyOnError(SolveForMatrix(a, b, x, tolerance), x);
}

ErrorCode CxEqsSetBySVDDri_head(ComplexMatrix a, ComplexMatrix b, ComplexMatrix x) {
  return CxEqsSetBySVDDri82_head(a, b, x, kDefaultSingularTolerance);
}

HostStatus GenLinEqs82_head(RealMatrix a, RealVector b, RealVector x, double tolerance, ErrorCode* errorOut) {
  // tolerance arrives by value, unlike in the rank and pseudoinverse entries, which take a
  // pointer.
  return Report(SolveForVector(a, b, x, tolerance), errorOut, x);
}

HostStatus GenLinEqs_head(RealMatrix a, RealVector b, RealVector x, ErrorCode* errorOut) {
  return GenLinEqs82_head(a, b, x, kDefaultSingularTolerance, errorOut);
}

HostStatus CxGenLinEqs82_head(ComplexMatrix a, ComplexVector b, ComplexVector x, double tolerance,
                              ErrorCode* errorOut) {
  return Report(SolveForVector(a, b, x, tolerance), errorOut, x);
}

HostStatus CxGenLinEqs_head(ComplexMatrix a, ComplexVector b, ComplexVector x, ErrorCode* errorOut) {
  return CxGenLinEqs82_head(a, b, x, kDefaultSingularTolerance, errorOut);
}

ErrorCode GenLinEqsbySVD2011_head(RealMatrix a, RealVector b, RealVector x, int32_t steps, RealVector workspace,
                                  double tolerance) {
  // The workspace is an output as well, so it is released together with x on failure.
  return EmptyOnError(SolveInWorkspace(a, b, x, steps, workspace, tolerance), x, workspace);
}

ErrorCode GenLinEqs2010_head(RealMatrix a, RealVector b, RealVector x, RealVector workspace, double tolerance) {
  // Same solver with steps fixed at 0.
  return GenLinEqsbySVD2011_head(a, b, x, 0, workspace, tolerance);
}
