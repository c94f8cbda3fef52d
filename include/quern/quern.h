// Quern: numerical analysis for a host runtime. This header declares the whole interface.

#ifndef QUERN_QUERN_H_
#define QUERN_QUERN_H_

#include "quern/fft.h"
#include "quern/filter.h"
#include "quern/fitting.h"
#include "quern/frame.h"
#include "quern/generation.h"
#include "quern/geometry.h"
#include "quern/host.h"
#include "quern/linalg.h"
#include "quern/measurement.h"
#include "quern/numeric.h"
#include "quern/peak.h"
#include "quern/signal.h"
#include "quern/special.h"
#include "quern/statistics.h"
#include "quern/status.h"
#include "quern/transform.h"
#include "quern/types.h"
#include "quern/window.h"

#endif  // QUERN_QUERN_H_
