#include <algorithm>

#include "fitting/linear.h"
#include "fitting/robust.h"
#include "frame/floating.h"

namespace quern {
namespace {

constexpr int32_t kHighestFittedPower = 25;

// The roles of the powers.
struct Terms {
  const bool* fixed;
  int32_t top;     // A free power above this one is left at 0.
  int32_t degree;  // The highest power that is fitted or fixed.

  bool Fitted(int32_t k) const { return k <= top && !fixed[k]; }
};

// Powers above the usual ceiling are fitted only to make up two free ones.
int32_t TopPower(const bool* fixed, int32_t order) {
  int32_t num_free = 0;
  for (int32_t k = 0; k < order; ++k) {
    num_free += !fixed[k];
    if (num_free >= 2 && k >= kHighestFittedPower) return k;
  }
  return order;
}

// Marks the fixed powers and gives them their coefficients, and the others 0. A power out of range is ignored.
Terms FixTerms(int32_t order, const int32_t* powers, const double* values, int32_t count, bool* fixed, double* coef) {
  std::fill_n(fixed, order + 1, false);
  std::fill_n(coef, order + 1, 0.0);
  for (int32_t t = 0; t < count; ++t) {
    if (powers[t] < 0 || powers[t] > order) continue;
    fixed[powers[t]] = true;
    coef[powers[t]] = values[t];
  }
  Terms terms{fixed, TopPower(fixed, order), order};
  while (terms.degree > terms.top && !fixed[terms.degree]) --terms.degree;
  return terms;
}

// Stores the fitted powers of x, and returns what is left of y without the fixed terms.
double DesignRow(const Terms& terms, const double* coef, double x, double y, double* row) {
  double power = 1;
  for (int32_t k = 0; k <= terms.degree; ++k, power *= x) {
    if (terms.Fitted(k)) *row++ = power;
    if (terms.fixed[k]) y -= coef[k] * power;
  }
  return y;
}

// Fills in the free coefficients with fit(h, m, y, coef, fitted).
template <class Fit>
ErrorCode FitFreeTerms(const Terms& terms, const double* x, const double* y, int32_t n, double* coef, Fit fit) {
  const auto m = static_cast<int32_t>(std::count(terms.fixed, terms.fixed + terms.top + 1, false));
  if (m == 0) return kOk;
  Scratch<double> h(n, m), rest(n), fitted(n), free_coef(m);
  if (!h || !rest || !fitted || !free_coef) return kErrOutOfMemory;
  for (int32_t i = 0; i < n; ++i) rest[i] = DesignRow(terms, coef, x[i], y[i], h + i * m);
  QUERN_TRY(fit(h, m, rest, free_coef, fitted));
  for (int32_t k = 0, next = 0; k <= terms.top; ++k) {
    if (terms.Fitted(k)) coef[k] = free_coef[next++];
  }
  return kOk;
}

}  // namespace

ErrorCode CheckPolynomialOrder(int32_t n, int32_t order, int32_t num_fixed) {
  if (num_fixed < 0 || order < 0) return kErrNegativeOrder;
  return order - num_fixed >= n ? kErrTooFewPoints : kOk;
}

ErrorCode PolyFit(double* x, const double* y, const double* w, int32_t n, int32_t order, int32_t ls_method,
                  const int32_t* fixed_powers, const double* fixed_values, int32_t num_fixed, double* fitted,
                  double* coef, double* mse, int32_t fit_type, int32_t* max_iterations, double tolerance1,
                  double tolerance2) {
  QUERN_TRY(CheckPolynomialOrder(n, order, num_fixed));
  Scratch<bool> fixed(int64_t{order} + 1);
  if (!fixed) return kErrOutOfMemory;
  const Terms terms = FixTerms(order, fixed_powers, fixed_values, num_fixed, fixed, coef);

  double measure = iDNaN;
  const auto fit = [&](const double* h, int32_t m, const double* rest, double* c, double* f) {
    if (fit_type == kFitLeastAbsolute) {
      return GenLARFit(h, n, m, rest, w, c, f, &measure, nullptr, ls_method, max_iterations, tolerance1, tolerance2);
    }
    if (fit_type == kFitBisquare) {
      return GenBisquareFit(h, n, m, rest, w, c, f, &measure, nullptr, ls_method, max_iterations, nullptr, tolerance1);
    }
    return GenLSFit(h, n, m, rest, w, c, f, &measure, nullptr, ls_method);
  };
  QUERN_TRY(FitFreeTerms(terms, x, y, n, coef, fit));

  if (fitted || mse) {
    if (!fitted) fitted = x;
    for (int32_t i = 0; i < n; ++i) fitted[i] = qkPolEvalRev(coef, terms.degree, x[i]);
  }
  if (mse) {
    *mse = measure;
    if (num_fixed > 0) QUERN_TRY(MeanSqResidual(y, fitted, w, n, mse));
  }
  return order > kHighestFittedPower ? kWarnOrderClamped : kOk;
}

}  // namespace quern
