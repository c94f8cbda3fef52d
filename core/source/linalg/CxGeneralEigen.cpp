// The complex general eigenproblem: Hessenberg form by reflections, then explicitly shifted QR steps that keep the
// subdiagonal real. Wilkinson, The Algebraic Eigenvalue Problem, chapters 6 and 8.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/floating.h"
#include "frame/memory.h"
#include "linalg/block_reflectors.h"
#include "linalg/eigen.h"
#include "linalg/general_eigen.h"
#include "linalg/orthogonal.h"
#include "linalg/panel_reductions.h"
#include "platform/simd.h"

namespace quern {
namespace {

using Reduction = EigenReduction<Complex>;

// The eigenvalues pool their allowances: the first of a defective group converges only linearly, and the rest at once.
constexpr int32_t kIterationsPerEigenvalue = 30;
constexpr int32_t kExceptionalPeriod = 10;

// `panel` is null or has room for HessenbergByPanels, and `scratch` for ExpandReflectorsInBlocks.
void ReduceToHessenberg(const Reduction& h, Complex* panel, Complex* scratch) {
  Complex* const u = h.work;
  const int32_t start =
      panel ? HessenbergByPanels(h.matrix.data(), h.n, h.stride, h.low, h.high, h.zt.data(), panel) : h.low + 1;
  for (int32_t m = start; m < h.high; ++m) {
    const int32_t length = h.high - m + 1;
    for (int32_t i = 0; i < length; ++i) u[i] = std::exchange(h(m + i, m - 1), 0);
    h(m, m - 1) = MakeReflector(u, length);
    if (h.zt) std::copy_n(u, length, h.zt + m * h.n + m);
    ReflectColumns(u, length, &h(m, m), h.n - m, h.stride);
    CxConjugateArray(u, length);
    ReflectRows(u, length, &h(0, m), h.high + 1, h.stride);
  }
  if (h.zt) ExpandReflectorsInBlocks(h.zt.data(), h.n, h.n, scratch);
}

// Multiplies rows top … bottom of column j of H, and that column of Z, by a phase.
void TurnColumn(const Reduction& h, int32_t j, int32_t top, int32_t bottom, Complex phase) {
  for (int32_t i = top; i <= bottom; ++i) h(i, j) *= phase;
  if (h.zt) MultiplyBy(phase, h.ColumnOfZ(j), h.BlockSize());
}

// Makes H(i, j) real by turning the rest of its row, and returns the phase that column i then has to take.
Complex TurnRow(const Reduction& h, int32_t i, int32_t j, int32_t last_column) {
  const Complex phase = UnitPhase(h(i, j));
  h(i, j) = Abs(h(i, j));
  MultiplyBy(Conj(phase), &h(i, j) + 1, last_column - j);
  return phase;
}

void MakeSubdiagonalReal(const Reduction& h) {
  for (int32_t i = h.low + 1; i <= h.high; ++i) {
    if (h(i, i - 1).im != 0) TurnColumn(h, i, 0, std::min(i + 1, h.high), TurnRow(h, i, i - 1, h.n - 1));
  }
}

// The first index of the unreduced block that ends at `last`.
int32_t SplitOffBlock(const Reduction& h, int32_t last) {
  int32_t first = last;
  for (; first > h.low; --first) {
    const double bound = kEpsilon * (Abs1(h(first - 1, first - 1)) + Abs1(h(first, first)));
    if (std::abs(h(first, first - 1).re) <= std::max(bound, Reduction::kNegligible)) break;
  }
  if (first > h.low) h(first, first - 1) = 0;
  return first;
}

// The principal square root. That of a negative number is exactly imaginary and positive, so that it is not left to
// rounding which of two conjugate eigenvalues comes first.
Complex AlgebraicRoot(Complex w) {
  if (w == 0) return 0;
  const double larger = std::sqrt((Abs(w) + std::abs(w.re)) / 2);
  if (w.re >= 0) return {larger, w.im / (2 * larger)};
  return {std::abs(w.im) / (2 * larger), WithSignOf(w.im, larger)};
}

// The eigenvalue of the trailing 2 × 2 block that is nearer to its corner.
Complex WilkinsonShift(const Reduction& h, int32_t last) {
  const Complex corner = h(last, last), product = h(last - 1, last) * h(last, last - 1).re;
  if (product == 0) return corner;
  const Complex half_gap = (h(last - 1, last - 1) - corner) * 0.5;
  Complex root = AlgebraicRoot(half_gap * half_gap + product);
  if (half_gap.re * root.re + half_gap.im * root.im < 0) root = -root;
  return corner - product / (half_gap + root);
}

// A shift out of the ordinary, to break a cycle.
double ExceptionalShift(const Reduction& h, int32_t last) {
  return std::abs(h(last, last - 1).re) + (last > 1 ? std::abs(h(last - 1, last - 2).re) : 0);
}

// Rotate for adjacent pairs, the lanes of a vector at a time, with the same operations on each part.
int32_t RotateInLanes(Complex c, double s, Complex* __restrict x, Complex* __restrict y, int32_t count) {
  constexpr int32_t kPerVector = kLanes / 2;
  const Lanes real = Broadcast(c.re), imaginary = Broadcast(c.im), sine = Broadcast(s), minus_sine = Broadcast(-s);
  int32_t i = 0;
  for (; i + kPerVector <= count; i += kPerVector) {
    double* const first = Parts(x + i);
    double* const second = Parts(y + i);
    const Lanes a = LoadLanes(first), b = LoadLanes(second);
    const Lanes ca = MulAdd(real, a, NegateReal(imaginary * SwapParts(a)));
    const Lanes conj_cb = MulAdd(real, b, Lanes{} - NegateReal(imaginary * SwapParts(b)));
    StoreLanes(MulAdd(sine, b, ca), first);
    StoreLanes(MulAdd(minus_sine, a, conj_cb), second);
  }
  return i;
}

// (x, y) ← (c·x + s·y, conj(c)·y − s·x) for `count` pairs that are `step` apart.
void Rotate(Complex c, double s, Complex* __restrict x, Complex* __restrict y, int32_t count, int64_t step) {
  for (int32_t i = step == 1 ? RotateInLanes(c, s, x, y, count) : 0; i < count; ++i) {
    const Complex first = x[i * step], second = y[i * step];
    x[i * step] = MulAdd(s, second, c * first);
    y[i * step] = MulAdd(-s, first, Conj(c) * second);
  }
}

// Rotates the columns (j, j + 1) of H over the rows top … j + 1, for j = first … last − 1 in turn. A large H does not
// stay in the cache from one pair of columns to the next, so each rotation is then applied a few rows at a time. Each
// element still meets the same rotations in the same order.
void RotateColumns(const Reduction& h, int32_t top, int32_t first, int32_t last, const Complex* cosines,
                   const double* sines) {
  // Rows at a time, and the elements of H below which it stays in the cache.
  constexpr int32_t kRows = 32;
  constexpr int64_t kLeastInRows = int64_t{1} << 16;
  const int32_t rows = int64_t{h.n} * h.stride < kLeastInRows ? last + 1 - top : kRows;
  for (int32_t begin = top; begin <= last; begin += rows) {
    const int32_t end = std::min(begin + rows, last + 1);
    for (int32_t j = std::max(first, begin - 1); j < last; ++j) {
      const int32_t count = std::min(j + 2, end) - begin;
      if (count > 0) Rotate(cosines[j], sines[j], &h(begin, j), &h(begin, j + 1), count, h.stride);
    }
  }
}

// H = Q·R, then H ← R·Q, on the block first … last. A real diagonal of R gives a real subdiagonal again.
void QRStep(const Reduction& h, int32_t first, int32_t last) {
  Complex* const cosines = h.work;
  double* const sines = Parts(h.work + h.n);
  const int32_t top = h.TopRow(first), right = h.LastColumn(last);
  for (int32_t i = first; i < last; ++i) {
    const double below = std::exchange(h(i + 1, i), 0).re, length = Pythag(below, Abs(h(i, i)));
    cosines[i] = std::exchange(h(i, i), length) / length;
    sines[i] = below / length;
    Rotate(Conj(cosines[i]), sines[i], &h(i, i + 1), &h(i + 1, i + 1), right - i, 1);
  }
  const Complex phase = h(last, last).im == 0 ? 1 : TurnRow(h, last, last, right);

  RotateColumns(h, top, first, last, cosines, sines);
  for (int32_t j = first; h.zt && j < last; ++j) {
    Rotate(cosines[j], sines[j], h.ColumnOfZ(j), h.ColumnOfZ(j + 1), h.BlockSize(), 1);
  }
  if (phase != 1) TurnColumn(h, last, top, last, phase);
}

ErrorCode ReduceToTriangle(const Reduction& h) {
  Complex offset = 0;  // What has been subtracted from the diagonal that is still being worked on.
  int32_t allowance = kIterationsPerEigenvalue * h.n;
  for (int32_t last = h.high; last >= h.low; --last) {
    for (int32_t done = 0, first; (first = SplitOffBlock(h, last)) < last; ++done) {
      if (allowance-- == 0) return kErrNoConvergence;
      const bool stalled = done > 0 && done % kExceptionalPeriod == 0;
      const Complex shift = stalled ? ExceptionalShift(h, last) : WilkinsonShift(h, last);
      for (int32_t i = h.low; i <= last; ++i) h(i, i) -= shift;
      offset += shift;
      QRStep(h, first, last);
    }
    h.spectrum[last] = h(last, last) += offset;
  }
  return kOk;
}

ErrorCode Triangularise(Reduction& h) {
  // Without it the vectors would differ in their last bits, so its lack is an error like any other.
  const int64_t expansion_size = h.zt ? BlockExpansionSize(h.n, h.n) : 0;
  const Scratch<Complex> expansion = expansion_size > 0 ? Scratch<Complex>(expansion_size) : Scratch<Complex>();
  const bool by_panels = h.BlockSize() >= kLeastForHessenbergPanels;
  const Scratch<Complex> panel = by_panels ? Scratch<Complex>(HessenbergPanelSize(h.n)) : Scratch<Complex>();
  if ((expansion_size > 0 && !expansion) || (by_panels && !panel)) return kErrOutOfMemory;
  ReduceToHessenberg(h, panel.data(), expansion.data());
  MakeSubdiagonalReal(h);
  QUERN_TRY(ReduceToTriangle(h));
  h.least_pivot = -kEpsilon * h.SumOfMagnitudes(0);
  return kOk;
}

}  // namespace

ErrorCode CxGeneralEigen(const Complex* a, int32_t n, int32_t option, Complex* values, Complex* vectors) {
  if (!IsEigenOption(option)) return kErrInvalidSelector;
  if (n < 1) return kErrEmptyInput;
  return GeneralEigen(a, n, Triangularise, values, option == kEigenVectors ? Destination(a, vectors) : nullptr);
}

ErrorCode CxEigenValueVector(const Complex* a, int32_t n, int32_t type, int32_t option, Complex* values,
                             Complex* vectors) {
  if (n < 1) return kErrEmptyInput;
  if (type == kEigenGeneral) return CxGeneralEigen(a, n, option, values, vectors);
  if (type != kEigenHermitian) return kErrInvalidSelector;
  QUERN_TRY(CxHermitianEigen(a, n, option, Parts(values), vectors));
  WidenInPlace(values, n);
  return kOk;
}

}  // namespace quern
