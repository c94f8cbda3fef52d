// The solvers, least squares and matrix equations are homogeneous in each input: for A·2^k the solution is X·2^-k,
// and for B·2^k it is X·2^k, over the whole range where inputs and results are normal doubles.

#include <functional>
#include <string>
#include <vector>

#include "linalg/solver_checks.h"
#include "support/scale.h"

namespace quern::test {
namespace {

// Normwise, from the largest part of the result.
constexpr double kTolerance = 1e-12;

// The shared exponents, and the top two, at which a sum of inputs next to the largest double overflows.
std::vector<int> Exponents() {
  std::vector<int> exponents = ScaleExponents();
  exponents.insert(exponents.end(), {1022, 1023});
  return exponents;
}

// Every part moved into [1/2, 3/2): sums of such parts do not cancel, and overflow first where they are large.
template <class T, int Rank>
Array<T, Rank> Positive(Array<T, Rank> a) {
  for (T& element : a) {
    if constexpr (kIsComplex<T>) {
      element = {std::abs(element.re) + 0.5, std::abs(element.im) + 0.5};
    } else {
      element = std::abs(element) + 0.5;
    }
  }
  return a;
}

template <class T>
Matrix<Complex> Widened(const Matrix<T>& a) {
  return As<Complex>(a);
}

template <class T>
Matrix<Complex> Widened(const Vector<T>& a) {
  return As<Complex>(AsColumn(a));
}

// An export, called with its first input times 2^j and its second times 2^k, and its result widened to complex, or
// nothing after an error. A degree of 0 is an input that the result does not scale with.
struct Homogeneous {
  std::string name;
  // Scales the inputs it holds afresh on each call, since some exports overwrite their arguments.
  // run(0, 0) gives the reference result.
  std::function<Matrix<Complex>(int32_t j, int32_t k)> run;
  Matrix<Complex> first, second;
  // −1 means that the result shrinks as the input grows: for k = 10 the reference is taken times
  // 2^-10 in the comparison.
  int32_t first_degree, second_degree;
};

// x is taken by reference because callers run the solver inside the first argument. A copy could
// be made before the solver has filled x, while the reference is read after both arguments are
// evaluated. The empty matrix stands for a failure.
template <class T>
Matrix<Complex> IfOk(ErrorCode status, const Matrix<T>& x) {
  return status == kOk ? Widened(x) : Matrix<Complex>();
}

template <class T>
Matrix<Complex> IfOk(ErrorCode status, const Vector<T>& x) {
  return status == kOk ? Widened(x) : Matrix<Complex>();
}

// The lambdas stored in rows capture by value, since they run after these locals are gone.
template <class T>
void AddSolvers(std::vector<Homogeneous>& rows) {
  const std::string type = kIsComplex<T> ? " (complex)" : "";
  Random random(17);
  const Matrix<T> square = Sum(Positive(random.Values<T>(5, 5)), Scaled(Identity<T>(5), 3.0));
  const Matrix<T> tall = Positive(random.Values<T>(12, 4)), wide = Positive(random.Values<T>(3, 6));
  const Matrix<T> root = random.Values<T>(5, 5), definite = Sum(Product(Adjoint(root), root), Identity<T>(5));
  // Draws from the shared generator, so moving or adding a call changes the data of the rows after
  // it.
  const auto sides = [&](const Matrix<T>& a) { return Positive(random.Values<T>(a.rows(), 3)); };

  for (const auto& [shape, matrix] : {std::pair{"square", square}, {"tall", tall}, {"wide", wide}}) {
    // A named reference, because a C++17 lambda cannot capture a structured binding. Capturing a
    // by value copies the matrix itself, so a row does not depend on the list that the loop runs
    // over.
    const Matrix<T>& a = matrix;
    const Matrix<T> b = sides(a);
    const Vector<T> v = Positive(random.Values<T>(a.rows()));
    rows.push_back({std::string("EqsSetBySVDDri82_head, ") + shape + type,
                    [=](int32_t j, int32_t k) {
                      const Matrix<T> x;
                      const auto solve = Twin<T>(EqsSetBySVDDri82_head, CxEqsSetBySVDDri82_head);
                      return IfOk(solve(TimesPowerOfTwo(a, j), TimesPowerOfTwo(b, k), x, 0), x);
                    },
                    Widened(a), Widened(b), -1, 1});
    rows.push_back({std::string("GenLinEqs82_head, ") + shape + type,
                    [=](int32_t j, int32_t k) {
                      const Vector<T> x;
                      const auto solve = Twin<T>(GenLinEqs82_head, CxGenLinEqs82_head);
                      return IfOk(CodeOf(solve, TimesPowerOfTwo(a, j), TimesPowerOfTwo(v, k), x, 1e-13), x);
                    },
                    Widened(a), Widened(v), -1, 1});
    if constexpr (!kIsComplex<T>) {
      for (const int32_t steps : {0, 3}) {
        rows.push_back(
            {"GenLinEqsbySVD2011_head, " + std::to_string(steps) + " steps, " + shape,
             [=](int32_t j, int32_t k) {
               const Vector<T> x;
               return IfOk(
                   GenLinEqsbySVD2011_head(TimesPowerOfTwo(a, j), TimesPowerOfTwo(v, k), x, steps, Vector<>(), -1), x);
             },
             Widened(a), Widened(v), -1, 1});
      }
    }
  }
  rows.push_back({"PseudoInverse_head" + type,
                  [=](int32_t j, int32_t) {
                    // The pseudoinverse replaces its argument, so a is both input and result.
                    // There is no second input: its degree of 0 makes the test skip the empty
                    // matrix given for it.
                    const Matrix<T> a = TimesPowerOfTwo(tall, j);
                    return IfOk(CodeOf(Twin<T>(PseudoInverse_head, CxPseudoInverse_head), a, In(-1.0)), a);
                  },
                  Widened(tall), Matrix<Complex>(), -1, 0});

  const Matrix<T> b = sides(square);
  const Vector<T> v = Positive(random.Values<T>(5));
  rows.push_back({"EqsByLUDri_head" + type,
                  [=](int32_t j, int32_t k) {
                    const Vector<T> x;
                    const auto solve = Twin<T>(EqsByLUDri_head, CxEqsByLUDri_head);
                    return IfOk(CodeOf(solve, TimesPowerOfTwo(square, j), TimesPowerOfTwo(v, k), x), x);
                  },
                  Widened(square), Widened(v), -1, 1});
  // square is passed whole, so its two rows differ in the triangle argument alone. definite is
  // Hermitian, hence both of its triangles describe the same system.
  for (const int32_t triangle : {kTriangleLower, kTriangleUpper}) {
    rows.push_back({"TriEqsSetDri_head, triangle " + std::to_string(triangle) + type,
                    [=](int32_t j, int32_t k) {
                      const Matrix<T> x;
                      const auto solve = Twin<T>(TriEqsSetDri_head, CxTriEqsSetDri_head);
                      return IfOk(solve(TimesPowerOfTwo(square, j), triangle, TimesPowerOfTwo(b, k), x), x);
                    },
                    Widened(square), Widened(b), -1, 1});
    rows.push_back({"EqsSetByCholeskyDri_head, triangle " + std::to_string(triangle) + type,
                    [=](int32_t j, int32_t k) {
                      const Matrix<T> x;
                      const auto solve = Twin<T>(EqsSetByCholeskyDri_head, CxEqsSetByCholeskyDri_head);
                      return IfOk(solve(TimesPowerOfTwo(definite, j), triangle, TimesPowerOfTwo(b, k), x), x);
                    },
                    Widened(definite), Widened(b), -1, 1});
  }
  rows.push_back({"EqsByCholeskyDri_head" + type,
                  [=](int32_t j, int32_t k) {
                    const Vector<T> x;
                    const auto solve = Twin<T>(EqsByCholeskyDri_head, CxEqsByCholeskyDri_head);
                    return IfOk(CodeOf(solve, TimesPowerOfTwo(definite, j), TimesPowerOfTwo(v, k), x), x);
                  },
                  Widened(definite), Widened(v), -1, 1});

  // A band of one subdiagonal and two superdiagonals, stored by diagonals.
  const Matrix<T> band = Tabulate<T>(4, 5, [&](int32_t row, int32_t j) {
    // Row 2 holds the main diagonal and row 0 the second superdiagonal: row 0, column 2 is
    // square(0, 2). Row 0, column 0 would be i = −2, outside the matrix, and is filled with 0.
    const int32_t i = j - 2 + row;
    return i >= 0 && i < 5 ? square(i, j) : T(0);
  });
  rows.push_back({"BandEqsSetDriH" + type,
                  [=](int32_t j, int32_t k) {
                    const Matrix<T> x = TimesPowerOfTwo(b, k);
                    return IfOk(Twin<T>(BandEqsSetDriH, CxBandEqsSetDriH)(TimesPowerOfTwo(band, j), x, 1, 2), x);
                  },
                  Widened(band), Widened(b), -1, 1});
}

void AddTridiagonal(std::vector<Homogeneous>& rows) {
  Random random(19);
  const Vector<> dl = random.Values(8), d = random.Values(9), du = random.Values(8);
  // With random entries below 1 in size the diagonal stays above 2 and outweighs its two
  // neighbours, so the system is nonsingular.
  for (double& element : d) element += 3;
  const Matrix<> b = Positive(random.Values(9, 2));
  for (const int32_t transpose : {0, 1}) {
    rows.push_back({"TriDiagEqsSetByLU_head, transpose " + std::to_string(transpose),
                    [=](int32_t j, int32_t k) {
                      // The three diagonals are one matrix and take the same factor.
                      // TriDiagLU_head replaces them by the factors and fills second and pivots,
                      // all of which the solve then needs, so the factorisation is done anew on
                      // each run.
                      const Vector<> lower = TimesPowerOfTwo(dl, j), diagonal = TimesPowerOfTwo(d, j),
                                     upper = TimesPowerOfTwo(du, j), second;
                      const Vector<int32_t> pivots;
                      const Matrix<> x = TimesPowerOfTwo(b, k);
                      if (TriDiagLU_head(lower, diagonal, upper, second, pivots) != kOk) return Matrix<Complex>();
                      return IfOk(TriDiagEqsSetByLU_head(transpose, lower, diagonal, upper, second, pivots, x), x);
                    },
                    Widened(d), Widened(b), -1, 1});
  }
}

// The Sylvester equation in its coefficients A and B together and in C; the Lyapunov equations in A and C, the discrete
// one in C alone.
template <class T>
void AddEquations(std::vector<Homogeneous>& rows) {
  const std::string type = kIsComplex<T> ? " (complex)" : "";
  Random random(23);
  // The discrete equation has a single solution as long as no eigenvalue times the conjugate of an
  // eigenvalue is 1. contracting is scaled by 0.3 to keep its eigenvalues small.
  const Matrix<T> a = Sum(random.Values<T>(4, 4), Scaled(Identity<T>(4), 2.0)),
                  b = Sum(random.Values<T>(3, 3), Scaled(Identity<T>(3), 1.5)), c = Positive(random.Values<T>(4, 3)),
                  d = Positive(random.Values<T>(4, 4)), contracting = Scaled(random.Values<T>(4, 4), 0.3);
  for (const int32_t triangular : {0, 1}) {
    // With triangular set the solver is told that its coefficients are triangular, so they are cut
    // to match. form holds triangular by value because the stored lambdas copy form.
    const auto form = [triangular](const Matrix<T>& m) { return triangular ? TriangleOf(m, kTriangleUpper) : m; };
    const std::string suffix = ", triangular " + std::to_string(triangular) + type;
    rows.push_back({"Sylvester81_head" + suffix,
                    [=](int32_t j, int32_t k) {
                      const Matrix<T> x = TimesPowerOfTwo(c, k);
                      double scale;
                      int32_t perturbed;
                      const auto solve = Twin<T>(Sylvester81_head, CxSylvester81_head);
                      // A and B take the same factor, since the terms A·X and X·B are combined,
                      // and X scales by 2^-j only if both of them do.
                      const ErrorCode status = solve(TimesPowerOfTwo(form(a), j), TimesPowerOfTwo(form(b), j), x, 0, 1,
                                                     1, triangular, &scale, &perturbed);
                      // scale is set by the solver, so the call is finished in a statement of its
                      // own before scale is read. Any value but 1 counts as a failure, for which
                      // IfOk gives an empty matrix.
                      return IfOk(scale == 1 ? status : kErrInternal, x);
                    },
                    Widened(form(a)), Widened(c), -1, 1});
    for (const int32_t kind : {kLyapunovContinuous, kLyapunovDiscrete}) {
      // In the discrete equation the term with A on both sides of X grows with A while X alone
      // does not, so scaling A gives no simple factor. The degree of 0 below keeps that case out
      // of the test.
      const Matrix<T> coefficient = form(kind == kLyapunovDiscrete ? contracting : a);
      rows.push_back({"Lyapunov85_head, type " + std::to_string(kind) + suffix,
                      [=](int32_t j, int32_t k) {
                        const Matrix<T> x = TimesPowerOfTwo(d, k);
                        double scale;
                        const auto solve = Twin<T>(Lyapunov85_head, CxLyapunov85_head);
                        const ErrorCode status = solve(TimesPowerOfTwo(coefficient, j), x, triangular, kind, &scale);
                        return IfOk(scale == 1 ? status : kErrInternal, x);
                      },
                      Widened(coefficient), Widened(d), kind == kLyapunovDiscrete ? 0 : -1, 1});
    }
  }
}

// Each of the functions called here seeds its own generator, so the order of the calls does not
// change the data.
std::vector<Homogeneous> Exports() {
  std::vector<Homogeneous> rows;
  AddSolvers<double>(rows);
  AddSolvers<Complex>(rows);
  AddTridiagonal(rows);
  AddEquations<double>(rows);
  AddEquations<Complex>(rows);
  return rows;
}

TEST(LinearAlgebraScale, ResultsScaleWithEachInputOverTheWholeRange) {
  for (const Homogeneous& row : Exports()) {
    const Matrix<Complex> reference = row.run(0, 0);
    EXPECT_GT(reference.size(), 0) << row.name;
    if (reference.size() == 0) continue;
    for (const bool second : {false, true}) {
      const int32_t degree = second ? row.second_degree : row.first_degree;
      if (degree == 0) continue;
      const Matrix<Complex>& input = second ? row.second : row.first;
      // Where the result grows with the input, the exponents are counted from the larger of the two, so that both
      // come next to the largest double at the top.
      const int32_t offset =
          degree > 0 ? -1 - std::max(std::ilogb(LargestPart(input)), std::ilogb(LargestPart(reference))) : 0;
      // With a largest part of 1.4 in both input and reference and a degree of 1, the offset is −1
      // and exponent 1023 becomes k = 1022. For degree −1 the offset is 0.
      for (const int exponent : Exponents()) {
        const int32_t k = exponent + offset;
        // Input and result must both fit after scaling. Where one of them does not, bits are lost
        // and the rule need not hold, so the exponent is skipped.
        if (!ScaleFits(input, k, kTolerance) || !ScaleFits(reference, degree * k, kTolerance)) continue;
        // One input is scaled at a time and the other stays as in the reference, so a failure can
        // name the side it belongs to.
        const Matrix<Complex> scaled = second ? row.run(0, k) : row.run(k, 0);
        EXPECT_TRUE(ScaledAgree(scaled, reference, degree * k, kTolerance))
            << row.name << (second ? ", right side" : ", coefficients") << " times 2^" << k;
      }
    }
  }
}

}  // namespace
}  // namespace quern::test
