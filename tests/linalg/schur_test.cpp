/*
 * Checks the real and complex Schur and generalised Schur (QZ) exports and their raw-pointer
 * kernels, mostly by properties and not by fixed outputs. The unitary factors must multiply back
 * to the input, the triangular shape must agree with the eigenvalues, these must come in the
 * requested order, and the eigenvectors must satisfy their equation. Several exports work in
 * place, so the tests copy an input into the argument that comes back as a factor and compare with
 * the original.
 */
#include "linalg/schur.h"

#include "linalg/matrices.h"

namespace quern::test {
namespace {

constexpr int32_t kSorts[] = {kSchurSortNone, kSchurSortRealAscending, kSchurSortRealDescending,
                              kSchurSortModulusAscending, kSchurSortModulusDescending};

// In order but for `tolerance` times the largest modulus.
testing::AssertionResult IsSorted(const Vector<Complex>& values, int32_t sort, double tolerance) {
  // Odd selectors ascend and even ones descend, and the two by modulus are numbered last. Negating
  // the descending keys lets the loop look for rising keys in both cases.
  const auto key = [sort](Complex z) {
    return (sort >= kSchurSortModulusAscending ? Abs(z) : z.re) * (sort % 2 == 1 ? 1 : -1);
  };
  for (int32_t i = 1; sort != kSchurSortNone && i < values.size(); ++i) {
    // Written as a negated <= so that a NaN key counts as out of order.
    if (!(key(values[i - 1]) <= key(values[i]) + tolerance * Norm(values)))
      return testing::AssertionFailure() << values;
  }
  return testing::AssertionSuccess();
}

// Upper triangular, but for a 2 × 2 block wherever a real matrix has a pair of complex eigenvalues.
template <class T>
bool HasBlocksOf(const Matrix<T>& t, const Vector<Complex>& eigenvalues) {
  for (int32_t i = 0; i + 1 < t.rows(); ++i) {
    // The subdiagonal element must be nonzero exactly at the first of a conjugate pair, the one
    // with the positive imaginary part. For a pair 2 ± i in rows 0 and 1, t(1, 0) is nonzero and
    // t(2, 1) is zero.
    if ((t(i + 1, i) != 0.0) != (!kIsComplex<T> && eigenvalues[i].im > 0)) return false;
  }
  return IsZeroBelow(t, 1);
}

// A real matrix similar to one with the eigenvalues 3, 0, −2 and a defective double 1, which rounding turns into a
// nearly real pair.
Matrix<> NearlyDefective(Random& random) {
  Matrix<> a{{1, 1, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 3, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, -2}};
  for (int32_t shear = 0; shear < 12; ++shear) {
    const int32_t i = random.Integer(0, 4), j = (i + random.Integer(1, 4)) % 5;
    Matrix<> forward = Identity(5), back = forward;
    forward(i, j) = random.Uniform();
    back(i, j) = -forward(i, j);
    a = Product(forward, a, back);
  }
  return a;
}

// The Schur form

template <class T>
class SchurForm : public testing::Test {};
TYPED_TEST_SUITE(SchurForm, RealAndComplex);

template <class T>
void ExpectSchurForm(const Matrix<T>& a, int32_t sort) {
  Matrix<T> t = a, u;
  Vector<Complex> eigenvalues;
  ASSERT_EQ(Twin<T>(Schur80_head, CxSchur80_head)(t, true, sort, u, eigenvalues), kOk);
  EXPECT_LT(Orthogonality(u), kResidualBound);
  EXPECT_LT(Residual(Product(u, t, Adjoint(u)), a), kResidualBound);
  EXPECT_TRUE(IsSorted(eigenvalues, sort, 0));
  EXPECT_TRUE(HasBlocksOf(t, eigenvalues));
  for (int32_t i = 0; i < a.rows(); ++i) {
    // Both diagonal elements of a real 2 × 2 block must equal the real part of its pair, so the
    // blocks have to be in standard form.
    EXPECT_LE(Abs(t(i, i) - (kIsComplex<T> ? eigenvalues[i] : eigenvalues[i].re)), 1e-13 * Norm(a));
  }
}

TYPED_TEST(SchurForm, FactorsAndSorts) {
  auto kinds = SquareKinds<TypeParam>();
  kinds.push_back({"near underflow", Scaled(Random().Values<TypeParam>(8, 8), 1e-300), 8});
  for (const auto& kind : kinds) {
    for (const int32_t sort : kSorts) {
      SCOPED_TRACE(kind.name + ", sort " + std::to_string(sort));
      ExpectSchurForm(kind.a, sort);
    }
  }
}

TEST(RealSchurForm, MovesAPairAsOneBlock) {
  const Matrix<> a{{2, 1, 7}, {-1, 2, 3}, {0, 0, -5}};
  Matrix<> u{{7}};
  Vector<Complex> eigenvalues;
  // The export overwrites its matrix, so it gets a copy and a can be used again below. The pair 2
  // ± i moves behind −5 without being parted.
  ASSERT_EQ(Schur80_head(Matrix<>(a), false, kSchurSortRealAscending, u, eigenvalues), kOk);
  EXPECT_TRUE(AllNear(eigenvalues, {-5, {2, 1}, {2, -1}}, 1e-15));
  EXPECT_TRUE(u.emptied());
  ASSERT_EQ(Schur_head(Matrix<>(a), false, u, eigenvalues), kOk);
  EXPECT_TRUE(AllNear(eigenvalues, {{2, 1}, {2, -1}, -5}, 1e-15));
}

TEST(RealSchurForm, SplitsANearlyRealPairOnlyIfBothCornersAreNegligible) {
  // The eigenvalues are 1 ± i·√1e-33, about 3.2e-17 off the real axis, far more than the corner of
  // 1e-33 suggests. In the second matrix both corners are at rounding level, so they are set to
  // zero and the pair becomes an exact double 1.
  ExpectSchurForm(Matrix<>{{1, 1}, {-1e-33, 1}}, kSchurSortRealAscending);

  Matrix<> t{{1, 3e-16}, {-3e-16, 1}};
  Vector<Complex> eigenvalues;
  ASSERT_EQ(Schur80_head(t, false, kSchurSortRealAscending, Matrix<>(), eigenvalues), kOk);
  EXPECT_EQ(t, Identity(2));
  EXPECT_EQ(eigenvalues, (Vector<Complex>{1, 1}));
}

TEST(RealSchurForm, StaysConsistentWhenAnExchangeSplitsABlock) {
  Random random;
  for (int32_t trial = 0; trial < 400; ++trial) ExpectSchurForm(NearlyDefective(random), 1 + trial % 4);
}

TEST(RealSchurForm, CoreMovesSelectedEigenvaluesToTheFront) {
  Matrix<> t{{3, 1, 1}, {0, -1, 1}, {0, 0, 2}};
  Vector<Complex> eigenvalues(3);
  int32_t count;
  const auto is_stable = [](const double* re, const double* /*im*/) -> int32_t { return *re < 0; };
  // t is both input and output. is_stable picks −1 alone, hence a count of 1, and 3 and 2 keep
  // their order behind it.
  ASSERT_EQ(Schur(t.data(), 3, kSchurSortNone, is_stable, &count, nullptr, t.data(), eigenvalues.data()), kOk);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(AllNear(eigenvalues, {-1, 3, 2}, 1e-15));
}

TYPED_TEST(SchurForm, Errors) {
  using M = Matrix<TypeParam>;
  const auto expect = [](ErrorCode status, const M& a, int32_t sort) {
    M u{{7}};
    Vector<Complex> eigenvalues{7};
    EXPECT_EQ(Twin<TypeParam>(Schur80_head, CxSchur80_head)(a, true, sort, u, eigenvalues), status);
    EXPECT_TRUE(a.emptied() && u.emptied() && eigenvalues.emptied());
  };
  // The order of the checks shows here: 0 × 2 is reported as not square and not as empty, and an
  // empty matrix is reported ahead of the invalid selector 5.
  expect(kErrNotSquare, M(0, 2), 0);
  expect(kErrEmptyInput, M(), 5);
  expect(kErrInvalidSelector, M(2, 2), 5);
  expect(kErrInvalidSelector, M(2, 2), -1);
  expect(kErrNonFinite, M{{iDNaN}}, 0);
}

// The generalised Schur form

template <class T>
class QZForm : public testing::Test {};
TYPED_TEST_SUITE(QZForm, RealAndComplex);

template <class T>
struct QZResult {
  // Members are initialised in the order of their declaration, so status must stay last: its
  // initialiser runs the export, which reads A and B from q and z, replaces them by Q and Z and
  // fills the other members.
  QZResult(const Matrix<T>& a, const Matrix<T>& b, int32_t stage, int32_t sort)
      : q(a), z(b), status(Twin<T>(QZ80_head, CxQZ80_head)(q, z, stage, sort, alpha, beta, vectors)) {}

  Matrix<T> q, z;
  Vector<Complex> alpha;
  Vector<T> beta;
  Matrix<Complex> vectors;
  ErrorCode status;
};

// Q and Z are unitary, and Qᴴ·A·Z has nothing below its first subdiagonal, or below its diagonal where `keep` says so.
template <class T, class Keep>
void ExpectReduced(const Matrix<T>& a, const QZResult<T>& r, Keep keep_subdiagonal) {
  // The export does not give the reduced matrices, so they are formed here from Q and Z.
  // Rebuilding A from the kept part shows that what was dropped is negligible.
  const Matrix<T> s = Product(Adjoint(r.q), a, r.z);
  const Matrix<T> kept = Tabulate<T>(s.rows(), s.cols(), [&](int32_t i, int32_t j) {
    return i <= j || (i == j + 1 && keep_subdiagonal(j)) ? s(i, j) : T(0);
  });
  EXPECT_LT(std::max(Orthogonality(r.q), Orthogonality(r.z)), kResidualBound);
  EXPECT_LT(Residual(Product(r.q, kept, Adjoint(r.z)), a), kResidualBound);
}

// A·X·diag(beta) = B·X·diag(alpha), for columns that are not zero.
template <class T>
void ExpectEigenvectors(const Matrix<T>& a, const Matrix<T>& b, const Vector<Complex>& alpha,
                        const Vector<Complex>& beta, const Matrix<Complex>& x) {
  const auto side = [&](const Matrix<T>& matrix, const Vector<Complex>& factors, const Matrix<T>& other) {
    // Both sides end up divided by Norm(a) · Norm(b), split between matrix and factors, which
    // keeps the equation true and avoids products like 1e160 · 1e160, beyond a double. A zero
    // matrix is left unscaled, as 1 / 0 would be infinite.
    const auto unit = [](const Matrix<T>& m) { return Norm(m) > 0 ? 1 / Norm(m) : 1; };
    return Product(Scaled(As<Complex>(matrix), unit(matrix)), x, Diagonal(Scaled(factors, unit(other))));
  };
  EXPECT_LT(Residual(side(a, beta, b), side(b, alpha, a), 1), kResidualBound);
  // X = 0 would satisfy the equation, so the norm must also grow with the number of columns.
  EXPECT_GE(Norm(x), std::sqrt(0.5 * x.cols()));
}

template <class T>
void ExpectSortedQZ(const Matrix<T>& a, const Matrix<T>& b, int32_t sort) {
  const QZResult<T> r(a, b, kQZStageSchur, sort);
  ASSERT_EQ(r.status, kOk);
  ExpectReduced(a, r, [&](int32_t j) { return !kIsComplex<T> && r.alpha[j].im > 0; });
  ExpectReduced(b, r, [](int32_t) { return false; });
  ExpectEigenvectors(a, b, r.alpha, As<Complex>(r.beta), r.vectors);
  Vector<Complex> eigenvalues = r.alpha;
  // Norm(b) is one positive factor common to all the quotients, so it leaves their order
  // unchanged.
  for (int32_t i = 0; i < a.rows(); ++i) eigenvalues[i] /= r.beta[i] / Norm(b);
  EXPECT_TRUE(IsSorted(eigenvalues, sort, 1e-13));
}

TYPED_TEST(QZForm, FactorsAndSortsAtAnyScale) {
  Random random;
  // Squares overflow for the second pair and underflow for the third, and in the last the
  // eigenvalues are near 1e-200. The trace names a_scale alone, which differs in all four pairs.
  const double scales[][2] = {{1, 1}, {1e160, 1e160}, {1e-170, 1e-170}, {1e-100, 1e100}};
  for (const auto& [a_scale, b_scale] : scales) {
    for (const int32_t n : {1, 2, 5, 6, 7, 8, 20}) {
      for (const int32_t sort : kSorts) {
        SCOPED_TRACE(testing::Message() << a_scale << ", order " << n << ", sort " << sort);
        const Matrix<TypeParam> a = Scaled(random.Values<TypeParam>(n, n), a_scale);
        ExpectSortedQZ(a, Scaled(random.Values<TypeParam>(n, n), b_scale), sort);
      }
    }
  }
}

TEST(RealQZForm, StaysConsistentWhenAnExchangeSplitsABlock) {
  Random random;
  for (int32_t trial = 0; trial < 200; ++trial) ExpectSortedQZ(NearlyDefective(random), Identity(5), 1 + trial % 4);
}

TYPED_TEST(QZForm, OldFormStopsAtTheHessenbergStage) {
  using T = TypeParam;
  const Matrix<T> a = Random(1).Values<T>(7, 7), b = Random(2).Values<T>(7, 7);
  const QZResult<T> r(a, b, kQZStageHessenberg, kSchurSortRealAscending);
  ASSERT_EQ(r.status, kOk);
  ExpectReduced(a, r, [](int32_t) { return true; });
  ExpectReduced(b, r, [](int32_t) { return false; });
  ExpectEigenvectors(a, b, r.alpha, As<Complex>(r.beta), r.vectors);
  const Matrix<T> h = Product(Adjoint(r.q), a, r.z);
  // A subdiagonal element near zero would mean that the reduction had gone on towards the Schur
  // form.
  for (int32_t i = 0; i < 6; ++i) EXPECT_GT(Abs(h(i + 1, i)), 1e-3);

  Matrix<T> q = a, z = b;
  Vector<Complex> alpha;
  ASSERT_EQ(Twin<T>(QZ_head, CxQZ_head)(q, z, alpha, Vector<T>(), Matrix<Complex>()), kOk);
  EXPECT_TRUE(q == r.q && z == r.z && alpha == r.alpha);
}

TYPED_TEST(QZForm, InfiniteEigenvalueIsTheLargest) {
  using T = TypeParam;
  const Matrix<T> a = Diagonal<T>({1, 2, -1, 3}), b = Diagonal<T>({1, 1, 0, 1});
  for (const int32_t sort : {1, 2, 3, 4}) {
    const QZResult<T> r(a, b, kQZStageSchur, sort);
    ASSERT_EQ(r.status, kOk);
    Vector<Complex> reciprocals(4);
    // beta / alpha turns the infinite eigenvalue into 0, which can be compared. The eigenvalues
    // are 1, 2, ∞ and 3, so ascending order gives 1, 1/2, 1/3, 0, and the index 3 − i reverses the
    // descending results to match.
    for (int32_t i = 0; i < 4; ++i) reciprocals[sort % 2 == 1 ? i : 3 - i] = r.beta[i] / r.alpha[i];
    EXPECT_TRUE(AllNear(reciprocals, {1, 1.0 / 2, 1.0 / 3, 0}, 1e-15)) << sort;
  }
}

TYPED_TEST(QZForm, SingularPencilIsLeftUnsorted) {
  using T = TypeParam;
  // The middle pair is 0/0, which defines no eigenvalue to sort by. The call warns, keeps the
  // order 2, 0, 1 and still gives a unitary Q.
  const QZResult<T> r(Diagonal<T>({2, 0, 1}), Diagonal<T>({1, 0, 1}), kQZStageSchur, kSchurSortRealAscending);
  EXPECT_EQ(r.status, kWarnNotReordered);
  EXPECT_EQ(r.alpha, (Vector<Complex>{2, 0, 1}));
  EXPECT_LT(Orthogonality(r.q), kResidualBound);
}

TYPED_TEST(QZForm, FullFormGivesTheAdjointQAndBothKindsOfVectors) {
  using T = TypeParam;
  const auto decompose = Twin<T>(TmiQZ_head, CxTmiQZ_head);
  const Matrix<T> a = Scaled(Random(1).Values<T>(6, 6), 1e9), b = Random(2).Values<T>(6, 6), untouched{{7}};
  for (const int32_t job : {0, 1, 2, 3, 7}) {
    SCOPED_TRACE(job);
    // right and left start as a single 7, so that an output the job does not ask for can be seen
    // to stay untouched, while kQZVectorsNone must empty both.
    Matrix<T> s = a, t = b, q, z, right = untouched, left = untouched;
    Vector<Complex> alpha;
    Vector<T> beta;
    ASSERT_EQ(decompose(s, t, q, z, alpha, beta, job, right, left), kOk);
    EXPECT_TRUE(HasBlocksOf(s, alpha) && IsZeroBelow(t, 0));
    // Q comes back as its adjoint here, so S = Q·A·Z, where QZ80_head has S = Qᴴ·A·Z.
    EXPECT_LT(Residual(Product(q, a, z), s), kResidualBound);
    EXPECT_LT(Residual(Product(q, b, z), t), kResidualBound);

    const auto as_complex = [&](const Matrix<T>& v) {
      Matrix<Complex> w = As<Complex>(v);
      if constexpr (!kIsComplex<T>) EigenvectorsToComplex(alpha.data(), v.data(), w.data(), 6);
      return w;
    };
    if (job == kQZVectorsRight || job == kQZVectorsBoth) {
      ExpectEigenvectors(a, b, alpha, As<Complex>(beta), as_complex(right));
    } else {
      EXPECT_EQ(right, job == kQZVectorsNone ? Matrix<T>() : untouched);
    }
    if (job == kQZVectorsLeft || job == kQZVectorsBoth) {
      // A left eigenvector y satisfies β·yᴴ·A = α·yᴴ·B. The adjoint of this is the equation of a
      // right eigenvector for Aᴴ and Bᴴ with α conjugated; β is passed as it is, which relies on
      // its being real.
      Vector<Complex> conjugates = alpha;
      for (Complex& value : conjugates) value = Conj(value);
      ExpectEigenvectors(Adjoint(a), Adjoint(b), conjugates, As<Complex>(beta), as_complex(left));
    } else {
      EXPECT_EQ(left, job == kQZVectorsNone ? Matrix<T>() : untouched);
    }
  }
}

TEST(RealQZForm, CoreCanUseTheDriver) {
  const Matrix<> a = Random(1).Values(7, 7), b = Random(2).Values(7, 7), s(7, 7), t(7, 7), q(7, 7), z(7, 7);
  Vector<Complex> alpha(7);
  const Vector<> beta(7);
  // kQZPlainQ gives Q itself, so A = Q·S·Zᴴ, unlike in the full form above. The null pointers are
  // for eigenvectors, which are not wanted here.
  ASSERT_EQ(tmiQZ(a.data(), b.data(), 7, kQZPlainQ, kQZStageSchur, kSchurSortModulusDescending, true, s.data(),
                  t.data(), q.data(), z.data(), alpha.data(), beta.data(), nullptr, nullptr),
            kOk);
  EXPECT_LT(Residual(Product(q, s, Adjoint(z)), a), kResidualBound);
  EXPECT_LT(Residual(Product(q, t, Adjoint(z)), b), kResidualBound);
  for (int32_t i = 0; i < 7; ++i) alpha[i] /= beta[i];
  EXPECT_TRUE(IsSorted(alpha, kSchurSortModulusDescending, 1e-13));
}

TYPED_TEST(QZForm, GeneralizedEigenvaluesAreTheQuotients) {
  using T = TypeParam;
  const auto solve = Twin<T>(GenEigenEx_head, CxGenEigenEx_head);
  const Matrix<T> a = Random(1).Values<T>(5, 5), b = Random(2).Values<T>(5, 5);
  Vector<Complex> eigenvalues;
  Matrix<Complex> x;
  ASSERT_EQ(solve(a, b, true, eigenvalues, x), kOk);
  EXPECT_TRUE(AllNear(Product(As<Complex>(b), x, Diagonal(eigenvalues)), Product(As<Complex>(a), x), 1e-13));
  EXPECT_GT(Norm(x), 1);

  // 3 / −4 is exact, hence the tolerance of 0, and 2 / 0 gives infinity and not an error.
  ASSERT_EQ(solve(Diagonal<T>({3, 2}), Diagonal<T>({-4, 0}), false, eigenvalues, x), kOk);
  EXPECT_TRUE(AllNear(eigenvalues, {-0.75, iDInf}, 0));
  EXPECT_TRUE(x.emptied());
  EXPECT_EQ(solve(a, b, 2, eigenvalues, x), kErrInvalidSelector);
}

TYPED_TEST(QZForm, Errors) {
  using M = Matrix<TypeParam>;
  const auto expect = [](ErrorCode status, const M& a, const M& b, int32_t sort) {
    const QZResult<TypeParam> r(a, b, kQZStageSchur, sort);
    EXPECT_EQ(r.status, status);
    EXPECT_TRUE(r.q.emptied() && r.z.emptied() && r.alpha.emptied() && r.beta.emptied() && r.vectors.emptied());
  };
  expect(kErrNotSquare, M(2, 2), M(3, 2), 0);
  // Unequal sizes are reported ahead of emptiness, even though the first matrix is empty.
  expect(kErrMatrixSizes, M(), M(3, 3), 0);
  expect(kErrEmptyInput, M(), M(), 0);
  expect(kErrInvalidSelector, M(2, 2), M(2, 2), 5);
  expect(kErrNonFinite, M{{1}}, M{{iDInf}}, 0);
}

}  // namespace
}  // namespace quern::test
