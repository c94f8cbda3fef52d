// The kernels are written as loops over small arrays, and become straight code in registers only once they are inlined
// and unrolled. Under a sanitizer that would cost minutes of compilation and buy nothing.

#pragma once

#ifdef QUERN_SANITIZED
#define QUERN_UNROLL
#define QUERN_INLINE inline
#else
#define QUERN_UNROLL _Pragma("GCC unroll 512")
#define QUERN_INLINE [[gnu::always_inline]] inline
#endif
