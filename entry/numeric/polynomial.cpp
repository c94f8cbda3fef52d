/*
 * Evaluates polynomials, finds their roots and computes common divisors. Evaluation and
 * CxPolyRoots_head work in place on the caller's array; the other routines fill separate output
 * vectors. Where the result length isn't known beforehand, the core writes to scratch buffers of
 * the largest possible size, and the used part is then copied out. The exported wrappers pass the
 * status and the vectors to clear to Report or EmptyOnError.
 */
#include "numeric/polynomial.h"

#include "entry/entry.h"
#include "frame/memory.h"
#include "quern/numeric.h"

namespace {

ErrorCode Polish(RealVector coefficients, RealVector real_guesses, int32_t max_newton, ComplexVector complex_guesses,
                 int32_t max_bairstow, ComplexVector roots, double newton_tolerance, double bairstow_tolerance) {
  // Having no coefficients gives a warning code, so roots is emptied here and doesn't depend on
  // how the wrapper treats a warning.
  if (IsEmpty(coefficients)) {
    Empty(roots);
    return kWarnNothingToDo;
  }
  const int32_t m = Count(real_guesses), k = Count(complex_guesses);
  // There is one slot per starting guess: 2 real and 3 complex guesses give 5 roots. The sum is
  // formed in 64 bits so that two large counts can't overflow.
  if (Resize(roots, int64_t{m} + k) != kOk) return kErrOutOfMemory;
  int32_t count;
  return quern::PolyRootsNewtonBairstow(Data(coefficients), Length(coefficients), Data(real_guesses), m, max_newton,
                                        Data(complex_guesses), k, max_bairstow, Data(roots), &count, newton_tolerance,
                                        bairstow_tolerance);
}

template <class T>
ErrorCode MultipleRoots(ArrayHandle<T, 1> coefficients, bool refine, ComplexVector estimates, ComplexVector refined,
                        IntVector multiplicities, double tolerance) {
  // n coefficients describe a polynomial of degree at most n - 1, so n entries are enough for any
  // list of its roots.
  const int32_t n = Length(coefficients);
  if (n < 1) return kErrEmptyInput;
  quern::Scratch<Complex> list_a(n), list_b(n);
  quern::Scratch<int32_t> counts(n);
  if (!list_a || !list_b || !counts) return kErrOutOfMemory;
  int32_t count_a, count_b;
  // Results go to scratch first, so the output vectors keep their contents until the core has
  // succeeded.
  QUERN_TRY(
      quern::MultPolyRoots<T>(Data(coefficients), n, refine, list_a, &count_a, list_b, counts, &count_b, tolerance));
  QUERN_TRY(Assign(estimates, list_a.data(), count_a));
  QUERN_TRY(Assign(refined, list_b.data(), count_b));
  // The multiplicities must line up with the list they describe. With count_a = 3 and count_b = 2,
  // a refined run stores 2 of them, to pair with refined, and an unrefined run stores 3, to pair
  // with estimates.
  return Assign(multiplicities, counts.data(), refine ? count_b : count_a);
}

template <class T>
ErrorCode CommonDivisor(ArrayHandle<T, 1> a, ArrayHandle<T, 1> b, ArrayHandle<T, 1> divisor,
                        ArrayHandle<T, 1> cofactor_a, ArrayHandle<T, 1> cofactor_b, bool want_cofactors,
                        double tolerance) {
  if (IsEmpty(a) || IsEmpty(b)) return kErrEmptyInput;
  // A common divisor can't be longer than the shorter input, and a cofactor can't be longer than
  // the polynomial it divides. Lengths 5 and 3 therefore need 3 for g, 5 for u and 3 for v.
  quern::Scratch<T> g(std::min(Length(a), Length(b))), u(Length(a)), v(Length(b));
  if (!g || !u || !v) return kErrOutOfMemory;
  int32_t g_length, u_length, v_length;
  QUERN_TRY(
      quern::PolyGCD<T>(Data(a), Length(a), Data(b), Length(b), g, &g_length, u, &u_length, v, &v_length, tolerance));
  // A failure to copy is reported as out of memory, whatever Assign itself returned.
  if (Assign(divisor, g.data(), g_length) != kOk) return kErrOutOfMemory;
  // The cofactors are computed either way. When they aren't wanted, the caller's two cofactor
  // vectors are left as they were on success.
  if (!want_cofactors) return kOk;
  if (Assign(cofactor_a, u.data(), u_length) != kOk) return kErrOutOfMemory;
  return Assign(cofactor_b, v.data(), v_length) == kOk ? kOk : kErrOutOfMemory;
}

}  // namespace

HostStatus PolyEv(RealVector x, RealVector coefficients, ErrorCode* errorOut) {
  // x holds the points on entry and is the array through which the values come back.
  return Report(quern::PolyEval(Data(x), Length(x), Data(coefficients), Length(coefficients), nullptr), errorOut, x);
}

HostStatus EvPoly2D(RealMatrix x, RealVector coefficients, ErrorCode* errorOut) {
  return Report(quern::PolyEval2D(Data(x), Rows(x), Cols(x), Data(coefficients), Length(coefficients), nullptr),
                errorOut, x);
}

HostStatus CxPolyRoots_head(ComplexVector polynomial, const int32_t* iterationLimit, ErrorCode* errorOut) {
  const ErrorCode status = quern::CxPolyRoots(Data(polynomial), Length(polynomial), *iterationLimit, Data(polynomial));
  // The roots overwrite the coefficients, and there is one fewer of them: 4 coefficients leave 3
  // roots, so the last slot is dropped. After an error the length is left for Report to deal with.
  if (status == kOk) Shrink(polynomial, Length(polynomial) - 1);
  return Report(status, errorOut, polynomial);
}

ErrorCode PolyRootsNtBst_head(RealVector coefficients, RealVector realGuesses, int32_t newtonLimit,
                              ComplexVector complexGuesses, int32_t bairstowLimit, ComplexVector roots,
                              double newtonTolerance, double bairstowTolerance) {
  return EmptyOnError(Polish(coefficients, realGuesses, newtonLimit, complexGuesses, bairstowLimit, roots,
                             newtonTolerance, bairstowTolerance),
                      roots);
}

ErrorCode MultPolyRoots_head(RealVector coefficients, int32_t refine, ComplexVector estimates, ComplexVector refined,
                             IntVector multiplicities, double tolerance) {
  // coefficients is in the list as well, so a failure clears the input along with the three
  // outputs. Any nonzero refine becomes true.
  return EmptyOnError(MultipleRoots(coefficients, refine, estimates, refined, multiplicities, tolerance), coefficients,
                      estimates, refined, multiplicities);
}

ErrorCode CxMultPolyRoots_head(ComplexVector coefficients, int32_t refine, ComplexVector estimates,
                               ComplexVector refined, IntVector multiplicities, double tolerance) {
  return EmptyOnError(MultipleRoots(coefficients, refine, estimates, refined, multiplicities, tolerance), coefficients,
                      estimates, refined, multiplicities);
}

ErrorCode PolyGCD_H(RealVector a, RealVector b, RealVector divisor, RealVector cofactorA, RealVector cofactorB,
                    int32_t wantCofactors, double tolerance) {
  // Just the value 1 requests cofactors; 2 or -1 counts as no, unlike refine above. On failure
  // both cofactor vectors are cleared even if they weren't requested.
  return EmptyOnError(CommonDivisor(a, b, divisor, cofactorA, cofactorB, wantCofactors == 1, tolerance), divisor,
                      cofactorA, cofactorB);
}

ErrorCode CxPolyGCD_H(ComplexVector a, ComplexVector b, ComplexVector divisor, ComplexVector cofactorA,
                      ComplexVector cofactorB, int32_t wantCofactors, double tolerance) {
  return EmptyOnError(CommonDivisor(a, b, divisor, cofactorA, cofactorB, wantCofactors == 1, tolerance), divisor,
                      cofactorA, cofactorB);
}
