/*
 * Solves banded and tridiagonal linear systems. Band systems are solved in one call, while
 * tridiagonal ones take two steps: TriDiagLU_head factors the diagonals in place, and the ByLU
 * entries then use those factors on one or several right-hand sides. Templates on the array rank
 * let vectors and matrices of right-hand sides share the same code.
 */
#include "linalg/banded.h"

#include "entry/entry.h"
#include "quern/linalg.h"

namespace {

// A vector of right-hand sides is one column.
template <class T, int Rank>
int32_t Height(ArrayHandle<T, Rank> b) {
  return (*b)->dims[0];
}

// The rank decides the result: a vector counts as one column, and a matrix gives its second
// dimension.
template <class T, int Rank>
int32_t Width(ArrayHandle<T, Rank> b) {
  return Rank == 1 ? 1 : (*b)->dims[Rank - 1];
}

template <class T, int Rank>
ErrorCode SolveBand(ArrayHandle<T, 2> band, ArrayHandle<T, Rank> b, int32_t kl, int32_t ku) {
  // The band array has one row per stored diagonal: kl = 1 and ku = 2 need 4 rows. The sum is
  // widened so that large counts cannot overflow it.
  if (Rows(band) != int64_t{kl} + ku + 1 || Width(b) < 1) return kErrInconsistentSizes;
  // The order of the system is the column count of the band, since its row count only reflects the
  // number of diagonals.
  if (Height(b) != Cols(band)) return kErrMatrixSizes;
  return quern::BandEqsSetDri(Data(band), Cols(band), kl, ku, Data(b), Width(b));
}

ErrorCode CheckDiagonals(RealVector dl, RealVector d, RealVector du) {
  // At least three diagonal values are needed, so du2, with n - 2 elements, is never empty.
  if (Length(d) < 3) return kErrTooFewValues;
  // Both off-diagonals are one shorter than the main one: 5 values in d need 4 in dl and 4 in du.
  return Length(dl) == Length(d) - 1 && Length(du) == Length(d) - 1 ? kOk : kErrInconsistentSizes;
}

ErrorCode FactorTridiagonal(RealVector dl, RealVector d, RealVector du, RealVector du2, IntVector ipiv) {
  QUERN_TRY(CheckDiagonals(dl, d, du));
  const int32_t n = Length(d);
  // These two are pure outputs, so they are sized here. For n = 5, du2 gets 3 elements and ipiv
  // gets 5.
  if (Resize(du2, n - 2) != kOk || Resize(ipiv, n) != kOk) return kErrOutOfMemory;
  return quern::TriDiagLU(n, Data(dl), Data(d), Data(du), Data(du2), Data(ipiv));
}

template <int Rank>
ErrorCode SolveTridiagonal(int32_t transpose, RealVector dl, RealVector d, RealVector du, RealVector du2,
                           IntVector ipiv, ArrayHandle<double, Rank> b) {
  QUERN_TRY(CheckDiagonals(dl, d, du));
  const int32_t n = Length(d);
  // The solver takes the factors as FactorTridiagonal left them, so the lengths must match what it
  // produced and nothing is resized.
  if (Length(du2) != n - 2 || Length(ipiv) != n || Height(b) != n) return kErrInconsistentSizes;
  return quern::TriDiagEqsSetByLU(transpose, n, Width(b), Data(dl), Data(d), Data(du), Data(du2), Data(ipiv), Data(b),
                                  n);
}

}  // namespace

ErrorCode BandEqsDriH(RealMatrix band, RealVector b, int32_t kl, int32_t ku) {
  // The solution overwrites b, which is why b is the array given up on failure.
  return EmptyOnError(SolveBand(band, b, kl, ku), b);
}

ErrorCode CxBandEqsDriH(ComplexMatrix band, ComplexVector b, int32_t kl, int32_t ku) {
  return EmptyOnError(SolveBand(band, b, kl, ku), b);
}

ErrorCode BandEqsSetDriH(RealMatrix band, RealMatrix b, int32_t kl, int32_t ku) {
  return EmptyOnError(SolveBand(band, b, kl, ku), b);
}

ErrorCode CxBandEqsSetDriH(ComplexMatrix band, ComplexMatrix b, int32_t kl, int32_t ku) {
  return EmptyOnError(SolveBand(band, b, kl, ku), b);
}

ErrorCode TriDiagLU_head(RealVector dl, RealVector d, RealVector du, RealVector du2, IntVector ipiv) {
  // Factoring overwrites the three diagonals, so they are handed over for emptying together with
  // du2 and ipiv. This includes failures of the length checks.
  return EmptyOnError(FactorTridiagonal(dl, d, du, du2, ipiv), dl, d, du, du2, ipiv);
}

ErrorCode TriDiagEqsByLU_head(int32_t transpose, RealVector dl, RealVector d, RealVector du, RealVector du2,
                              IntVector ipiv, RealVector b) {
  return EmptyOnError(SolveTridiagonal(transpose, dl, d, du, du2, ipiv, b), b);
}

ErrorCode TriDiagEqsSetByLU_head(int32_t transpose, RealVector dl, RealVector d, RealVector du, RealVector du2,
                                 IntVector ipiv, RealMatrix b) {
  // Just b is given up on failure. The factors stay available for further solves.
  return EmptyOnError(SolveTridiagonal(transpose, dl, d, du, du2, ipiv, b), b);
}
