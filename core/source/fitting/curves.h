// The curves that can be fitted. Each is written once, as its value and its row of the Jacobian.

#pragma once

#include <array>
#include <cstdint>

#include "fitting/points.h"
#include "quern/fitting.h"

namespace quern {

// The logarithm and the power to a base, for which QUERN_NATURAL_BASE stands for e.
double LogBase(double x, double base, double ln_base);
double PowBase(double base, double x);

inline bool IsLogBase(double base) { return base > 0 && base != 1; }

struct LogModelData {
  double base;
  double ln_base;
};

struct Curve {
  // The value at x. Unless it is null, `row` receives the derivatives by the coefficients.
  double operator()(double x, const double* coef, double* row = nullptr) const { return formula(*this, x, coef, row); }

  double Residual(const FitPoints& points, const double* coef, int32_t i) const {
    return points.y[i] - (*this)(points.x[i], coef);
  }

  double Measure(Penalty penalty, const FitPoints& points, const double* coef) const;

  bool Is(const Curve& other) const { return formula == other.formula; }

  double (*formula)(const Curve& curve, double x, const double* coef, double* row);
  int32_t size;  // The number of coefficients.
  LogModelData logarithm = {};
};

Curve LineCurve();                          // c₀·x + c₁
Curve ExponentialCurve();                   // c₀·exp(c₁·x)
Curve PowerCurve();                         // c₀·x^c₁
Curve GaussianCurve();                      // c₀·exp(−((x − c₁)/c₂)²/2)
Curve LogarithmCurve(double base);          // c₀·log(c₁·x)
Curve LogarithmCurve(LogModelData record);  // The same, with the logarithm of the base at hand.
Curve PolynomialCurve(int32_t size);        // Σ cₖ·xᵏ

// Room for the coefficients of any curve but the polynomial, and for an offset.
using CurveCoefficients = std::array<double, 4>;

// Where a fit leaves its results. With neither `fitted` nor `measure` it stores the coefficients alone; otherwise the
// fitted values go to `fitted`, or over the data if that is null.
struct FitOutputs {
  std::array<double*, 4> coef;
  double* y;
  double* fitted;
  double* measure;

  void StoreCoefficients(const CurveCoefficients& values) const {
    for (size_t k = 0; k < coef.size() && coef[k]; ++k) *coef[k] = values[k];
  }

  // Null if no fitted values are wanted.
  double* Destination() const { return fitted ? fitted : measure ? y : nullptr; }

  void Store(const Curve& curve, const FitPoints& points, const CurveCoefficients& values,
             Penalty penalty = Penalty::kSquare) const;
};

}  // namespace quern
