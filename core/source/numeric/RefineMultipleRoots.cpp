// Gauss-Newton on the coefficients of Π(x - z[i])^l[i]. With the multiplicities fixed, a multiple root is about as well
// conditioned as a simple one.
// Z. Zeng, Computing multiple roots of inexact polynomials, Math. Comp. 74 (2005), section 3.

#include <algorithm>
#include <numeric>
#include <span>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/least_squares.h"
#include "linalg/products.h"
#include "numeric/multiple_roots.h"

namespace quern {
namespace {

// Multiplies the first *length coefficients of p by x - root.
void AddRoot(Complex root, Complex* p, int32_t* length) {
  p[*length] = 0;
  for (int32_t i = (*length)++; i > 0; --i) p[i] -= root * p[i - 1];
}

// Leja's order, in which each root is as far as can be from those before it. In another order the partial products of
// many factors can be so large that their rounding errors exceed those of the roots.
// Reichel, Newton interpolation at Leja points, BIT 30 (1990).
void SpreadOut(const Complex* roots, int32_t k, double* log_distance, int32_t* order) {
  std::iota(order, order + k, 0);
  std::fill_n(log_distance, k, 0);
  const auto nearer = [&](int32_t a, int32_t b) { return log_distance[a] < log_distance[b]; };
  for (int32_t i = 1; i < k; ++i) {
    for (int32_t j = i; j < k; ++j) log_distance[order[j]] += std::log(Abs(roots[order[j]] - roots[order[i - 1]]));
    std::iter_swap(order + i, std::max_element(order + i, order + k, nearer));
  }
}

// The derivatives of coefficients 1 … m - 1 by each root, in the columns of `jacobian`, and the polynomial itself.
// `repeated` is scratch for the factor that all the derivatives share.
void Linearise(const Complex* roots, const int32_t* multiplicities, std::span<const int32_t> order, Complex* repeated,
               Complex* jacobian, Complex* product) {
  const auto k = static_cast<int32_t>(order.size());
  int32_t repeated_length = 1, length = 0;
  repeated[0] = 1;
  const int32_t highest = *std::max_element(multiplicities, multiplicities + k);
  for (int32_t power = 1; power < highest; ++power) {
    for (const int32_t i : order) {
      if (multiplicities[i] > power) AddRoot(roots[i], repeated, &repeated_length);
    }
  }
  for (const int32_t i : order) {
    length = repeated_length;
    std::copy_n(repeated, length, product);
    for (const int32_t j : order) {
      if (j != i) AddRoot(roots[j], product, &length);
    }
    for (int32_t row = 0; row < length; ++row) jacobian[row * k + i] = product[row] * -multiplicities[i];
  }
  AddRoot(roots[order.back()], product, &length);
}

}  // namespace

template <class T>
ErrorCode RefineMultipleRoots(T* p, int32_t m, Complex* roots, const int32_t* multiplicities, int32_t k) {
  constexpr int32_t kMaxIterations = 20;
  constexpr double kTolerance = 1e-6;
  Scratch<Complex> jacobian(m - 1, k), repeated(m), product(m), step(k);
  Scratch<double> log_distance(k);
  Scratch<int32_t> order(k);
  if (!jacobian || !repeated || !product || !step || !log_distance || !order) return kErrOutOfMemory;
  SpreadOut(roots, k, log_distance, order);
  PolyNormalizeLead(p, m);

  bool converged = false;
  double last_size = 0;
  for (int32_t iteration = 0; iteration < kMaxIterations; ++iteration) {
    Linearise(roots, multiplicities, {order.data(), order + k}, repeated, jacobian, product);
    Complex* const residual = product + 1;
    for (int32_t i = 0; i < m - 1; ++i) {
      const double weight = CoefficientWeight(p[i + 1]);
      residual[i] = (residual[i] - p[i + 1]) * weight;
      for (int32_t j = 0; j < k; ++j) jacobian[i * k + j] *= weight;
    }
    QUERN_TRY(CxEqsSetBySVDDri(jacobian, m - 1, k, residual, 1, step, kDefaultSingularTolerance));
    double size;
    QUERN_TRY(CxVectorNorm2(step, k, &size));

    // Once converged, it goes on for as long as the steps shrink. The quotient is the sum of those still to come.
    converged |= size < kTolerance || (size < last_size && size * size / (last_size - size) < kTolerance);
    if (converged && iteration > 0 && size >= last_size) break;
    for (int32_t i = 0; i < k; ++i) roots[i] -= step[i];
    last_size = size;
  }
  return converged ? kOk : kErrNoConvergence;
}

template ErrorCode RefineMultipleRoots(double*, int32_t, Complex*, const int32_t*, int32_t);
template ErrorCode RefineMultipleRoots(Complex*, int32_t, Complex*, const int32_t*, int32_t);

}  // namespace quern
