// With V the powers of a frame's abscissae and √W·V = Q·R, the fit to the frame's samples has the coefficients
// C = R⁻¹·Qᵀ·√W times them, and the values V·C times them.
// Savitzky and Golay, Analytical Chemistry 36 (1964); Orfanidis, Introduction to Signal Processing, section 8.3.5.

#include <algorithm>
#include <cmath>

#include "filter/smoothing.h"
#include "frame/arrays.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/products.h"
#include "linalg/qr.h"
#include "linalg/triangular.h"
#include "quern/linalg.h"
#include "transform/fir.h"

namespace quern {
namespace {

// The rows (1, t, …, t^order) for t = first·unit, …, last·unit.
void VandermondeRows(int32_t order, int32_t first, int32_t last, double unit, double* out) {
  for (int32_t j = first; j <= last; ++j, out += order + 1) FillPowers(j * unit, order + 1, out);
}

// V and C, for abscissae that are divided by 2^exponent so that they lie within ±1. Whole numbers would make the
// columns of V so unequal that R seemed singular.
struct FrameFit {
  ErrorCode Find(int32_t order, int32_t frame, const double* weights) {
    if (frame % 2 == 0) return kErrEvenLength;
    const int32_t terms = order + 1, half = frame / 2;
    if (weights && frame - std::count(weights, weights + frame, 0.0) < terms) return kErrSingular;
    powers = Scratch<double>(frame, terms);
    coefficients = Scratch<double>(terms, frame);
    Scratch<double> weighted(frame, terms), q(frame, terms), r(terms, terms);
    if (!powers || !coefficients || !weighted || !q || !r) return kErrOutOfMemory;

    exponent = CeilLog2(half);
    VandermondeRows(order, -half, half, std::ldexp(1.0, -exponent), powers);
    const auto weigh_rows = [&](const double* from, double* to) {
      for (int32_t i = 0; i < frame; ++i) {
        const double root = weights ? std::sqrt(std::abs(weights[i])) : 1;
        for (int32_t c = i * terms; c < (i + 1) * terms; ++c) to[c] = from[c] * root;
      }
    };
    weigh_rows(powers, weighted);
    QUERN_TRY(QRWithoutPivot<double>(weighted, frame, terms, true, q, r));
    QUERN_TRY(InvMatrixTriDri<double>(r, terms, kTriangleUpper, nullptr));
    weigh_rows(q, q);
    QUERN_TRY(Transpose(q, frame, terms, weighted));
    QUERN_TRY(MatrixMul(r, weighted, terms, terms, frame, coefficients));
    return CheckOnAConstant(terms, frame, weighted, r);
  }

  // From an order of about 30 the powers are so nearly dependent that the fit is noise, well before R seems singular.
  ErrorCode CheckOnAConstant(int32_t terms, int32_t frame, double* samples, double* polynomial) const {
    constexpr double kTolerance = 1e-6;
    std::fill_n(samples, frame, 1);
    QUERN_TRY(AxVect<double>(coefficients, terms, frame, samples, polynomial));
    QUERN_TRY(AxVect<double>(powers, frame, terms, polynomial, samples));
    return std::all_of(samples, samples + frame, [](double v) { return std::abs(v - 1) < kTolerance; }) ? kOk
                                                                                                        : kErrSingular;
  }

  Scratch<double> powers;
  Scratch<double> coefficients;
  int32_t exponent = 0;
};

}  // namespace

ErrorCode SavitzkyGolayCoefCore(int32_t order, int32_t frame, const double* weights, double* smoothing,
                                double* coefficients) {
  QUERN_TRY(CheckSavitzkyGolay(order, frame));
  FrameFit fit;
  QUERN_TRY(fit.Find(order, frame, weights));
  if (coefficients) {
    std::copy_n(fit.coefficients.data(), (order + 1) * frame, coefficients);
    for (int32_t c = 1; c <= order; ++c) ScaleByPowerOfTwo(coefficients + c * frame, frame, -c * fit.exponent);
  }
  return MatrixMul(fit.powers, fit.coefficients, frame, order + 1, frame, smoothing);
}

// The value of a fit at the centre of its frame is its constant term, so the first row of C is the filter.
ErrorCode SavitzkyGolayFiltCore(const double* x, int32_t n, int32_t order, int32_t frame, const double* weights,
                                double* y) {
  QUERN_TRY(CheckSavitzkyGolay(order, frame));
  if (n < frame) return kErrInconsistentSizes;
  FrameFit fit;
  QUERN_TRY(fit.Find(order, frame, weights));
  const int32_t terms = order + 1, half = frame / 2;
  Scratch<double> polynomial(terms);
  if (!polynomial) return kErrOutOfMemory;

  std::fill_n(y, n, 0);
  AccumulateFir(fit.coefficients.data(), 1, frame, x, y + half, n - 2 * half);
  QUERN_TRY(AxVect<double>(fit.coefficients, terms, frame, x, polynomial));
  QUERN_TRY(AxVect<double>(fit.powers, half, terms, polynomial, y));
  QUERN_TRY(AxVect<double>(fit.coefficients, terms, frame, x + (n - frame), polynomial));
  return AxVect<double>(fit.powers + (half + 1) * terms, half, terms, polynomial, y + (n - half));
}

}  // namespace quern
