// QR by plane rotations of adjacent rows, from the bottom of each column upwards.
// Golub and Van Loan, Matrix Computations, 3rd ed., sections 5.1.8, 5.1.13, 5.2.3 and 5.2.5.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "linalg/orthogonal.h"
#include "linalg/products.h"
#include "linalg/qr.h"
#include "linalg/special_matrices.h"
#include "quern/linalg.h"

namespace quern {
namespace {

// Factors A = QR by rotating adjacent rows, and finds the rank on the way. ReduceToStaircase runs
// the whole reduction for either rotation type: it copies and scales A, starts Qᵀ as the identity,
// clears the columns from left to right, and finally transposes Qᵀ into Q. The rotation type
// decides how two rows are combined, through Annihilate, and what Finish must still settle.
// FastRotations keeps a squared scale for each row and leaves the square roots to Finish, so its
// matrices do not hold their true values before that call.
bool AreRows(int32_t i, int32_t j, int32_t rows) { return i >= 0 && i < rows && j >= 0 && j < rows; }

// The two methods. Each annihilates R(i, j) against the row above, and does the same to the rows of Qᵀ.

struct PlainRotations {
  // Needs i ≥ 1. ReduceToStaircase passes only rows below the pivot, so the index checks of the
  // row functions cannot fail and their results are dropped.
  void Annihilate(int32_t i, int32_t j) const {
    double c, s;
    GivensCoefficients(&c, &s, r[(i - 1) * n + j], r[i * n + j]);
    GivensRotateRows(i - 1, i, r, m, n, c, s);
    GivensRotateRows(i - 1, i, qt, m, m, c, s);
  }

  void Finish() const {}

  double *qt, *r;
  int32_t m, n;
};

// Row i of both matrices is √d[i] times what it stands for.
struct FastRotations {
  void Annihilate(int32_t i, int32_t j) const {
    int32_t type;
    double alpha, beta;
    FastGivensCoefficients(&type, &alpha, &beta, d + i - 1, d + i, r[(i - 1) * n + j], r[i * n + j]);
    // Left of column j both rows of R are already zero, so R is updated from j onwards, but Qᵀ
    // over its full width.
    FastGivensRotateRows(type, i - 1, i, r, m, n, j, alpha, beta);
    FastGivensRotateRows(type, i - 1, i, qt, m, m, 0, alpha, beta);
    LimitGrowth(i - 1);
    LimitGrowth(i);
  }

  // A factor can double at each step. Rows on very different scales would mislead the test for negligible entries.
  void LimitGrowth(int32_t i) const {
    constexpr double kGrowth = 16;
    if (d[i] <= kGrowth * kGrowth) return;
    // The root of d[i] and the row shrink by the same 16, so the row still stands for the same
    // values: d = 400 becomes 1.5625, and its root 20 becomes 1.25.
    d[i] /= kGrowth * kGrowth;
    ScaleRow(i, 1 / kGrowth);
  }

  void Finish() const {
    for (int32_t i = 0; i < m; ++i) ScaleRow(i, 1 / std::sqrt(d[i]));
  }

  void ScaleRow(int32_t i, double factor) const {
    MultiplyBy(factor, r + i * n, n);
    MultiplyBy(factor, qt + i * m, m);
  }

  double *qt, *r;
  int32_t m, n;
  double* d;
};

// A column with nothing but rounding errors from the next pivot row down does not use up that row.
template <class Rotations>
ErrorCode ReduceToStaircase(const double* a, Rotations rotations, int32_t* rank) {
  const int32_t m = rotations.m, n = rotations.n;
  if (m < 1 || n < 1) return kErrEmptyInput;
  if (HasNonFinite(a, m * n)) return kErrNonFinite;
  const Scratch<double> column(m);
  if (!column) return kErrOutOfMemory;
  double* const r = CopyToDestination(a, m * n, rotations.r);
  const int32_t exponent = ScaleIntoRange(r, m * n);
  IdentityMatrix(m, rotations.qt);

  // The pivot row advances only past independent columns, so it can lag behind j. With the columns
  // (1, 0), (2, 0), (0, 3) the second leaves the pivot at row 1, the third uses that row, and the
  // rank is 2.
  int32_t pivot = 0;
  for (int32_t j = 0; j < n && pivot < m; ++j) {
    double norm;
    GetMatrixColumn(r, m, n, j, column);
    VectorNorm2(column.data(), m, &norm);
    if (norm == 0) continue;
    // The bound grows with j, as the rotations of earlier columns leave their rounding errors
    // here. The root shares it among the remaining rows: four entries, each below half of
    // norm·ε·j, have a joint length below norm·ε·j. In column 0 the bound is zero, so no entry
    // there is neglected.
    const double tolerance = norm * kEpsilon * j / std::sqrt(m - pivot);
    bool independent = std::abs(r[pivot * n + j]) >= tolerance;
    for (int32_t i = m - 1; i > pivot; --i) {
      if (std::abs(r[i * n + j]) < tolerance) continue;
      rotations.Annihilate(i, j);
      independent = true;
    }
    if (independent) ++pivot;
    // Clears what the rotations left by rounding and the entries that were skipped. For a
    // dependent column this includes the pivot row, which the next column will use.
    for (int32_t i = pivot; i < m; ++i) r[i * n + j] = 0;
  }

  rotations.Finish();
  // Only R carries the scale of A. The rotations, and so Q, do not depend on it.
  ScaleByPowerOfTwo(r, m * n, exponent);
  *rank = pivot;
  return Transpose(rotations.qt, m, m, nullptr);
}

}  // namespace

ErrorCode GivensRotateRows(int32_t i, int32_t j, double* matrix, int32_t rows, int32_t cols, double c, double s) {
  if (!AreRows(i, j, rows)) return kErrIndexOutOfRange;
  if (cols > 0) RotatePair(c, s, matrix + i * cols, matrix + j * cols, cols);
  return kOk;
}

void FastGivensCoefficients(int32_t* type, double* alpha, double* beta, double* d1, double* d2, double x1, double x2) {
  *type = kFastGivensKeeping;
  *alpha = *beta = 0;
  // Nothing to annihilate: zero factors of the keeping type leave both rows as they are, and the
  // scales stay too.
  if (x2 == 0) return;
  *alpha = -x1 / x2;
  *beta = -*alpha * *d2 / *d1;
  double gamma = -*alpha * *beta;
  // Picks the form whose growth 1 + gamma is at most 2. For x1 = 3, x2 = 4 and unit scales, alpha
  // = −0.75, beta = 0.75 and gamma = 0.5625. The rows trade places, the upper entry becomes 0.75·3
  // + 4 = 6.25, both scales become 1.5625, and 6.25 / 1.25 is the length 5.
  if (gamma <= 1) {
    *type = kFastGivensExchanging;
    std::swap(*d1, *d2);
  } else {
    *alpha = 1 / *alpha;
    *beta = 1 / *beta;
    gamma = 1 / gamma;
  }
  *d1 *= 1 + gamma;
  *d2 *= 1 + gamma;
}

ErrorCode FastGivensRotateRows(int32_t type, int32_t i, int32_t j, double* matrix, int32_t rows, int32_t cols,
                               int32_t first_col, double alpha, double beta) {
  if (!AreRows(i, j, rows)) return kErrIndexOutOfRange;
  for (int32_t k = first_col; k < cols; ++k) {
    // Both old values are read before either row is written, as each new row needs both.
    double x = matrix[i * cols + k], y = matrix[j * cols + k];
    if (type == kFastGivensExchanging) std::swap(x, y);
    matrix[i * cols + k] = std::fma(beta, y, x);
    matrix[j * cols + k] = std::fma(alpha, x, y);
  }
  return kOk;
}

ErrorCode QRGivens(const double* a, int32_t m, int32_t n, double* q, double* r, int32_t* rank) {
  return ReduceToStaircase(a, PlainRotations{q, Destination(a, r), m, n}, rank);
}

ErrorCode QRFastGivens(const double* a, int32_t m, int32_t n, double* q, double* r, int32_t* rank) {
  // The sizes are checked only later, in ReduceToStaircase, so a negative m must not become an
  // allocation size here.
  const Scratch<double> squared_scales(std::max(m, 0));
  if (!squared_scales) return kErrOutOfMemory;
  std::fill_n(squared_scales.data(), m, 1.0);
  return ReduceToStaircase(a, FastRotations{q, Destination(a, r), m, n, squared_scales}, rank);
}

ErrorCode QRDecomposition(const double* a, int32_t m, int32_t n, int32_t method, double* q, double* r, int32_t* rank) {
  switch (method) {
    // The economy flag is false, so Q is m × m as with the rotations. This method determines no
    // rank and leaves *rank unwritten.
    case kQrHouseholder: return QRWithoutPivot(a, m, n, false, q, r);
    case kQrGivens: return QRGivens(a, m, n, q, r, rank);
    case kQrFastGivens: return QRFastGivens(a, m, n, q, r, rank);
    default: return kErrInvalidSelector;
  }
}

}  // namespace quern
