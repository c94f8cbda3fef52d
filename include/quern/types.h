// The types that cross the boundary between the host and the module.
//
// Arrays belong to the host. A handle points to the host's master pointer, which points to a block: the size of each
// dimension, then the elements in row-major order. A resize keeps the handle and may move the block.
//
// C and C++ see the same layouts under the same names. In C++ the names are instances of templates, so that code can
// be written once for every element type and rank.
//
// Handles are taken as valid, and a null one is not an empty array: the entry points do not test for it. Only
// SpInterp_head, which takes pointers to handles, counts a null handle as an empty array.

#ifndef QUERN_TYPES_H_
#define QUERN_TYPES_H_

#include <stdint.h>

#ifdef __cplusplus
#define QUERN_API extern "C" __attribute__((visibility("default")))
#else
#define QUERN_API extern __attribute__((visibility("default")))
#endif

// 0 for success, negative for an error, positive for a warning; see status.h.
typedef int32_t ErrorCode;

// 0, or what the host answered to a resize that failed: a positive number outside the family of warnings.
typedef int32_t HostStatus;

// The head of the host's error record.
typedef struct ErrorCluster {
  uint8_t status;  // Nonzero while an error is pending.
  ErrorCode code;
} ErrorCluster;

#ifdef __cplusplus

template <class Real>
struct BasicComplex {
  BasicComplex() = default;
  constexpr BasicComplex(Real real, Real imaginary = 0) : re(real), im(imaginary) {}

  Real re;
  Real im;
};

using Complex = BasicComplex<double>;
using ComplexSingle = BasicComplex<float>;

// Elements made of doubles lie on a multiple of 8 bytes, also where the platform would be content with 4.
template <class T>
inline constexpr unsigned kElementAlignment = alignof(T);
template <>
inline constexpr unsigned kElementAlignment<double> = 8;
template <>
inline constexpr unsigned kElementAlignment<Complex> = 8;

template <class T, int Rank>
struct ArrayBlock {
  int32_t dims[Rank];
  alignas(kElementAlignment<T>) T data[1];  // As many as the product of `dims`.
};

template <class T, int Rank>
using ArrayHandle = ArrayBlock<T, Rank>**;

#define QUERN_ARRAY_TYPE(Name, T, rank, alignment) using Name = ArrayHandle<T, rank>

#else

typedef struct Complex {
  double re;
  double im;
} Complex;

typedef struct ComplexSingle {
  float re;
  float im;
} ComplexSingle;

#define QUERN_ARRAY_TYPE(Name, T, rank, alignment) \
  typedef struct Name##Block {                     \
    int32_t dims[rank];                            \
    _Alignas(alignment) T data[];                  \
  } * *Name

#endif

// For a handle `x`, `(*x)->dims[0]` is the length or the number of rows, and `(*x)->data` are the elements.
QUERN_ARRAY_TYPE(ByteVector, uint8_t, 1, 1);
QUERN_ARRAY_TYPE(IntVector, int32_t, 1, 4);
QUERN_ARRAY_TYPE(IntMatrix, int32_t, 2, 4);
QUERN_ARRAY_TYPE(UnsignedVector, uint32_t, 1, 4);
QUERN_ARRAY_TYPE(SingleVector, float, 1, 4);
QUERN_ARRAY_TYPE(RealVector, double, 1, 8);
QUERN_ARRAY_TYPE(RealMatrix, double, 2, 8);
QUERN_ARRAY_TYPE(RealVolume, double, 3, 8);
QUERN_ARRAY_TYPE(ComplexSingleVector, ComplexSingle, 1, 4);
QUERN_ARRAY_TYPE(ComplexVector, Complex, 1, 8);
QUERN_ARRAY_TYPE(ComplexMatrix, Complex, 2, 8);

#endif  // QUERN_TYPES_H_
