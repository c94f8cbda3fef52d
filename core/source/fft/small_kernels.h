// The DFTs of N reals for the radices made of 2, 3, 5 and 7: r2hc_N_single(x) replaces x by its half-complex spectrum.
// T is a double or a vector of them. The modules have the fewest multiplications known (Winograd, Math. Comp. 32,
// 1978).

#pragma once

#include "fft/prime_kernels.h"
#include "fft/unroll.h"

namespace quern {

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[2]) {
  const T difference = x[0] - x[1];
  x[0] += x[1];
  x[1] = difference;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[3]) {
  constexpr double c3_1 = -1.5;                // cos(2π/3) - 1
  constexpr double c3_2 = 0.8660254037844386;  // sin(2π/3)
  const T sum = x[1] + x[2];
  x[2] = c3_2 * (x[2] - x[1]);
  x[0] += sum;
  x[1] = x[0] + c3_1 * sum;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[4]) {
  const T even = x[0] + x[2], odd = x[1] + x[3];
  x[3] -= x[1];
  x[1] = x[0] - x[2];
  x[0] = even + odd;
  x[2] = even - odd;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[5]) {
  constexpr double c5_1 = -1.25;                // (cos(2π/5) + cos(4π/5))/2 - 1
  constexpr double c5_2 = 0.5590169943749475;   // (cos(2π/5) - cos(4π/5))/2
  constexpr double c5_3 = -0.9510565162951535;  // -sin(2π/5)
  constexpr double c5_4 = -1.5388417685876268;  // -sin(2π/5) - sin(4π/5)
  constexpr double c5_5 = 0.36327126400268045;  // sin(2π/5) - sin(4π/5)
  const T s1 = x[1] + x[4], s2 = x[2] + x[3], d1 = x[1] - x[4], d2 = x[3] - x[2];
  x[0] += s1 + s2;
  const T mean = x[0] + c5_1 * (s1 + s2), spread = c5_2 * (s1 - s2), shared = c5_3 * (d1 + d2);
  x[1] = mean + spread;
  x[2] = mean - spread;
  x[3] = shared + c5_5 * d1;
  x[4] = shared - c5_4 * d2;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[8]);

// One step of decimation in frequency: sets the even outputs, and leaves in d what the odd ones are made from.
template <class T, int Half>
QUERN_INLINE void EvenOutputs(T (&x)[2 * Half], T (&d)[Half]) {
  T sums[Half];
  QUERN_UNROLL for (int j = 0; j < Half; ++j) {
    sums[j] = x[j] + x[j + Half];
    d[j] = x[j] - x[j + Half];
  }
  r2hc_N_single(sums);
  QUERN_UNROLL for (int k = 0; k < Half; ++k) x[2 * k] = sums[k];
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[8]) {
  constexpr double c8 = 0.7071067811865476;  // cos(π/4)
  T d[4];
  EvenOutputs(x, d);
  const T re = c8 * (d[1] - d[3]), im = c8 * (d[1] + d[3]);
  x[1] = d[0] + re;
  x[3] = d[0] - re;
  x[5] = d[2] - im;
  x[7] = -d[2] - im;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[9]) {
  constexpr double c9_1 = 0.766044443118978;     // cos(2π/9)
  constexpr double c9_2 = 0.9396926207859084;    // cos(π/9)
  constexpr double c9_3 = -0.17364817766693036;  // cos(5π/9)
  constexpr double s9_1 = 0.6427876096865394;    // sin(2π/9)
  constexpr double s9_2 = 0.984807753012208;     // sin(4π/9)
  constexpr double s9_3 = 0.8660254037844386;    // sin(2π/3)
  constexpr double s9_4 = 0.3420201433256687;    // sin(π/9)
  const T p1 = x[1] + x[8], p2 = x[2] + x[7], p3 = x[3] + x[6], p4 = x[4] + x[5];
  const T d1 = x[1] - x[8], d2 = x[7] - x[2], d3 = x[3] - x[6], d4 = x[4] - x[5];

  const T sum = p1 + p2 + p4, half = -0.5 * sum;
  x[0] = x[0] + p3 + sum;
  const T thirds = x[0] + half + half, base = thirds - 1.5 * p3;
  const T shared_cosine = c9_2 * (p2 - p4);
  const T cos_alpha = -c9_1 * (p1 - p2) - shared_cosine, cos_beta = c9_3 * (p4 - p1) - shared_cosine;
  x[1] = base - cos_alpha;
  x[2] = base + cos_beta;
  x[3] = thirds + half;
  x[4] = base + (cos_alpha - cos_beta);

  const T shared_sine = s9_4 * (d2 - d4), third = s9_3 * d3;
  const T sin_alpha = s9_1 * (d2 - d1) + shared_sine, sin_beta = s9_2 * (d1 - d4) - shared_sine;
  x[5] = -(third + sin_alpha + sin_beta);
  x[6] = -s9_3 * (d1 + d2 + d4);
  x[7] = third - sin_beta;
  x[8] = sin_alpha - third;
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[16]) {
  constexpr double c16_1 = 0.7071067811865476;  // cos(π/4)
  constexpr double c16_2 = 0.3826834323650898;  // sin(π/8)
  constexpr double c16_3 = 1.3065629648763766;  // cos(π/8) + sin(π/8)
  constexpr double c16_4 = -0.541196100146197;  // sin(π/8) - cos(π/8)
  constexpr double s16_2 = 0.9238795325112867;  // cos(π/8)
  constexpr double s16_1 = c16_1, s16_3 = -c16_4, s16_4 = c16_3;
  T d[8];
  EvenOutputs(x, d);

  const T u = d[1] - d[7], y = d[5] - d[3], shared_cosine = c16_2 * (u + y), re = c16_1 * (d[2] - d[6]);
  const T alpha = c16_3 * u - shared_cosine, beta = c16_4 * y - shared_cosine;
  x[1] = d[0] + re + alpha;
  x[3] = d[0] - re - beta;
  x[5] = d[0] - re + beta;
  x[7] = d[0] + re - alpha;

  const T v = d[1] + d[7], z = d[3] + d[5], shared_sine = s16_2 * (v + z), im = s16_1 * (d[2] + d[6]);
  const T gamma = shared_sine - s16_3 * v, delta = shared_sine - s16_4 * z;
  x[9] = d[4] + im - gamma;
  x[11] = -(d[4] - im + delta);
  x[13] = d[4] - im - delta;
  x[15] = -(d[4] + im + gamma);
}

// The spectra of the even and of the odd elements, the latter taken from `first_odd` on and around the end.
template <class T, int Half>
QUERN_INLINE void EvenAndOddSpectra(const T (&x)[2 * Half], int first_odd, T (&even)[Half], T (&odd)[Half]) {
  QUERN_UNROLL for (int j = 0; j < Half; ++j) {
    even[j] = x[2 * j];
    odd[j] = x[(first_odd + 2 * j) % (2 * Half)];
  }
  r2hc_N_single(even);
  r2hc_N_single(odd);
}

// Twice an odd length needs no twiddles (Good, J. R. Stat. Soc. B 20, 1958): X[k] = A[k] + (-1)^k·B[k].
template <class T, int N>
requires(N == 10 || N == 14 || N == 18) QUERN_INLINE void r2hc_N_single(T (&x)[N]) {
  constexpr int p = N / 2;
  T a[p], b[p];
  EvenAndOddSpectra(x, p, a, b);
  x[0] = a[0] + b[0];
  x[p] = a[0] - b[0];
  QUERN_UNROLL for (int k = 1; k <= p / 2; ++k) {
    const T re = k % 2 == 0 ? b[k] : -b[k], im = k % 2 == 0 ? b[p - k] : -b[p - k];
    x[k] = a[k] + re;
    x[N - k] = a[p - k] + im;
    x[p - k] = a[k] - re;
    x[p + k] = im - a[p - k];
  }
}

template <class T>
QUERN_INLINE void r2hc_N_single(T (&x)[32]) {
  // cos(kπ/16) for k = 1 to 7, which read backwards are the sines.
  constexpr double ur[] = {0.9807852804032304, 0.9238795325112867, 0.8314696123025452, 0.7071067811865476,
                           0.5555702330196022, 0.3826834323650898, 0.19509032201612828};
  T even[16], odd[16];
  EvenAndOddSpectra(x, 1, even, odd);
  x[0] = even[0] + odd[0];
  x[16] = even[0] - odd[0];
  x[8] = even[8];
  x[24] = -odd[8];
  QUERN_UNROLL for (int k = 1; k < 8; ++k) {
    const double cosine = ur[k - 1], sine = ur[7 - k];
    const T re = odd[k] * cosine + odd[16 - k] * sine, im = odd[16 - k] * cosine - odd[k] * sine;
    x[k] = even[k] + re;
    x[32 - k] = even[16 - k] + im;
    x[16 - k] = even[k] - re;
    x[16 + k] = im - even[16 - k];
  }
}

}  // namespace quern
