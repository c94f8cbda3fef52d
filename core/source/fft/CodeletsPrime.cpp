// The passes of the primes from 11 to 31.

#include "fft/passes.h"

namespace quern {

template struct Codelet<11>;
template struct Codelet<13>;
template struct Codelet<17>;
template struct Codelet<19>;
template struct Codelet<29>;
template struct Codelet<31>;

}  // namespace quern
