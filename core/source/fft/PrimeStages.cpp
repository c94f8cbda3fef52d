/*
 * Computes the passes for prime factors that have no codelet, either by a direct sum or by Rader's
 * method, which turns the prime length p into a convolution of length p - 1. Each method supplies
 * a transform of one real and one complex column, and the pass templates apply these to all leaves
 * or columns. The leaf passes go from input to output in the order of leaf_starts; the joining
 * passes then work in place on that output. A pass allocates its workspace once and lends it to
 * each transform, and the first status other than kOk ends it.
 */
#include "fft/fft.h"
#include "fft/prime_stages.h"
#include "frame/complex.h"

namespace quern {
namespace {

// One transform of length p, which may be in place, with a workspace of 2p values.
using ComplexSingleDft = ErrorCode(int32_t p, const double* in_re, const double* in_im, double* out_re, double* out_im,
                                   const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os, Complex* work);
using RealSingleDft = ErrorCode(int32_t p, const double* in, double* out, const qxfft_stage* stage, ptrdiff_t is,
                                ptrdiff_t os, Complex* work);

// The direct sum over the pairs (j, p - j), whose sums meet only cosines and whose differences only sines. It calls
// write(k, a, b) for k <= p/2, where X[k] = a + ib and X[p - k] = a - ib.
template <class T, class Read, class Write>
void SumOverPairs(int32_t p, const qxfft_stage* stage, T* work, Read read, Write write) {
  // All input is read into `work` before the first write, which is what lets the output lie over
  // the input. The pairs cover every j from 1 only because p is odd.
  const T first = read(0);
  T total = first;
  for (int32_t j = 1; j <= p / 2; ++j) {
    const T low = read(j), high = read(p - j);
    work[j] = low + high;
    work[p - j] = low - high;
    total += work[j];
  }
  write(0, total, T{0});
  for (int32_t k = 1; k <= p / 2; ++k) {
    T cosines = first, sines = 0;
    // r is j·k mod p, kept in range without a division. For p = 23 and k = 5 it runs 5, 10, 15,
    // 20, and then 20 is not below 18, so 18 is taken off and r is 2.
    for (int32_t j = 1, r = k; j <= p / 2; ++j, r += r < p - k ? k : k - p) {
      cosines += work[j] * stage->gen_cos[r];
      // gen_sin holds the imaginary parts of e^(-2πir/p), so the minus sign of the forward
      // transform is already in it.
      sines += work[p - j] * stage->gen_sin[r];
    }
    write(k, cosines, sines);
  }
}

ErrorCode fft_generic(int32_t p, const double* in_re, const double* in_im, double* out_re, double* out_im,
                      const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os, Complex* work) {
  const auto read = [=](int32_t j) { return Complex(in_re[j * is], in_im[j * is]); };
  SumOverPairs(p, stage, work, read, [=](int32_t k, Complex a, Complex b) {
    out_re[k * os] = a.re - b.im;
    out_im[k * os] = a.im + b.re;
    // X[0] has no partner, and index p - 0 would lie past the end of the column.
    if (k == 0) return;
    out_re[(p - k) * os] = a.re + b.im;
    out_im[(p - k) * os] = a.im - b.re;
  });
  return kOk;
}

ErrorCode r2hc_generic_single(int32_t p, const double* in, double* out, const qxfft_stage* stage, ptrdiff_t is,
                              ptrdiff_t os, Complex* work) {
  const auto read = [=](int32_t j) { return in[j * is]; };
  SumOverPairs(p, stage, Parts(work), read, [=](int32_t k, double re, double im) {
    out[k * os] = re;
    if (k > 0) out[(p - k) * os] = im;
  });
  return kOk;
}

// Rader (Proc. IEEE 56, 1968): X[g^q] - x[0] is the cyclic convolution of x[g^-j] with e^(-2πi·g^j/p).

ErrorCode InnerFft(const qxfft_stage* stage, const Complex* in, Complex* out) {
  const qxfft_table* table = stage->rader_table;
  return c2c_fft(table, Parts(in), Parts(in) + 1, Parts(out), Parts(out) + 1, 2, 2, table->n);
}

// From the spectrum of the gathered input, which is lost, to the conjugate of its convolution with the kernel.
ErrorCode ConvolveWithKernel(const qxfft_stage* stage, Complex* spectrum, Complex* out) {
  // Conjugating the product lets the forward transform serve as the inverse one. The division by p
  // - 1 is already in the kernel, and callers undo the conjugate that remains by a change of sign.
  for (int32_t k = 0; k < stage->rader_table->n; ++k) {
    spectrum[k] = Conj(spectrum[k] * Complex(stage->rader_re[k], stage->rader_im[k]));
  }
  return InnerFft(stage, spectrum, out);
}

ErrorCode fft_rader(int32_t p, const double* in_re, const double* in_im, double* out_re, double* out_im,
                    const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os, Complex* work) {
  Complex* spectrum = work + p;
  // Kept aside because out_re[0] and out_im[0] may be the same memory and are written before the
  // other outputs need x[0].
  const Complex first(in_re[0], in_im[0]);
  for (int32_t q = 1; q < p; ++q) {
    // The gather order steps through inverse powers of g and the scatter order through powers. For
    // p = 53 with g = 2 they begin 1, 27, 40 and 1, 2, 4.
    const ptrdiff_t from = stage->rader_gather[q] * is;
    work[q - 1] = {in_re[from], in_im[from]};
  }
  if (const ErrorCode status = InnerFft(stage, work, spectrum); status != kOk) return status;
  // Element 0 of the spectrum is the sum of x[1] to x[p - 1], so this gives X[0]. It has to be
  // taken before ConvolveWithKernel overwrites the spectrum.
  out_re[0] = first.re + spectrum[0].re;
  out_im[0] = first.im + spectrum[0].im;

  if (const ErrorCode status = ConvolveWithKernel(stage, spectrum, work); status != kOk) return status;
  for (int32_t q = 1; q < p; ++q) {
    const ptrdiff_t to = stage->rader_scatter[q] * os;
    out_re[to] = first.re + work[q - 1].re;
    out_im[to] = first.im - work[q - 1].im;
  }
  return kOk;
}

ErrorCode r2hc_rader_single(int32_t p, const double* in, double* out, const qxfft_stage* stage, ptrdiff_t is,
                            ptrdiff_t os, Complex* work) {
  Complex* spectrum = work + p;
  double* gathered = Parts(work);
  const double first = in[0];
  for (int32_t q = 1; q < p; ++q) gathered[q - 1] = in[stage->rader_gather[q] * is];
  // The output stride of 2 puts the half-complex spectrum into the real parts of `spectrum`, the
  // form that hc_to_complex expands in place.
  if (const ErrorCode status = r2hc_fft(stage->rader_table, gathered, Parts(spectrum), 1, 2, p - 1); status != kOk) {
    return status;
  }
  hc_to_complex(Parts(spectrum), p - 1, false);
  out[0] = first + spectrum[0].re;

  if (const ErrorCode status = ConvolveWithKernel(stage, spectrum, work); status != kOk) return status;
  for (int32_t q = 1; q < p; ++q) {
    const int32_t k = stage->rader_scatter[q];
    // Above p/2 the half-complex layout wants Im X[p - k], which is -Im X[k] and so just what the
    // conjugated result holds. For p = 53, out[40] gets Im X[13]. x[0] is real and adds nothing
    // there.
    out[k * os] = k <= p / 2 ? first + work[q - 1].re : work[q - 1].im;
  }
  return kOk;
}

// The passes, over either method.

template <RealSingleDft dft>
ErrorCode RealLeaves(int32_t p, const double* in, double* out, const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os,
                     int32_t howmany) {
  const Scratch<Complex> work(2, p);
  ErrorCode status = work ? kOk : kErrOutOfMemory;
  for (int32_t t = 0; t < howmany && status == kOk; ++t) {
    // Leaf t takes every howmany-th input from t on, and its p outputs lie together from its
    // start.
    status = dft(p, in + t * is, out + stage->leaf_starts[t] * os, stage, howmany * is, os, work);
  }
  return status;
}

template <ComplexSingleDft dft>
ErrorCode ComplexLeaves(int32_t p, const double* in_re, const double* in_im, double* out_re, double* out_im,
                        const qxfft_stage* stage, ptrdiff_t is, ptrdiff_t os, int32_t howmany) {
  const Scratch<Complex> work(2, p);
  ErrorCode status = work ? kOk : kErrOutOfMemory;
  for (int32_t t = 0; t < howmany && status == kOk; ++t) {
    const ptrdiff_t to = stage->leaf_starts[t] * os;
    status = dft(p, in_re + t * is, in_im + t * is, out_re + to, out_im + to, stage, howmany * is, os, work);
  }
  return status;
}

// Column k >= 1, times its twiddles. Without `im` it is real.
void TwiddleColumn(int32_t p, const double* re, const double* im, const qxfft_stage* stage, ptrdiff_t step, int32_t k,
                   Complex* column) {
  for (int32_t j = 0; j < p; ++j) column[j] = {re[j * step], im ? im[j * step] : 0};
  for (int32_t j = 1; j < p; ++j) {
    column[j] *= Complex(stage->tw_re[TwiddleIndex(p, j, k)], stage->tw_im[TwiddleIndex(p, j, k)]);
  }
}

template <ComplexSingleDft dft>
ErrorCode JoinComplex(int32_t p, double* re, double* im, const qxfft_stage* stage, ptrdiff_t stride, int32_t m) {
  const Scratch<Complex> work(2, p), column(p);
  if (!work || !column) return kErrOutOfMemory;
  const double* parts = Parts(column.data());
  const ptrdiff_t step = m * stride;
  // Column 0 has twiddles of 1, so it is transformed directly in the data; the others go through
  // `column`.
  ErrorCode status = dft(p, re, im, re, im, stage, step, step, work);
  for (int32_t k = 1; k < m && status == kOk; ++k) {
    TwiddleColumn(p, re + k * stride, im + k * stride, stage, step, k, column);
    status = dft(p, parts, parts + 1, re + k * stride, im + k * stride, stage, 2, step, work);
  }
  return status;
}

// See c2hc_tw_N_pair in passes.h for the pairs of columns. The middle column is its own mirror.
template <RealSingleDft real_dft, ComplexSingleDft dft>
ErrorCode JoinHalfComplex(int32_t p, double* data, const qxfft_stage* stage, ptrdiff_t stride, int32_t m) {
  const Scratch<Complex> work(2, p), column(p);
  if (!work || !column) return kErrOutOfMemory;
  double* parts = Parts(column.data());
  const ptrdiff_t step = m * stride;
  // Column 0 is real, and its half-complex result already fits the whole block: Im X[q·m] lands in
  // row p - q, at p·m - q·m.
  ErrorCode status = real_dft(p, data, data, stage, step, step, work);
  for (int32_t k = 1; k <= m / 2 && status == kOk; ++k) {
    double* low = data + k * stride;
    double* high = data + (m - k) * stride;
    TwiddleColumn(p, low, 2 * k == m ? nullptr : high, stage, step, k, column);
    status = dft(p, parts, parts + 1, parts, parts + 1, stage, 2, 2, work);
    for (int32_t q = 0; q < p; ++q) {
      // For p = 23, m = 3 and k = 1, q = 2 is X[7], with its real part at 7 and its imaginary part
      // at 62. q = 20 is X[61], stored as its conjugate X[8] at 8 and 61. In the middle column
      // `low` and `high` coincide, so `low` must be written second to keep the real part of
      // X[p·m/2].
      high[(p - 1 - q) * step] = q <= p / 2 ? column[q].im : column[q].re;
      low[q * step] = q <= p / 2 ? column[q].re : -column[q].im;
    }
  }
  return status;
}

}  // namespace

// One function serves all primes of its method, so callers pass the factor as p and choose between
// the two by the factor's kind.
PrimeRealLeafPass* const r2hc_generic = RealLeaves<r2hc_generic_single>;
PrimeRealLeafPass* const r2hc_rader = RealLeaves<r2hc_rader_single>;
PrimeComplexLeafPass* const c2c_generic = ComplexLeaves<fft_generic>;
PrimeComplexLeafPass* const c2c_rader = ComplexLeaves<fft_rader>;
PrimeRealTwiddlePass* const c2hc_tw_generic = JoinHalfComplex<r2hc_generic_single, fft_generic>;
PrimeRealTwiddlePass* const c2hc_tw_rader = JoinHalfComplex<r2hc_rader_single, fft_rader>;
PrimeComplexTwiddlePass* const c2c_tw_generic = JoinComplex<fft_generic>;
PrimeComplexTwiddlePass* const c2c_tw_rader = JoinComplex<fft_rader>;

}  // namespace quern
