// The plan table of a length, and the registry that shares the tables.
//
// A transform is a decimation in time over the ascending factors of its length. The last factor makes the leaves: short
// transforms of the decimated input, each written to its own block of the output. Every other factor f, from the last
// to the first, then has a twiddle pass that joins f neighbouring spectra of length m into one of length f·m, in place.
// Column k of such a pass is element k of each of the f spectra.

#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/memory.h"
#include "frame/status.h"
#include "platform/simd.h"
#include "quern/fft.h"

namespace quern {

// No length has more than 13 factors.
inline constexpr int kMaxFftFactors = 20;

enum class FactorKind : int32_t { kCodelet, kGeneric, kRader };

// Leaf t reads the elements t, t + howmany, ... and writes its spectrum from element starts[t] on.
using RealLeafPass = void(const double* in, double* out, ptrdiff_t is, ptrdiff_t os, int32_t howmany,
                          const int32_t* starts);
using ComplexLeafPass = void(const double* in_re, const double* in_im, double* out_re, double* out_im, ptrdiff_t is,
                             ptrdiff_t os, int32_t howmany, const int32_t* starts);

using RealTwiddlePass = void(double* data, const double* tw_re, const double* tw_im, ptrdiff_t stride, int32_t m);
using ComplexTwiddlePass = void(double* re, double* im, const double* tw_re, const double* tw_im, ptrdiff_t stride,
                                int32_t m);

// Where the twiddle e^(-2πijk/(f·m)) of element j >= 1 of column k >= 1 lies: kLanes columns side by side, in the order
// in which a pass reads them. At least one column of ones follows column m - 1, and serves column 0.
constexpr ptrdiff_t TwiddleIndex(int32_t f, int32_t j, int32_t k) {
  return (ptrdiff_t{(k - 1) / kLanes} * (f - 1) + (j - 1)) * kLanes + (k - 1) % kLanes;
}

// What one factor p needs. Whatever does not apply to it is null.
struct qxfft_stage {
  // Generic: the parts of e^(-2πik/p) for k < p.
  double* gen_cos;
  double* gen_sin;

  // Every factor but the last.
  double* tw_re;
  double* tw_im;

  // Rader, with the primitive root g: a reference to the table of p - 1, the spectrum of e^(-2πi·g^j/p) / (p - 1), and
  // g^-j and g^j modulo p at j + 1.
  qxfft_table* rader_table;
  double* rader_re;
  double* rader_im;
  int32_t* rader_gather;
  int32_t* rader_scatter;

  // The last factor: the element of the output at which each leaf starts.
  int32_t* leaf_starts;
};

}  // namespace quern

// Once a table is linked only its count and its links change, and those under the lock.
struct qxfft_table {
  int32_t n;
  int32_t refcount;
  int32_t factor[quern::kMaxFftFactors];
  quern::FactorKind kind[quern::kMaxFftFactors];
  int32_t nfactors;
  quern::qxfft_stage* stage[quern::kMaxFftFactors];

  // The passes of the factors that have codelets.
  quern::RealLeafPass* r2hc[quern::kMaxFftFactors];
  quern::RealTwiddlePass* c2hc_tw[quern::kMaxFftFactors];
  quern::ComplexLeafPass* c2c[quern::kMaxFftFactors];
  quern::ComplexTwiddlePass* c2c_tw[quern::kMaxFftFactors];

  qxfft_table* prev;
  qxfft_table* next;
};

namespace quern {

// A record of zeros for MemFree to release, or null.
template <class Record>
Record* NewRecord() {
  Record* record = Scratch<Record>(1).Release();
  if (record) *record = {};
  return record;
}

// All that follows runs under the lock of the registry, which is not recursive.

// A new reference to the table of length n, or null. The first only looks; the second builds and links what is missing.
qxfft_table* lookup_table(int32_t n);
qxfft_table* build_table(int32_t n);

void link_table(qxfft_table* table);
void release_table(qxfft_table* table);

ErrorCode make_rader_tables(qxfft_table* table);

// Frees all that a table owns, also when it is only partly built.
void free_table_contents(qxfft_table* table);

}  // namespace quern
