// The one factorisation behind coefficients, covariances, leverages and bands.

#pragma once

#include <cmath>
#include <cstdint>

#include "fitting/curves.h"
#include "frame/memory.h"
#include "frame/status.h"

namespace quern {

// Multiplies `count` values that lie `stride` apart.
void ScaleStrided(int32_t count, double* p, int32_t stride, double factor);

// A weighted least-squares problem √W·H·c ≈ √W·y with n ≥ m ≥ 1. Householder reflections reduce it to a triangle R,
// whose columns are scaled by powers of two D to about unit norm, so that no unit of measurement decides what counts
// as negligible (van der Sluis, Numer. Math. 14, 1969). With R·D⁻¹ = U·S·Vᵀ, the matrix B = D⁻¹·V·S⁻¹ then gives
// (HᵀWH)⁻¹ = B·Bᵀ without squaring the condition number.
//
// The memory is kept from one problem to the next of the same size, so an iteration allocates once.
class ScaledLeastSquares {
 public:
  // row(i, h) stores row i of H in h and returns y[i]. A NaN in y gives NaN coefficients.
  // Codes: kErrNonFinite for H or w.
  template <class Row>
  ErrorCode Factor(int32_t n, int32_t m, const double* w, Row row) {
    QUERN_TRY(Reserve(n, m));
    for (int32_t i = 0; i < n; ++i) {
      const double root = w ? std::sqrt(std::abs(w[i])) : 1;
      Column(m)[i] = root * row(i, row_);
      for (int32_t j = 0; j < m; ++j) Column(j)[i] = root * row_[j];
    }
    return Triangularise();
  }

  // For a row-major H. A null y serves where no solution is wanted.
  ErrorCode Factor(const double* h, int32_t n, int32_t m, const double* y, const double* w);

  // For the Jacobian and the residuals of a curve. The solution is the Gauss-Newton step.
  ErrorCode Factor(const Curve& curve, const FitPoints& points, const double* coef);

  // After Factor: the solution from R alone.
  // Codes: kErrSingular for a zero on its diagonal.
  ErrorCode Substitute(double* coef) const;

  // After Factor: forms B, dropping the singular values up to n·ε times the largest.
  enum class Scaling { kUnitColumns, kNone };
  ErrorCode Invert(Scaling scaling = Scaling::kUnitColumns);

  // After Invert: the solution of least norm in the scaled coefficients, and B·Bᵀ.
  void Solve(double* coef) const;
  void Covariance(double* covariance) const;

  // After Invert, for data of variance 1/|w|: the variance ‖h·B‖² of the combination h·c, and the standard deviation
  // of one coefficient.
  double Variance(const double* h) const;
  double CoefficientDeviation(int32_t k) const;

 private:
  ErrorCode Reserve(int32_t n, int32_t m);
  ErrorCode Triangularise();
  double* Column(int32_t j) const { return columns_ + j * n_; }

  int32_t n_ = 0, m_ = 0;
  Scratch<double> columns_;     // H and y by columns; then R and Qᵀ·y at the top of each.
  Scratch<int32_t> exponents_;  // Column j has been divided by 2^exponents_[j].
  Scratch<double> small_;       // Holds the rest.
  double *u_ = nullptr, *b_ = nullptr, *singular_values_ = nullptr, *row_ = nullptr;
};

}  // namespace quern
