// The passes of the radices up to 10.

#include "fft/passes.h"

namespace quern {

template struct Codelet<2>;
template struct Codelet<3>;
template struct Codelet<4>;
template struct Codelet<5>;
template struct Codelet<7>;
template struct Codelet<8>;
template struct Codelet<9>;
template struct Codelet<10>;

}  // namespace quern
