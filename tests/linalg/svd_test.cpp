/*
 * Checks the singular value decomposition by its several routes: factors from an input that is
 * kept, factors in place, values alone, the rank, and a form that runs on the caller's workspace.
 * Factors<T> makes one call and holds U, V and s, which ExpectToDecompose then judges by their
 * product, their orthogonality and the order of the values. The economy factors are also the
 * reference for other routes, in several tests with exact equality. The matrices are picked to be
 * hard in different ways: sizes around the blocks, extreme scales, zeros, clusters and grading.
 */
#include "linalg/svd.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "linalg/matrices.h"

namespace quern::test {
namespace {

template <class T>
class SingularValues : public testing::Test {};
TYPED_TEST_SUITE(SingularValues, RealAndComplex);

template <class T>
struct Factors {
  // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
  // constructor does not allow.
  Factors(const Matrix<T>& a, int32_t full) { EXPECT_EQ(Twin<T>(SVDEx_head, CxSVDEx_head)(a, full, u, s, v), kOk); }

  void ExpectToDecompose(const Matrix<T>& a) const {
    // Shaped by the factors themselves, so one check serves both forms: for a 5 x 3 matrix sigma
    // is 3 x 3 in the economy form and 5 x 3 in the full one. s is read on the diagonal alone,
    // which stays within its min(m, n) elements.
    const auto sigma = Tabulate<T>(u.cols(), v.cols(), [&](int32_t i, int32_t j) { return i == j ? s[i] : 0; });
    EXPECT_LT(Residual(Product(u, sigma, Adjoint(v)), a), kResidualBound);
    EXPECT_LT(Orthogonality(u), kResidualBound);
    EXPECT_LT(Orthogonality(v), kResidualBound);
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end(), std::greater()));
    // The values descend, so a last one that is not negative bounds them all; signbit also catches
    // a −0, which would compare equal to 0.
    EXPECT_FALSE(std::signbit(s[s.size() - 1]));
  }

  Matrix<T> u, v;
  Vector<> s;
};

// Orthonormal columns from a random matrix, by Gram–Schmidt twice over.
template <class T>
Matrix<T> RandomUnitary(int32_t n, uint64_t seed) {
  Matrix<T> q = Random(seed).Values<T>(n, n);
  for (int32_t j = 0; j < n; ++j) {
    // When column j is nearly a combination of the earlier ones, the first pass cancels most of it
    // and the rounding errors left are large beside the rest. The second pass removes them, so the
    // columns are orthogonal to working precision.
    for (int32_t pass = 0; pass < 2; ++pass) {
      for (int32_t i = 0; i < j; ++i) {
        T product = 0.0;
        for (int32_t r = 0; r < n; ++r) product += Conj(q(r, i)) * q(r, j);
        for (int32_t r = 0; r < n; ++r) q(r, j) -= product * q(r, i);
      }
    }
    double length = 0;
    // Distance to zero is the modulus, so the length is real for complex elements too.
    for (int32_t r = 0; r < n; ++r) length = std::hypot(length, Distance(q(r, j), T{}));
    for (int32_t r = 0; r < n; ++r) q(r, j) = q(r, j) / length;
  }
  return q;
}

TYPED_TEST(SingularValues, EveryFormDecomposesEveryKind) {
  using T = TypeParam;
  auto kinds = MatrixKinds<T>();
  kinds.push_back({"small", Scaled(Random().Values<T>(3, 3), 1e-17), 3});
  kinds.push_back({"tinier", Scaled(Random().Values<T>(3, 3), 1e-300), 3});
  kinds.push_back({"longer than a strip", Random().Values<T>(260, 3), 3});
  for (const auto& [name, a, rank] : kinds) {
    SCOPED_TRACE(name);
    const Factors<T> economy(a, false);
    ASSERT_EQ(economy.u.cols(), std::min(a.rows(), a.cols()));
    economy.ExpectToDecompose(a);
    if (a.rows() < 100) {
      // A flag of −3 has to choose the full form just as 1 does. Long matrices skip this, as U
      // would be square in the number of rows.
      const Factors<T> full(a, -3);
      ASSERT_TRUE(full.u.cols() == a.rows() && full.v.cols() == a.cols());
      full.ExpectToDecompose(a);
    }

    // SVD takes A in u and overwrites it with U, so it works on a copy. Its s has the element type
    // of the matrix, hence the conversion of the economy values before they are compared.
    Matrix<T> u = a, v;
    Vector<T> s;
    ErrorCode error;
    Twin<T>(SVD_head, CxSVD_head)(u, s, v, &error);
    EXPECT_TRUE(error == kOk && u == economy.u && s == As<T>(economy.s) && v == economy.v);
    Vector<> values;
    Twin<T>(SVDS_head, CxSVDS_head)(a, values, &error);
    // Exact equality: leaving out the vectors must not change a single value.
    EXPECT_TRUE(error == kOk && values == economy.s);
  }
}

TYPED_TEST(SingularValues, DecomposesAcrossBlocksOfReflectors) {
  using T = TypeParam;
  auto kinds = BlockedKinds<T>();
  kinds.push_back({"tall", Random(6).Values<T>(300, 140), 140});
  kinds.push_back({"wide", Random(7).Values<T>(140, 300), 140});
  for (const auto& [name, a, rank] : kinds) {
    SCOPED_TRACE(name);
    const Factors<T> economy(a, false);
    economy.ExpectToDecompose(a);
    int32_t found;
    ErrorCode error;
    Twin<T>(Rank_head, CxRank_head)(a, In(-1.0), &found, &error);
    EXPECT_EQ(found, rank);
  }
}

// (I − 2·v·vᴴ/vᴴv)·A for a random v.
template <class T>
Matrix<T> Reflected(Matrix<T> a, Random& random) {
  const Vector<T> v = random.Values<T>(a.rows());
  double square = 0;
  // The sum of squared moduli is vᴴv, real in both forms. The reflection is then applied column by
  // column as a − (2/vᴴv)·(vᴴa)·v, without forming an n x n matrix.
  for (const T x : v) square += Distance(x, T{}) * Distance(x, T{});
  for (int32_t j = 0; j < a.cols(); ++j) {
    T product = 0.0;
    for (int32_t i = 0; i < a.rows(); ++i) product += Conj(v[i]) * a(i, j);
    for (int32_t i = 0; i < a.rows(); ++i) a(i, j) -= 2 / square * product * v[i];
  }
  return a;
}

// Large matrices are reduced a panel at a time until what is left is below an order, 512 for real and 128 for complex
// matrices: one order below it, at it, and with a panel of 32 more and one of fewer steps.
TYPED_TEST(SingularValues, DecomposesOnBothSidesOfThePanels) {
  using T = TypeParam;
  const int32_t least = kIsComplex<T> ? 128 : 512;
  Random random(8);
  std::vector<MatrixKind<T>> kinds;
  for (const int32_t n : {least - 1, least, least + 33}) {
    kinds.push_back({"random " + std::to_string(n), random.Values<T>(n, n), n});
  }
  // Its rank is no longer its order, since the smallest values fall below the tolerance.
  const int32_t order = least + 33;
  const Matrix<T> base = random.Values<T>(order, order);
  // The weights fall from 1 in the top left corner to about 1e-12 in the bottom right one. The
  // rank of −1 says that none is expected, and the loop below then skips that check.
  kinds.push_back(
      {"graded",
       Tabulate<T>(order, order,
                   [&](int32_t i, int32_t j) { return base(i, j) * std::pow(10.0, -6.0 * (i + j) / order); }),
       -1});
  kinds.push_back({"tall", random.Values<T>(least + 40, least), least});
  kinds.push_back({"wide", random.Values<T>(least, least + 40), least});
  kinds.push_back({"zero", Matrix<T>(least, least), 0});
  // The diagonal alternates between 1e-3 and 1, so the clusters are interleaved and not already
  // sorted.
  Matrix<T> clusters = Tabulate<T>(least, least, [&](int32_t i, int32_t j) { return i != j ? 0.0 : i % 2 ? 1 : 1e-3; });
  // Each round applies two reflections from the left and takes the adjoint, which turns the next
  // round to the other side. Four rounds put four reflections on either side and end with the
  // matrix the right way round; its singular values are unchanged, as reflections are unitary.
  for (int32_t side = 0; side < 4; ++side) clusters = Adjoint(Reflected(Reflected(clusters, random), random));
  kinds.push_back({"two clusters", clusters, least});
  for (const auto& [name, a, rank] : kinds) {
    SCOPED_TRACE(name);
    const Factors<T> economy(a, false);
    economy.ExpectToDecompose(a);
    Vector<> values;
    ErrorCode error;
    Twin<T>(SVDS_head, CxSVDS_head)(a, values, &error);
    EXPECT_TRUE(error == kOk && values == economy.s);
    int32_t found;
    Twin<T>(Rank_head, CxRank_head)(a, In(-1.0), &found, &error);
    if (rank >= 0) {
      EXPECT_EQ(found, rank);
    }
  }
}

// These have zeros on the bidiagonal in every position.
TYPED_TEST(SingularValues, DecomposesEveryPatternOfZerosAndOnes) {
  // Each of the nine elements is one bit, 3·i + j, so 2⁹ = 512 patterns cover them all; 273 = 256
  // + 16 + 1 is the identity.
  for (int32_t bits = 0; bits < 512; ++bits) {
    SCOPED_TRACE(bits);
    const auto a = Tabulate<TypeParam>(3, 3, [=](int32_t i, int32_t j) { return 1.0 * (bits >> (3 * i + j) & 1); });
    Factors<TypeParam>(a, false).ExpectToDecompose(a);
  }
}

// Two clusters of equal values, where the last element above the diagonal stalls a few rounding errors of the whole
// bidiagonal above zero: Wilkinson's shift is exact, and no sweep makes it smaller.
TYPED_TEST(SingularValues, ConvergeOnTwoClustersOfEqualValues) {
  using T = TypeParam;
  struct Case {
    std::string name;
    Matrix<T> a;
    double high, low;
  };
  std::vector<Case> cases;
  for (const auto& [order, value] : {std::pair{300, 1e-4}, {300, 1e-2}, {210, 1e-8}, {400, 1e-6}}) {
    const int32_t n = order;
    const double level = value;
    const auto values = Tabulate<T>(n, n, [&](int32_t i, int32_t j) { return i != j ? 0.0 : i < n / 2 ? 1 : level; });
    // The seeds n and n + 1 give unrelated left and right vectors; with the same seed the matrix
    // would be Hermitian.
    cases.push_back({std::to_string(n) + " at " + std::to_string(std::log10(level)),
                     Product(RandomUnitary<T>(n, n), values, Adjoint(RandomUnitary<T>(n, n + 1))), 1, level});
  }
  // The first 150 cosines and sines of 600 samples, the sines at a hundredth.
  cases.push_back({"harmonics",
                   Tabulate<T>(600, 300,
                               [](int32_t t, int32_t j) {
                                 // The frequencies run from 1 to 150, below half of the 600
                                 // samples, so the columns are orthogonal and the squares of each
                                 // cosine or sine add up to 300. The singular values are therefore
                                 // the column lengths, √300 and a hundredth of it.
                                 const double angle = 2 * kPi * (j % 150 + 1) * t / 600;
                                 return j < 150 ? std::cos(angle) : 0.01 * std::sin(angle);
                               }),
                   std::sqrt(300.0), 0.01 * std::sqrt(300.0)});
  for (const auto& [name, a, high, low] : cases) {
    SCOPED_TRACE(name);
    const Factors<T> economy(a, false);
    economy.ExpectToDecompose(a);
    const int32_t k = a.cols();
    Vector<> expected(k);
    for (int32_t i = 0; i < k; ++i) expected[i] = i < k / 2 ? high : low;
    // The tolerance is relative to the largest value, not to each one: for k = 210 it is about
    // 1.4e-12, which still leaves nearly four digits of the cluster at 1e-8.
    EXPECT_TRUE(AllNear(economy.s, expected, 30 * k * kEpsilon * high));

    Matrix<T> u = a, v;
    Vector<T> s;
    ErrorCode error;
    Twin<T>(SVD_head, CxSVD_head)(u, s, v, &error);
    EXPECT_EQ(error, kOk);
    Vector<> values;
    Twin<T>(SVDS_head, CxSVDS_head)(a, values, &error);
    // Here the values alone may differ from those of the economy form by rounding, unlike in the
    // tests that compare them exactly.
    EXPECT_TRUE(error == kOk && AllNear(values, economy.s, 30 * k * kEpsilon * high));
    int32_t rank;
    Twin<T>(Rank_head, CxRank_head)(a, In(-1.0), &rank, &error);
    EXPECT_TRUE(error == kOk && rank == k);
  }
}

// Eleven decades from corner to corner: Wilkinson's shift from the bottom is lost beside the top, and the first value
// takes more passes than its share while those after it take almost none.
TYPED_TEST(SingularValues, ConvergeOnALargeGradedMatrix) {
  using T = TypeParam;
  constexpr int32_t kOrder = 600;
  const Matrix<T> base = Random(kOrder).Values<T>(kOrder, kOrder);
  const Matrix<T> a = Tabulate<T>(kOrder, kOrder, [&](int32_t i, int32_t j) {
    // The exponent is 0 at the first element and −11 at the last, where i + j = 1198.
    return base(i, j) * std::pow(10.0, -11.0 * (i + j) / (2 * (kOrder - 1)));
  });
  const Factors<T> economy(a, false);
  economy.ExpectToDecompose(a);
  Vector<> values;
  ErrorCode error;
  Twin<T>(SVDS_head, CxSVDS_head)(a, values, &error);
  EXPECT_EQ(error, kOk);
  EXPECT_TRUE(AllNear(values, economy.s, 30 * kOrder * kEpsilon * economy.s[0]));
}

TYPED_TEST(SingularValues, ReportsErrorsAndEmptiesTheOutputs) {
  using T = TypeParam;
  const std::pair<Matrix<T>, ErrorCode> cases[] = {{Matrix<T>(0, 5), kErrEmptyInput},
                                                   {As<T>(Matrix<>{{1, iDNaN}}), kErrNonFinite}};
  for (const auto& [a, expected] : cases) {
    // The outputs start with one element each, so finding them empty proves that the failed call
    // cleared them.
    Matrix<T> u(1, 1), v(1, 1), in_place = a;
    Vector<> s(1);
    EXPECT_EQ(Twin<T>(SVDEx_head, CxSVDEx_head)(a, false, u, s, v), expected);
    EXPECT_TRUE(u.emptied() && s.emptied() && v.emptied());
    ErrorCode error;
    // In place, the input is an output as well and is emptied too.
    Twin<T>(SVD_head, CxSVD_head)(in_place, Vector<T>(), v, &error);
    EXPECT_TRUE(error == expected && in_place.emptied() && v.emptied());
    Twin<T>(SVDS_head, CxSVDS_head)(a, s, &error);
    EXPECT_TRUE(error == expected && s.emptied());
  }
}

TEST(SingularVectors, HaveTheSignsOfTheMethod) {
  // The sign of a negative element goes to U while V stays positive, and a zero matrix gives the
  // leading columns of the identity.
  const Factors<double> negative({{-3}}, false), zero(Matrix<>(3, 2), false);
  EXPECT_TRUE(negative.u[0] == -1 && negative.v[0] == 1);
  EXPECT_EQ(zero.u, (Matrix<>{{1, 0}, {0, 1}, {0, 0}}));
  EXPECT_EQ(zero.v, Identity(2));

  const Matrix<Complex> a{{Complex{0, 2}}}, u(1, 1), v(1, 1);
  double s;
  // The same holds for a phase: 2i splits into u = i, s = 2 and v = 1.
  ASSERT_EQ(cxSVD(a.data(), 1, 1, u.data(), &s, v.data()), kOk);
  EXPECT_TRUE(s == 2 && u[0] == Complex(0, 1) && v[0] == 1);
}

TEST(SVDWithWorkspace, MatchesTheDriverWithoutTheHeap) {
  for (const auto& [name, a, rank] : MatrixKinds<double>()) {
    for (const int32_t full : {0, 1}) {
      SCOPED_TRACE(name + (full ? ", full" : ""));
      const Factors<double> expected(a, full);
      const int32_t m = a.rows(), n = a.cols();
      int32_t size;
      // With null arrays and a place for the size, the call just reports how many elements of
      // workspace it needs, which must be known before work is allocated.
      ASSERT_EQ(SVDWithWorkspace(nullptr, m, n, nullptr, nullptr, nullptr, full, nullptr, &size), kOk);
      // In the economy form a 5 x 3 matrix needs 3 elements and a 3 x 5 one 3·5 + 3 = 18. The size
      // for the full form is not pinned down.
      EXPECT_TRUE(full || size == (m >= n ? n : m * n + m));

      const Matrix<> u(expected.u.dims()), v(expected.v.dims()), in_place = a;
      const Vector<> s(expected.s.size()), work(size);
      // Counted after all the arrays exist, so that any growth comes from the call itself.
      const int64_t allocations = AllocationCount();
      ASSERT_EQ(SVDWithWorkspace(a.data(), m, n, u.data(), s.data(), v.data(), full, work.data(), nullptr), kOk);
      EXPECT_EQ(AllocationCount(), allocations);
      EXPECT_TRUE(AllNear(u, expected.u, 1e-14) && s == expected.s && AllNear(v, expected.v, 1e-14));
      // U can replace A in place only if it has the shape of A, which takes the economy form and m
      // ≥ n.
      if (full || m < n) continue;
      ASSERT_EQ(SVD(in_place.data(), m, n, nullptr, s.data(), v.data(), work.data(), nullptr), kOk);
      EXPECT_EQ(in_place, expected.u);
    }
  }
}

}  // namespace
}  // namespace quern::test
