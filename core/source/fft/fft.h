// The FFT engine as the other domains use it: transforms of any length, and the layouts of their spectra.
//
// Strides count doubles. Complex data are split, so an array z of Complex is Parts(z), Parts(z) + 1 with stride 2;
// that form is also the fastest. Input and output must not overlap. Any number of threads may share a table.
//
// The half-complex spectrum of n reals has Re X[k] at k for 0 <= k <= n/2, and Im X[k] at n - k for 0 < k < n/2.
//
// Only a length with the prime factor 23, or one from 47 up, needs memory, and so can give kErrOutOfMemory.

#pragma once

#include <cstdint>

#include "fft/table.h"
#include "frame/status.h"
#include "quern/fft.h"

namespace quern {

// A reference to the table of length n that lives to the end of its scope and is used like a pointer:
//
//   const PlanReference plan(n);
//   if (!plan) return kErrOutOfMemory;
class PlanReference {
 public:
  explicit PlanReference(int32_t n) : table_(create_qxfft_table(n)) {}
  PlanReference(const PlanReference&) = delete;
  PlanReference& operator=(const PlanReference&) = delete;
  ~PlanReference() { destroy_qxfft_table(table_); }

  operator const qxfft_table*() const& { return table_; }
  operator const qxfft_table*() const&& = delete;
  const qxfft_table* operator->() const { return table_; }

 private:
  qxfft_table* table_;
};

// X[k] = Σ x[j]·e^(-2πijk/n), and its inverse, which divides by n. kErrPlanLength for a table of another length.
ErrorCode c2c_fft(const qxfft_table* table, const double* in_re, const double* in_im, double* out_re, double* out_im,
                  int32_t is, int32_t os, int32_t n);
ErrorCode c2c_ifft(const qxfft_table* table, const double* in_re, const double* in_im, double* out_re, double* out_im,
                   int32_t is, int32_t os, int32_t n);

// The same between reals and a half-complex spectrum, but with kErrInternal for a table of another length. The inverse
// destroys its input.
ErrorCode r2hc_fft(const qxfft_table* table, const double* in, double* out, int32_t is, int32_t os, int32_t n);
ErrorCode hc2r_fft(const qxfft_table* table, double* in, double* out, int32_t is, int32_t os, int32_t n);

// Expands the half-complex spectrum in the real parts of n interleaved values to the whole spectrum. A centred
// spectrum is rotated so that X[0] lies at n/2.
void hc_to_complex(double* buf, int32_t n, int32_t centred);

// The reverse, into n doubles. It reads X[0] to X[n/2] and takes the symmetry of the rest on trust.
void complex_to_hc(const double* cx, int32_t n, int32_t centred, double* hc);

// The first length from n up that has only codelet factors, or n itself if there is none in 32 bits.
int32_t next_smooth_length(int32_t n);

}  // namespace quern
