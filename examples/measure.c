// Loads the module as a host would, and asks it for a median.

#include <stdio.h>

#include "quern/quern.h"
#include "quern/reference_host.h"

int main(int argc, char** argv) {
  HostModule* quern = HostLoadModule(argc > 1 ? argv[1] : "libquern.so");
  if (!quern) {
    fprintf(stderr, "%s\n", HostLoadError());
    return 1;
  }

  const int32_t n = 5;
  RealVector x = HostNewArray(kTypeDouble, 1, &n);
  for (int32_t i = 0; i < n; ++i) (*x)->data[i] = i * i;

  double median;
  ErrorCode error;
  HOST_FUNCTION(quern, Median_head)(x, &median, &error);
  printf("median %g, status %d\n", median, error);

  HostDisposeArray(x);
  HostUnloadModule(quern);
  return error != kOk || median != 4;
}
