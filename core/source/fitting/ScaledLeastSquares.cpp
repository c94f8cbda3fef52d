/*
 * Solves linear least squares by reducing the scaled columns, with y as the last one, to a
 * triangle R. Triangularise must come first; then Substitute solves directly, or Invert prepares
 * b_ from the singular values of R for Solve, Covariance, Variance and CoefficientDeviation. A
 * stored column times 2^exponents_[j] is the true one, and every result has to undo that scaling.
 */
#include <algorithm>
#include <numeric>

#include "fitting/least_squares.h"
#include "frame/floating.h"
#include "frame/range_scaling.h"
#include "linalg/orthogonal.h"
#include "linalg/products.h"
#include "linalg/svd.h"

namespace quern {

void ScaleStrided(int32_t count, double* p, int32_t stride, double factor) {
  for (int32_t k = 0; k < count; ++k) p[k * stride] *= factor;
}

ErrorCode ScaledLeastSquares::Reserve(int32_t n, int32_t m) {
  if (n == n_ && m == m_) return kOk;
  // The sizes stay 0 until all allocations succeed, so a later call with the same sizes cannot
  // take a failed reservation for a usable one.
  n_ = m_ = 0;
  columns_ = Scratch<double>(n, int64_t{m} + 1);
  exponents_ = Scratch<int32_t>(m);
  small_ = Scratch<double>(2, m, int64_t{m} + 1);
  if (!columns_ || !exponents_ || !small_) return kErrOutOfMemory;
  n_ = n;
  m_ = m;
  // One block holds two m × m matrices and two rows of m: for m = 3 that is 9 + 9 + 3 + 3 = 24 = 2
  // · 3 · 4 values.
  u_ = small_;
  b_ = u_ + m * m;
  singular_values_ = b_ + m * m;
  row_ = singular_values_ + m;
  return kOk;
}

ErrorCode ScaledLeastSquares::Factor(const double* h, int32_t n, int32_t m, const double* y, const double* w) {
  return Factor(n, m, w, [h, m, y](int32_t i, double* row) {
    std::copy_n(h + i * m, m, row);
    return y ? y[i] : 0;
  });
}

ErrorCode ScaledLeastSquares::Factor(const Curve& curve, const FitPoints& points, const double* coef) {
  return Factor(points.n, curve.size, points.w,
                [&](int32_t i, double* row) { return points.y[i] - curve(points.x[i], coef, row); });
}

// Each reflection is applied to y at once and then forgotten, so Q is never formed. Golub and Van Loan, Matrix
// Computations, 4th ed., section 5.3.3.
ErrorCode ScaledLeastSquares::Triangularise() {
  if (HasNonFiniteReal(columns_, n_ * m_)) return kErrNonFinite;
  for (int32_t j = 0; j < m_; ++j) exponents_[j] = ScaleIntoRange(Column(j), n_, 200);

  for (int32_t k = 0; k < m_; ++k) {
    double* const v = Column(k) + k;
    const double diagonal = MakeReflector(v, n_ - k);
    // The reflector occupies the column from the diagonal down, so the diagonal of R can be put
    // back only after the remaining columns and y are reflected. What stays below it is no part of
    // R.
    ReflectRows(v, n_ - k, v + n_, m_ - k, n_);
    v[0] = diagonal;
  }

  for (int32_t j = 0; j < m_; ++j) {
    int exponent;
    // Brings the norm of each column of R into [0.5, 1). A norm of 6 is 0.75 · 2³, so the column
    // is divided by 8 and its exponent grows by 3.
    std::frexp(std::sqrt(InnerProduct(Column(j), Column(j), j + 1)), &exponent);
    ScaleByPowerOfTwo(Column(j), j + 1, -exponent);
    exponents_[j] += exponent;
  }
  return kOk;
}

ErrorCode ScaledLeastSquares::Substitute(double* coef) const {
  std::copy_n(Column(m_), m_, coef);
  for (int32_t j = m_ - 1; j >= 0; --j) {
    const double* const r = Column(j);
    if (r[j] == 0) return kErrSingular;
    const double scaled = coef[j] / r[j];
    for (int32_t i = 0; i < j; ++i) coef[i] = std::fma(-scaled, r[i], coef[i]);
    // The scaling is undone only here, because the elimination above needs the coefficient that
    // belongs to the scaled column.
    coef[j] = std::ldexp(scaled, -exponents_[j]);
  }
  return kOk;
}

ErrorCode ScaledLeastSquares::Invert(Scaling scaling) {
  // Without scaling all columns share the largest exponent, which only keeps the squares in range.
  const int32_t largest = *std::max_element(exponents_.data(), exponents_ + m_);
  const auto exponent = [&](int32_t j) { return scaling == Scaling::kNone ? largest : exponents_[j]; };
  for (int32_t i = 0; i < m_; ++i) {
    // Copies R by rows, with zeros in place of the reflector remnants. Without scaling, exponents
    // 5 and 2 shrink the second column by 2⁻³, which restores the true proportions.
    for (int32_t j = 0; j < m_; ++j) u_[i * m_ + j] = i > j ? 0 : std::ldexp(Column(j)[i], exponents_[j] - exponent(j));
  }
  QUERN_TRY(SVD(u_, m_, m_, u_, singular_values_, b_, row_, nullptr));

  const double cutoff = n_ * singular_values_[0] * kEpsilon;
  for (int32_t k = 0; k < m_; ++k) {
    // Divides column k of b_ by its singular value. Directions at or below the cutoff are zeroed
    // rather than blown up, so they add nothing to the solution or the variances.
    ScaleStrided(m_, b_ + k, m_, singular_values_[k] > cutoff ? 1 / singular_values_[k] : 0);
  }
  for (int32_t j = 0; j < m_; ++j) ScaleByPowerOfTwo(b_ + j * m_, m_, -exponent(j));
  return kOk;
}

void ScaledLeastSquares::Solve(double* coef) const {
  std::fill_n(coef, m_, 0.0);
  for (int32_t k = 0; k < m_; ++k) {
    // Adds column k of b_ times the component of the reduced y along column k of u_. Only the
    // first m values of y take part.
    StridedAxpy(m_, b_ + k, m_, coef, 1, DotConj(m_, u_ + k, m_, Column(m_), 1));
  }
}

void ScaledLeastSquares::Covariance(double* covariance) const {
  for (int32_t i = 0; i < m_; ++i) {
    // This is b_ times its transpose, the inverse of the normal matrix if no direction was
    // dropped; no residual variance is multiplied in.
    for (int32_t j = 0; j < m_; ++j) covariance[i * m_ + j] = InnerProduct(b_ + i * m_, b_ + j * m_, m_);
  }
}

double ScaledLeastSquares::Variance(const double* h) const {
  double variance = 0;
  for (int32_t k = 0; k < m_; ++k) {
    // Sums the squares of h · b_, which equals h · covariance · h without forming the matrix and
    // cannot turn negative by rounding.
    const double component = DotConj(m_, h, 1, b_ + k, m_);
    variance = std::fma(component, component, variance);
  }
  return variance;
}

double ScaledLeastSquares::CoefficientDeviation(int32_t k) const {
  // The length of row k of b_, hence the root of the k-th diagonal element of Covariance: a row 3,
  // 4 gives 5.
  return std::accumulate(b_ + k * m_, b_ + (k + 1) * m_, 0.0, Pythag);
}

}  // namespace quern
