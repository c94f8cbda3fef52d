// What every generator's entry point does: size the output, have fill(n, elements) write it, and empty it on an error.

#pragma once

#include "entry/entry.h"

template <class T, class Fill>
ErrorCode SizeAndFill(ArrayHandle<T, 1> out, int32_t samples, Fill fill) {
  if (samples < 1) return kErrEmptyInput;
  QUERN_TRY(Resize(out, samples));
  return fill(samples, Data(out));
}

// For an entry point that stores its code.
template <class T, class Fill>
HostStatus Generate(ArrayHandle<T, 1> out, int32_t samples, ErrorCode* errorOut, Fill fill) {
  return Report(SizeAndFill(out, samples, fill), errorOut, out);
}

// For one that returns its code, and never the host's status.
template <class T, class Fill>
ErrorCode Generate(ArrayHandle<T, 1> out, int32_t samples, Fill fill) {
  return EmptyOnError(OwnCode(SizeAndFill(out, samples, fill)), out);
}
