// The passes of the primes from 37 to 43.

#include "fft/passes.h"

namespace quern {

template struct Codelet<37>;
template struct Codelet<41>;
template struct Codelet<43>;

}  // namespace quern
