// Golub and Van Loan, Matrix Computations, 4th ed., section 5.1.

#include "frame/floating.h"
#include "linalg/orthogonal.h"
#include "platform/simd.h"

namespace quern {
namespace {

// The elements that an inner product takes at a time, and the vectors that hold their partial sums.
constexpr int32_t kGroup = 4;
constexpr int32_t kVectorsInGroup = kGroup / kLanes;

// Keeps four partial sums whatever the vector width, in one vector of four lanes or two vectors of
// two. Element k of a group goes to sum k either way, so the order of summation does not depend on
// the width.
struct PartialSums {
  void Add(const double* x, const double* y) {
    for (int32_t v = 0; v < kVectorsInGroup; ++v) {
      sums[v] = MulAdd(LoadLanes(x + v * kLanes), LoadLanes(y + v * kLanes), sums[v]);
    }
  }

  void Add(const PartialSums& other) {
    for (int32_t v = 0; v < kVectorsInGroup; ++v) sums[v] += other.sums[v];
  }

  double operator[](int32_t i) const { return sums[i / kLanes][i % kLanes]; }

  Lanes sums[kVectorsInGroup] = {};
};

}  // namespace

Complex UnitPhase(Complex z) {
  if (z == 0) return 1;
  // A subnormal modulus has too few digits to divide by.
  if (Abs1(z) < 2 * kMinNormal) z /= kEpsilon;
  return z / Abs(z);
}

double InnerProduct(const double* x, const double* y, int32_t n) {
  constexpr int32_t kChains = 4;
  PartialSums chains[kChains];
  int32_t i = 0;
  // Four independent chains let the processor overlap multiply-adds that would otherwise wait for
  // each other. For n = 23 the chains take 16 elements, chain 1 takes the next 4, and the last 3
  // go to rest.
  for (; n - i >= kChains * kGroup; i += kChains * kGroup) {
    for (int32_t c = 0; c < kChains; ++c) chains[c].Add(x + i + c * kGroup, y + i + c * kGroup);
  }
  chains[0].Add(chains[2]);
  chains[1].Add(chains[3]);
  for (; n - i >= kGroup; i += kGroup) chains[1].Add(x + i, y + i);
  chains[0].Add(chains[1]);
  double rest = 0;
  for (; i < n; ++i) rest = std::fma(x[i], y[i], rest);
  return (chains[0][0] + chains[0][2]) + (chains[0][1] + chains[0][3]) + rest;
}

// Conjugates x. The straight products add up to the real part; the crossed ones alternate between
// re·im and im·re, whose difference is the imaginary part. For x = 1 + 2i and y = 3 + 4i that is 3
// + 8 = 11 and 4 − 6 = −2.
Complex InnerProduct(const Complex* x, const Complex* y, int32_t n) {
  PartialSums straight, crossed;
  int32_t i = 0;
  for (; n - i >= 2; i += 2) {
    const double swapped[kGroup] = {y[i].im, y[i].re, y[i + 1].im, y[i + 1].re};
    straight.Add(Parts(x + i), Parts(y + i));
    crossed.Add(Parts(x + i), swapped);
  }
  const Complex sum{(straight[0] + straight[2]) + (straight[1] + straight[3]),
                    (crossed[0] + crossed[2]) - (crossed[1] + crossed[3])};
  return i < n ? sum + Conj(x[i]) * y[i] : sum;
}

template <class T>
double NormaliseLength(T* x, int32_t n) {
  double square = Re(InnerProduct(x, x, n));
  int32_t exponent = 0;
  // Outside this range the squares may have overflowed or lost digits to underflow, so the vector
  // is scaled and squared again. The negated test also catches NaN.
  if (!(square > 0x1p-900 && square < 0x1p900)) {
    exponent = ScaleToUnity(x, n);
    square = Re(InnerProduct(x, x, n));
    if (square == 0) return 0;
  }
  const double length = std::sqrt(square);
  for (int32_t i = 0; i < n; ++i) x[i] /= length;
  // x now has length 1, while the result is the length before any scaling: (3, 4) · 2^600 becomes
  // (0.6, 0.8) and returns 5 · 2^600.
  return exponent == 0 ? length : std::ldexp(length, exponent);
}

template <class T>
T MakeReflector(T* x, int32_t n, double phase_of_zero) {
  // The phase must be read before x is overwritten.
  const T phase = x[0] == 0 ? phase_of_zero : UnitPhase(x[0]);
  const double length = NormaliseLength(x, n);
  // A zero vector keeps x[0] = 0, which the functions below take as the sign of an identity.
  if (length == 0) return 0;
  // Turns x into the u of H = I − u·uᴴ/u[0]. Adding 1 to a modulus cannot cancel, and u[0] lies
  // between 1 and 2. For x = (3, 4) the unit vector (0.6, 0.8) gives u = (1.6, 0.8) and the result
  // −5: uᵀx = 8, 8 / 1.6 = 5, and x − 5u = (−5, 0).
  x[0] = 1 + Abs(x[0]);
  MultiplyBy(Conj(phase), x + 1, n - 1);
  return -length * phase;
}

// Rows longer than a segment, too long for the cache to keep them and u between the product and the update, are taken
// a segment at a time: first the products of all rows, then their updates. u is then read twice, not twice a row.
constexpr int32_t kSegment = 1024;
constexpr int32_t kRowsAtOnce = 128;

template <class T>
void ReflectRows(const T* u, int32_t n, T* rows, int32_t count, int64_t stride) {
  if (u[0] == 0) return;
  const double weight = -1 / Re(u[0]);
  if (n <= kSegment || count < 2) {
    for (int32_t r = 0; r < count; ++r) {
      T* const x = rows + r * stride;
      AddMultiple(weight * InnerProduct(u, x, n), u, n, x);
    }
    return;
  }
  T products[kRowsAtOnce];
  for (int32_t first = 0, height; first < count; first += height) {
    height = std::min(kRowsAtOnce, count - first);
    T* const block = rows + first * stride;
    std::fill_n(products, height, T{});
    // The products must be complete over all segments before any row changes, since the update
    // alters the elements that they are made of. For n = 2500 the segments have 1024, 1024 and 452
    // elements.
    for (int32_t start = 0; start < n; start += kSegment) {
      const int32_t length = std::min(kSegment, n - start);
      for (int32_t r = 0; r < height; ++r) products[r] += InnerProduct(u + start, block + r * stride + start, length);
    }
    for (int32_t start = 0; start < n; start += kSegment) {
      const int32_t length = std::min(kSegment, n - start);
      for (int32_t r = 0; r < height; ++r) {
        AddMultiple(weight * products[r], u + start, length, block + r * stride + start);
      }
    }
  }
}

template <class T>
void ReflectColumns(const T* u, int32_t n, T* columns, int32_t count, int64_t stride) {
  if (u[0] == 0) return;
  constexpr int32_t kStrip = 256;
  T products[kStrip];
  // Computes uᴴ times the matrix and then adds multiples of that row, a strip of at most 256
  // columns at a time. Both passes run along rows, so no column is walked with a stride.
  for (int32_t first = 0, width; first < count; first += width) {
    width = std::min(kStrip, count - first);
    std::fill_n(products, width, T{});
    for (int32_t i = 0; i < n; ++i) AddMultiple(Conj(u[i]), columns + i * stride + first, width, products);
    MultiplyBy(-1 / Re(u[0]), products, width);
    for (int32_t i = 0; i < n; ++i) AddMultiple(u[i], products, width, columns + i * stride + first);
  }
}

// Replaces the reflectors by the first rows of their product. On entry row i holds its u from
// column i onwards. Working backwards, the rows after i are already expanded and zero in column i,
// so each reflector touches only columns from i on.
template <class T>
void ExpandReflectors(T* rows, int32_t count, int32_t length, int64_t stride) {
  for (int32_t i = count - 1; i >= 0; --i) {
    T* const row = rows + i * stride;
    // This must come before row i is overwritten, because it still supplies u.
    if (i + 1 < count) ReflectRows(row + i, length - i, row + stride + i, count - 1 - i, stride);
    std::fill_n(row, i, T{});
    // Row i is the reflected unit vector, which is that vector minus u: a single u = (1.6, 0.8)
    // gives (−0.6, −0.8). A zero u gives the plain unit vector.
    row[i] = 1 - Re(row[i]);
    // Subtracting from zero, unlike a change of sign, turns a zero into +0 and not −0.
    for (int32_t j = i + 1; j < length; ++j) row[j] = T{} - row[j];
  }
}

template double NormaliseLength(double*, int32_t);
template double NormaliseLength(Complex*, int32_t);
template double MakeReflector(double*, int32_t, double);
template Complex MakeReflector(Complex*, int32_t, double);
template void ReflectRows(const double*, int32_t, double*, int32_t, int64_t);
template void ReflectRows(const Complex*, int32_t, Complex*, int32_t, int64_t);
template void ReflectColumns(const double*, int32_t, double*, int32_t, int64_t);
template void ReflectColumns(const Complex*, int32_t, Complex*, int32_t, int64_t);
template void ExpandReflectors(double*, int32_t, int32_t, int64_t);
template void ExpandReflectors(Complex*, int32_t, int32_t, int64_t);

}  // namespace quern
