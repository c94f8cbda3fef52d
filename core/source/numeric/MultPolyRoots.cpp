// Roots with their multiplicities. With g = gcd(u, u'), the cofactor u/g has each root of u once, and g has each with
// a multiplicity less by one. Repeating that on g, level by level, counts the multiplicities. For inexact coefficients
// the degree of g shows in a small singular value, and must then be borne out by a small residual.
// Z. Zeng, Computing multiple roots of inexact polynomials, Math. Comp. 74 (2005), section 4.
//
// Within this file coefficients run from the highest power down, and polynomials are monic.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/arrays.h"
#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "numeric/multiple_roots.h"
#include "numeric/polynomial.h"
#include "numeric/sylvester.h"
#include "transform/convolve.h"

namespace quern {
namespace {

// Roots and their multiplicities, in the caller's arrays.
struct RootList {
  void Append(Complex root, int32_t multiplicity) {
    roots[count] = root;
    multiplicities[count++] = multiplicity;
  }

  Complex* roots;
  int32_t* multiplicities;
  int32_t count = 0;
};

// u ≈ g·v and u' ≈ g·w, for u of a given degree and v with `distinct` roots. The three follow each other in one array.
template <class T>
struct Factors {
  int32_t g_length() const { return degree - distinct + 1; }
  T* g() const { return data; }
  T* v() const { return data + g_length(); }
  T* w() const { return data + degree + 2; }
  int32_t size() const { return degree + distinct + 2; }

  T* data;
  int32_t degree;
  int32_t distinct;
};

// Gauss-Newton on the factors of u and its derivative. Leading coefficients are neither unknowns nor equations.
template <class T>
class FactorRefinement {
 public:
  FactorRefinement(const T* u, const T* derivative, const Factors<T>& factors)
      : u_(u),
        derivative_(derivative),
        degree_(factors.degree),
        rows_(2 * degree_ - 1),
        cols_(factors.size() - 3),
        weights_(rows_),
        residual_(rows_),
        product_(degree_ + 1),
        jacobian_(rows_, cols_),
        step_(cols_),
        trial_(factors.size()) {}

  // `misfit` is the largest weighted residual of the best factors found.
  ErrorCode Run(const Factors<T>& factors, double* misfit) {
    constexpr int32_t kMaxIterations = 200;
    if (!weights_ || !residual_ || !product_ || !jacobian_ || !step_ || !trial_) return kErrOutOfMemory;
    std::transform(u_ + 1, u_ + degree_ + 1, weights_.data(), CoefficientWeight<T>);
    std::transform(derivative_ + 1, derivative_ + degree_, weights_ + degree_, CoefficientWeight<T>);

    const Factors<T> trial{trial_, degree_, factors.distinct};
    *misfit = Misfit(factors);
    for (int32_t iteration = 0; iteration < kMaxIterations; ++iteration) {
      Linearise(factors);
      const ErrorCode status = WeightedLeastSquaresQR<T>(jacobian_, rows_, cols_, residual_, weights_, step_);
      if (status == kErrOutOfMemory) return status;
      if (Failed(status)) break;
      const T* step = step_;
      for (int32_t i = 0; i < factors.size(); ++i) {
        const T* const from = factors.data + i;
        trial.data[i] = from == factors.g() || from == factors.v() || from == factors.w() ? *from : *from - *step++;
      }
      const double trial_misfit = Misfit(trial);
      if (trial_misfit >= *misfit) break;
      *misfit = trial_misfit;
      std::copy_n(trial.data, trial.size(), factors.data);
    }
    return kOk;
  }

 private:
  // Also leaves the residual. NaN counts as infinite.
  double Misfit(const Factors<T>& f) {
    Convolve(f.g(), f.g_length(), f.v(), f.distinct + 1, kConvolutionDirect, product_);
    for (int32_t i = 1; i <= degree_; ++i) residual_[i - 1] = product_[i] - u_[i];
    Convolve(f.g(), f.g_length(), f.w(), f.distinct, kConvolutionDirect, product_);
    for (int32_t i = 1; i < degree_; ++i) residual_[degree_ + i - 1] = product_[i] - derivative_[i];
    double largest = 0;
    for (int32_t i = 0; i < rows_; ++i) largest = std::max(largest, std::fmin(weights_[i] * Abs(residual_[i]), iDInf));
    return largest;
  }

  void Linearise(const Factors<T>& f) {
    std::fill_n(jacobian_.data(), int64_t{rows_} * cols_, 0);
    T *const upper = jacobian_, *const lower = upper + degree_ * cols_;
    const int32_t g_unknowns = f.g_length() - 1;
    PlaceShiftedColumns<T>(f.v(), f.distinct + 1, g_unknowns, upper, cols_);
    PlaceShiftedColumns<T>(f.w(), f.distinct, g_unknowns, lower, cols_);
    PlaceShiftedColumns<T>(f.g(), f.g_length(), f.distinct, upper + g_unknowns, cols_);
    PlaceShiftedColumns<T>(f.g(), f.g_length(), f.distinct - 1, lower + degree_, cols_);
  }

  const T* u_;
  const T* derivative_;
  int32_t degree_, rows_, cols_;
  Scratch<double> weights_;
  Scratch<T> residual_, product_, jacobian_, step_, trial_;
};

// The search for the square-free factor of one level after another. Its thresholds grow with the errors that it meets,
// as each level starts from the inexact result of the last.
template <class T>
class SquareFreeSearch {
 public:
  explicit SquareFreeSearch(double tolerance) : small_value_(kMargin * tolerance), small_misfit_(tolerance) {}

  // Sets the number of distinct roots of u, and g and v. The factors have room for 2·degree + 2 values.
  ErrorCode Split(const T* u, Factors<T>* factors) {
    const int32_t degree = factors->degree;
    Scratch<T> derivative(degree);
    if (!derivative) return kErrOutOfMemory;
    for (int32_t i = 0; i < degree; ++i) derivative[i] = u[i] * (degree - i);
    PolyNormalizeLead<T>(derivative, degree);

    // Each matrix has the columns of the one before, so the last has the least singular value of all. At the first
    // level, where it is common that all roots are simple, that can show early that there is nothing to find.
    double floor = 0;
    if (std::exchange(first_level_, false)) {
      QUERN_TRY(Equation(u, derivative, degree, degree - 1).LeastSingularValue(&floor));
    }
    for (factors->distinct = 1; factors->distinct < degree; ++factors->distinct) {
      bool accepted = false;
      QUERN_TRY(Try(u, derivative, *factors, &accepted));
      if (accepted) return kOk;
      if (!IsSuspicious(floor, least_value_, LargestModulus(u, degree + 1))) break;
    }
    factors->distinct = degree;
    factors->g()[0] = 1;
    std::copy_n(u, degree + 1, factors->v());
    return kOk;
  }

 private:
  static constexpr double kMargin = 100;
  static constexpr double kSteepFall = kIsComplex<T> ? 5e-8 : 5e-5;

  // The factors exist if u'·v - u·w = 0 has a solution.
  static SylvesterMatrix<T> Equation(const T* u, const T* derivative, int32_t degree, int32_t distinct) {
    SylvesterMatrix<T> matrix(int64_t{degree} + distinct, int64_t{2} * distinct + 1);
    if (!matrix.data) return matrix;
    PlaceShiftedColumns<T>(derivative, degree, distinct + 1, matrix.data, matrix.cols);
    PlaceShiftedColumns<T>(u, degree + 1, distinct, matrix.data + distinct + 1, matrix.cols);
    return matrix;
  }

  bool IsSuspicious(double value, double previous, double scale) const {
    return value < small_value_ * scale || value < kSteepFall * previous;
  }

  ErrorCode Try(const T* u, const T* derivative, const Factors<T>& factors, bool* accepted) {
    const int32_t degree = factors.degree, distinct = factors.distinct;
    SylvesterMatrix<T> matrix = Equation(u, derivative, degree, distinct);
    const double previous = least_value_, scale = LargestModulus(u, degree + 1);
    QUERN_TRY(matrix.LeastSingularValue(&least_value_));
    if (!IsSuspicious(least_value_, previous, scale)) return kOk;

    QUERN_TRY(matrix.NullVector(factors.v()));
    QUERN_TRY(CompleteFactors(u, factors));
    double misfit;
    QUERN_TRY(FactorRefinement<T>(u, derivative, factors).Run(factors, &misfit));
    *accepted = misfit < small_misfit_;
    if (*accepted) {
      small_misfit_ = std::max(small_misfit_, kMargin * misfit);
      small_value_ = std::max(small_value_, kMargin * least_value_ / scale);
    }
    return kOk;
  }

  // Makes v and w monic, and divides u by v in the sense of least squares.
  static ErrorCode CompleteFactors(const T* u, const Factors<T>& factors) {
    PolyNormalizeLead(factors.v(), factors.distinct + 1);
    PolyNormalizeLead(factors.w(), factors.distinct);
    Scratch<T> times_v(factors.degree + 1, factors.g_length());
    if (!times_v) return kErrOutOfMemory;
    PolyShiftMatrix<T>(factors.v(), factors.distinct + 1, times_v, factors.g_length());
    QUERN_TRY(WeightedLeastSquaresQR<T>(times_v, factors.degree + 1, factors.g_length(), u, nullptr, factors.g()));
    PolyNormalizeLead(factors.g(), factors.g_length());
    return kOk;
  }

  double small_value_;
  double small_misfit_;
  double least_value_ = 0;
  bool first_level_ = true;
};

template <class T>
ErrorCode CompanionRoots(const T* p, int32_t degree, Complex* roots) {
  Scratch<T> work(degree, degree);
  return work ? PolyRootsByCompanion<T>(p, degree + 1, roots, work) : kErrOutOfMemory;
}

// The first level gives the roots. Each root of a later one counts for the nearest of those.
template <class T>
ErrorCode CountByLevels(const T* p, int32_t degree, double tolerance, RootList* list) {
  Scratch<T> u(degree + 1), storage(degree + 1, 2);
  Scratch<Complex> found(degree);
  if (!u || !storage || !found) return kErrOutOfMemory;
  std::copy_n(p, degree + 1, u.data());

  SquareFreeSearch<T> search(tolerance);
  for (Factors<T> factors{storage, degree, 0}; factors.degree > 0;) {
    QUERN_TRY(search.Split(u, &factors));
    QUERN_TRY(CompanionRoots<T>(factors.v(), factors.distinct, found));
    const int32_t share = factors.distinct == 1 ? factors.degree : 1;
    for (int32_t i = 0; i < factors.distinct; ++i) {
      if (factors.degree == degree) {
        list->Append(found[i], share);
        continue;
      }
      const auto nearer = [root = found[i]](Complex a, Complex b) { return Abs(a - root) < Abs(b - root); };
      list->multiplicities[std::min_element(list->roots, list->roots + list->count, nearer) - list->roots] += share;
    }
    std::copy_n(factors.g(), factors.g_length(), u.data());
    factors.degree -= share * factors.distinct;
  }
  return kOk;
}

bool ConjugatesAgree(const RootList& list) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.roots[i].im == 0) continue;
    if (++i == list.count || list.multiplicities[i] != list.multiplicities[i - 1]) return false;
  }
  return true;
}

struct MultRootRecord {
  int32_t multiplicity;
  double key;
  Complex root;
};

int CompAbsDescend(const void* a, const void* b) {
  const double first = static_cast<const MultRootRecord*>(a)->key, second = static_cast<const MultRootRecord*>(b)->key;
  return (first < second) - (first > second);
}

ErrorCode SortByModulus(const RootList& list) {
  Scratch<MultRootRecord> records(list.count);
  if (!records) return kErrOutOfMemory;
  for (int32_t i = 0; i < list.count; ++i) {
    records[i] = {list.multiplicities[i], CxAbsScaled(list.roots[i]), list.roots[i]};
  }
  SortArray(records, list.count, sizeof(MultRootRecord), CompAbsDescend);
  for (int32_t i = 0; i < list.count; ++i) {
    list.roots[i] = records[i].root;
    list.multiplicities[i] = records[i].multiplicity;
  }
  return kOk;
}

// From the caller's coefficients, which run the other way.
template <class T>
void MonicReversed(const T* c, int32_t degree, T* p) {
  std::reverse_copy(c, c + degree + 1, p);
  PolyNormalizeLead(p, degree + 1);
}

// The same in the variable in which the moduli of the roots have the product 1. Returns the unit of that variable.
template <class T>
double WorkingPolynomial(const T* c, int32_t degree, T* p) {
  MonicReversed(c, degree, p);
  const double unit = std::pow(Abs(p[degree]), 1.0 / degree);
  double power = 1;
  for (int32_t k = 1; k <= degree; ++k) p[k] /= power *= unit;
  if (!HasNonFinite(p, degree + 1)) return unit;
  MonicReversed(c, degree, p);
  return 1;
}

// The fallback, in which only roots that are exactly equal count as one.
template <class T>
ErrorCode GatherCompanionRoots(const T* p, int32_t degree, RootList* list) {
  QUERN_TRY(CompanionRoots(p, degree, list->roots));
  list->count = 0;
  for (int32_t i = 0; i < degree; ++i) {
    const auto place = std::find(list->roots, list->roots + list->count, list->roots[i]) - list->roots;
    if (place == list->count) list->Append(list->roots[i], 0);
    ++list->multiplicities[place];
  }
  return kOk;
}

// For a degree of 3 or more, and no root at 0. The two lists share their multiplicities.
template <class T>
ErrorCode FindRoots(const T* c, int32_t degree, double tolerance, RootList* estimates, RootList* refined) {
  Scratch<T> p(degree + 1);
  if (!p) return kErrOutOfMemory;
  const double unit = WorkingPolynomial<T>(c, degree, p);
  QUERN_TRY(CountByLevels<T>(p, degree, tolerance, estimates));
  if (!kIsComplex<T> && !ConjugatesAgree(*estimates)) {
    QUERN_TRY(CompanionRoots<T>(p, degree, estimates->roots));
    std::fill_n(estimates->multiplicities, degree, 1);
    estimates->count = degree;
  }
  if (refined) {
    QUERN_TRY(SortByModulus(*estimates));
    refined->count = estimates->count;
    std::copy_n(estimates->roots, estimates->count, refined->roots);
  }
  for (int32_t i = 0; i < estimates->count; ++i) estimates->roots[i] *= unit;
  if (!refined) return kOk;

  const ErrorCode status =
      RefineMultipleRoots<T>(p, degree + 1, refined->roots, refined->multiplicities, refined->count);
  if (status == kErrNoConvergence) {
    MonicReversed<T>(c, degree, p);
    return GatherCompanionRoots<T>(p, degree, refined);
  }
  for (int32_t i = 0; i < refined->count; ++i) {
    Complex& root = refined->roots[i] *= unit;
    if (estimates->roots[i].im == 0 && std::abs(root.im) < (degree + 1) * kEpsilon) root.im = 0;
  }
  return status;
}

template <class T>
void ClosedFormRoots(const T* c, int32_t degree, Complex* roots) {
  if (degree == 1) roots[0] = -c[0] / c[1];
  if (degree == 2) Twin<T>(QuadraticRoots, CxQuadraticRoots)(c, roots);
}

}  // namespace

template <class T>
ErrorCode MultPolyRoots(const T* c, int32_t n, int32_t refine, Complex* list_a, int32_t* count_a, Complex* list_b,
                        int32_t* multiplicities, int32_t* count_b, double tolerance) {
  constexpr double kDefaultTolerance = 1e-10;
  if (n < 1) return kErrEmptyInput;
  if (HasNonFinite(c, n)) return kErrInvalidPolynomial;
  n = PolyTrimmedLength(c, n);
  if (n < 2) return n == 0 ? kErrZeroPolynomial : kErrOrderTooLow;
  const int32_t zeros = PolyZeroRootCount(c), degree = n - 1 - zeros;

  RootList estimates{list_a, multiplicities}, refined{list_b, multiplicities};
  if (degree <= 2) {
    ClosedFormRoots(c + zeros, degree, list_a);
    for (int32_t i = 0; i < degree; ++i) refined.Append(list_a[i], 1);
    estimates.count = degree;
    refine = true;
  } else {
    QUERN_TRY(FindRoots(c + zeros, degree, tolerance > 0 ? tolerance : kDefaultTolerance, &estimates,
                        refine ? &refined : nullptr));
  }
  if (zeros > 0) {
    (refine ? refined : estimates).Append(0, zeros);
    if (refine) list_a[estimates.count++] = 0;
  }
  *count_a = estimates.count;
  *count_b = refined.count;
  return kOk;
}

template ErrorCode MultPolyRoots(const double*, int32_t, int32_t, Complex*, int32_t*, Complex*, int32_t*, int32_t*,
                                 double);
template ErrorCode MultPolyRoots(const Complex*, int32_t, int32_t, Complex*, int32_t*, Complex*, int32_t*, int32_t*,
                                 double);

}  // namespace quern
