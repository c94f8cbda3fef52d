// The passes of the composite radices above 10.

#include "fft/passes.h"

namespace quern {

template struct Codelet<14>;
template struct Codelet<16>;
template struct Codelet<18>;
template struct Codelet<32>;

}  // namespace quern
