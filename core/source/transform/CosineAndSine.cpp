// The DCT and the DST through the real FFT. A DCT of even length reorders its input and needs no longer a transform
// (Makhoul, A fast cosine transform in one and two dimensions, IEEE Trans. ASSP 28, 1980). One of odd length transforms
// the even extension of its input, and the DST the odd extension.

#include <algorithm>
#include <cmath>

#include "frame/floating.h"
#include "frame/memory.h"
#include "frame/range_scaling.h"
#include "transform/columns.h"
#include "transform/fourier.h"
#include "transform/real_transforms.h"

namespace quern {
namespace {

// A row or a column to read, which goes on with zeros after n values, and one to write.
struct Source {
  // Only the transform's own length is ever read, so input beyond that length is ignored, just as
  // a shorter input is padded.
  double operator[](int32_t j) const { return j < n ? x[j * stride] : 0; }

  const double* x;
  ptrdiff_t stride;
  int32_t n;
};

struct Destination {
  double& operator[](int32_t j) const { return x[j * stride]; }

  double* x;
  ptrdiff_t stride;
};

// What the transforms of one length share. `work` has twice the table's length: a signal and its spectrum.
struct Plan {
  // The const methods hand out writable halves of `work`. The split lies at the table's length, so
  // two plans over the same memory split it in different places, and only one transform may use it
  // at a time.
  double* signal() const { return work; }
  double* spectrum() const { return work + table->n; }

  // Its length n is that of the real FFT, which can exceed `length`: 6 for a DCT of 3 values, 4
  // for one of 4.
  const qxfft_table* table;
  int32_t length;
  double* work;
  // Stays empty for the sine transforms.
  Scratch<Complex> twiddles;
};

// An even length needs only half of the twiddles. Each is the product of two factors, which saves most of the sines.
ErrorCode PrepareCosine(Plan* plan) {
  // Cosine and InverseCosine use each twiddle of an even length for the pair k and n - k, up to
  // the middle one. For n = 8 that makes 5, for n = 7 all 7.
  const int32_t n = plan->length, count = n % 2 != 0 ? n : n / 2 + 1;
  if (plan->table->n != DctTableLength(n)) return kErrInternal;
  plan->twiddles = Scratch<Complex>(count);
  Complex* twiddles = plan->twiddles;
  if (!twiddles) return kErrOutOfMemory;

  // The runs start at 1, because twiddle 0 has a different modulus. For n = 100 there are 51
  // twiddles: 1 and 33 are computed directly, and the others of each run are these turned by
  // steps[j]. steps[0] is neither set nor read.
  constexpr int32_t kRun = 32;
  Complex steps[kRun];
  for (int32_t j = 1; j < std::min(kRun, count); ++j) steps[j] = Polar(1, kPi * j / (2.0 * n));
  DctTwiddle(n, 0, &twiddles[0].re, &twiddles[0].im);
  for (int32_t k = 1; k < count; k += kRun) {
    DctTwiddle(n, k, &twiddles[k].re, &twiddles[k].im);
    for (int32_t j = 1; j < std::min(kRun, count - k); ++j) twiddles[k + j] = twiddles[k] * steps[j];
  }
  return kOk;
}

// Lowers a signal before its transform, which can grow it `size` times, and returns the power of two that restores the
// results.
double Lower(double* signal, int32_t size) { return std::ldexp(1.0, LowerForGrowth(signal, size, size)); }

// ScaledSine fills exactly the table's length from the plan's length, so a mismatch has to be
// caught here.
ErrorCode PrepareSine(Plan* plan) { return plan->table->n == DstTableLength(plan->length) ? kOk : kErrInternal; }

// Gives the orthonormal DCT-II. The input is copied to the signal in full before the first result
// is written, so out may be x.
ErrorCode Cosine(const Plan& plan, Source x, Destination out) {
  const int32_t n = plan.length, size = plan.table->n;
  double* signal = plan.signal();
  const double* spectrum = plan.spectrum();
  const double scale = 1.0 / size;
  if (n % 2 != 0) {
    // n = 3 gives x0 x1 x2 x2 x1 x0.
    for (int32_t j = 0; j < n; ++j) signal[j] = signal[size - 1 - j] = x[j];
  } else {
    // Even indices ascend from the front and odd ones descend from the back: n = 4 gives x0 x2 x3
    // x1.
    for (int32_t j = 0; j < n / 2; ++j) {
      signal[j] = x[2 * j];
      signal[n - 1 - j] = x[2 * j + 1];
    }
  }
  const double restore = Lower(signal, size);
  QUERN_TRY(Dft(plan.table, signal, plan.spectrum()));

  // The twiddles have the modulus sqrt(2n), and are scaled before they multiply.
  out[0] = spectrum[0] * (plan.twiddles[0].re * scale) * restore;
  // The spectrum is half-complex: the real part of bin k is at k, its imaginary part at size - k.
  // With an odd n, size / 2 is n, so the loop reaches every output; with an even n, each bin
  // yields two.
  for (int32_t k = 1; k < size / 2; ++k) {
    const Complex turned = Complex(spectrum[k], spectrum[size - k]) * (Conj(plan.twiddles[k]) * scale);
    out[k] = turned.re * restore;
    if (n % 2 == 0) out[n - k] = -turned.im * restore;
  }
  // This bin is its own partner and is real. The real part of its twiddle is sqrt(2n)·cos(π/4) =
  // sqrt(n), so the result has the same scale as out[0].
  if (n % 2 == 0) out[n / 2] = spectrum[n / 2] * (plan.twiddles[n / 2].re * scale) * restore;
  return kOk;
}

// Rebuilds the spectrum that Cosine would have had, inverts it and undoes the reordering. All of x
// is read before out is written, so they may be the same.
ErrorCode InverseCosine(const Plan& plan, Source x, Destination out) {
  const int32_t n = plan.length, size = plan.table->n;
  const bool odd = n % 2 != 0;
  const double* signal = plan.signal();
  double* spectrum = plan.spectrum();

  // The twiddles, of modulus sqrt(2n), multiply before the inverse divides by its length.
  double largest = 0;
  for (int32_t k = 0; k < n; ++k) largest = std::max(largest, std::abs(x[k]));
  const int32_t exponent = Headroom(largest, 4 * std::sqrt(2.0 * n));
  const double restore = std::ldexp(1.0, exponent);
  // The input is const and may be strided, so it is lowered as it is read. The factor is a power
  // of two.
  const auto lowered = [&x, factor = 1 / restore](int32_t k) { return x[k] * factor; };

  spectrum[0] = (odd ? 2 : 1) * lowered(0) * plan.twiddles[0].re;
  for (int32_t k = 1; k < size / 2; ++k) {
    // Solves Cosine's equation for the bin. Cosine multiplies by conj(t)/size, and |t|² = 2n, so
    // the inverse factor is t·size/(2n): t for an odd n, where size is 2n, and t/2 for an even n.
    const Complex bin =
        odd ? plan.twiddles[k] * lowered(k) : plan.twiddles[k] * Complex(lowered(k), -lowered(n - k)) * 0.5;
    spectrum[k] = bin.re;
    spectrum[size - k] = bin.im;
  }
  // For an odd n this is bin n of an even extension, which vanishes.
  spectrum[size / 2] = odd ? 0 : lowered(n / 2) * plan.twiddles[n / 2].re;
  QUERN_TRY(InverseDft(plan.table, spectrum, plan.signal()));

  if (odd) {
    // The second half of the signal only mirrors the first.
    for (int32_t j = 0; j < n; ++j) out[j] = signal[j] * restore;
  } else {
    for (int32_t j = 0; j < n / 2; ++j) {
      out[2 * j] = signal[j] * restore;
      out[2 * j + 1] = signal[n - 1 - j] * restore;
    }
  }
  return kOk;
}

// The extension is 0, x, 0, then -x reversed: n = 2 gives 0 x0 x1 0 -x1 -x0, of length 2(n + 1).
// Its spectrum is purely imaginary, with -2·Σ x[j]·sin(π(j + 1)(k + 1)/(n + 1)) in bin k + 1,
// which lies at size - 1 - k.
ErrorCode ScaledSine(const Plan& plan, Source x, Destination out, double scale) {
  const int32_t n = plan.length, size = plan.table->n;
  double* signal = plan.signal();
  const double* spectrum = plan.spectrum();
  signal[0] = signal[n + 1] = 0;
  for (int32_t j = 0; j < n; ++j) {
    signal[j + 1] = x[j];
    signal[size - 1 - j] = -x[j];
  }
  const double restore = Lower(signal, size);
  QUERN_TRY(Dft(plan.table, signal, plan.spectrum()));
  for (int32_t k = 0; k < n; ++k) out[k] = -scale * spectrum[size - 1 - k] * restore;
  return kOk;
}

ErrorCode Sine(const Plan& plan, Source x, Destination out) { return ScaledSine(plan, x, out, 0.5); }

// The sine sum applied twice multiplies by (n + 1)/2. Doubled by the extension, this scale gives
// the needed 2/(n + 1). For n = 1 and x0 = 3, the stored part is -6, and both directions return 3.
ErrorCode InverseSine(const Plan& plan, Source x, Destination out) {
  return ScaledSine(plan, x, out, 1.0 / (plan.length + 1));
}

template <auto kPrepare, auto kTransform>
ErrorCode TransformLine(Plan plan, Source x, Destination out) {
  // The inverses pass their length as x.n, so for them a length below 1 ends here and not at the
  // next check.
  if (x.n < 1) return kErrEmptyInput;
  if (plan.length < 1) return kErrTransformLength;
  QUERN_TRY(kPrepare(&plan));
  return kTransform(plan, x, out);
}

template <auto kPrepare, auto kTransform>
ErrorCode TransformMatrix(const double* x, double* out, int32_t rows, int32_t cols, const qxfft_table* table_rows,
                          const qxfft_table* table_cols) {
  if (rows < 1 || cols < 1) return kErrEmptyInput;
  // Both plans share this buffer, since the column pass starts after the last row is done. The
  // longer table decides: a DCT of 4 rows and 3 columns has tables of 4 and 6, and takes 12
  // doubles.
  Scratch<double> work(2, std::max(table_rows->n, table_cols->n));
  if (!work) return kErrOutOfMemory;
  Plan across = {table_cols, cols, work, {}}, down = {table_rows, rows, work, {}};
  QUERN_TRY(kPrepare(&across));
  QUERN_TRY(kPrepare(&down));
  // The row pass leaves its results in out, and the column pass then works on out in place. An
  // error in between leaves out partly transformed.
  for (int32_t r = 0; r < rows; ++r) QUERN_TRY(kTransform(across, {x + r * cols, 1, cols}, {out + r * cols, 1}));
  return TransformColumns(out, rows, out, rows, cols, cols, [&](const double* column, double* result) {
    return kTransform(down, {column, 1, rows}, {result, 1});
  });
}

}  // namespace

// For n = 4 and k = 2 this is sqrt(8) at the angle π/4, or 2 + 2i. After an error neither part is
// written.
ErrorCode DctTwiddle(int32_t n, int32_t k, double* re, double* im) {
  if (k < 0 || k >= n) return kErrInternal;
  const Complex twiddle = Polar(std::sqrt(k == 0 ? n : 2.0 * n), kPi * k / (2.0 * n));
  *re = twiddle.re;
  *im = twiddle.im;
  return kOk;
}

// Copies the top left block that both matrices have, and leaves the rest of the destination as it
// was. From 3 × 4 to 2 × 5, two rows of four values are copied.
void CopySubMatrix(const double* source, int32_t source_rows, int32_t source_cols, double* destination,
                   int32_t destination_rows, int32_t destination_cols) {
  for (int32_t r = 0; r < std::min(source_rows, destination_rows); ++r) {
    std::copy_n(source + r * source_cols, std::min(source_cols, destination_cols), destination + r * destination_cols);
  }
}

// x holds n values, padded or cut to `length`. `work` needs twice the table's length: 20 doubles
// for a length of 5, whose table has 10. Strides count elements.
ErrorCode DCT1D(const qxfft_table* table, const double* x, int32_t n, double* out, int32_t in_stride,
                int32_t out_stride, int32_t length, double* work) {
  return TransformLine<PrepareCosine, Cosine>({table, length, work, {}}, {x, in_stride, n}, {out, out_stride});
}

ErrorCode DST1D(const qxfft_table* table, const double* x, int32_t n, double* out, int32_t in_stride,
                int32_t out_stride, int32_t length, double* work) {
  return TransformLine<PrepareSine, Sine>({table, length, work, {}}, {x, in_stride, n}, {out, out_stride});
}

ErrorCode InvDCT1D(const double* x, double* out, int32_t in_stride, int32_t out_stride, int32_t length, double* work,
                   const qxfft_table* table) {
  return TransformLine<PrepareCosine, InverseCosine>({table, length, work, {}}, {x, in_stride, length},
                                                     {out, out_stride});
}

ErrorCode InvDST1D(const double* x, double* out, int32_t in_stride, int32_t out_stride, int32_t length, double* work,
                   const qxfft_table* table) {
  return TransformLine<PrepareSine, InverseSine>({table, length, work, {}}, {x, in_stride, length}, {out, out_stride});
}

// table_rows fits the number of rows, and so serves the transforms down the columns; table_cols
// serves those along the rows.
ErrorCode DCT2D(const double* x, double* out, int32_t rows, int32_t cols, const qxfft_table* table_rows,
                const qxfft_table* table_cols) {
  return TransformMatrix<PrepareCosine, Cosine>(x, out, rows, cols, table_rows, table_cols);
}

ErrorCode InvDCT2D(const double* x, double* out, int32_t rows, int32_t cols, const qxfft_table* table_rows,
                   const qxfft_table* table_cols) {
  return TransformMatrix<PrepareCosine, InverseCosine>(x, out, rows, cols, table_rows, table_cols);
}

ErrorCode DST2D(const double* x, double* out, int32_t rows, int32_t cols, const qxfft_table* table_rows,
                const qxfft_table* table_cols) {
  return TransformMatrix<PrepareSine, Sine>(x, out, rows, cols, table_rows, table_cols);
}

ErrorCode InvDST2D(const double* x, double* out, int32_t rows, int32_t cols, const qxfft_table* table_rows,
                   const qxfft_table* table_cols) {
  return TransformMatrix<PrepareSine, InverseSine>(x, out, rows, cols, table_rows, table_cols);
}

}  // namespace quern
