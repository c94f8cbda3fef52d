// A trial calls one export up to four times at one call site, and checks what must hold whatever the arguments are.
// It ends the process with a message at the first breach.

#pragma once

#include <cstdint>
#include <vector>

#include "fuzz/draw.h"

namespace quern::fuzz {

// The first gene holds the export, the sizes and the number of calls. Each leaf has one of those that follow, and the
// rest say what changes between calls. Missing genes are zero.
using Genome = std::vector<Gene>;

inline constexpr int kMostCalls = 4;
inline constexpr int kChangeGenes = 4;

size_t GenomeLength(const Export& function);
Gene FirstGene(const Export& function, Gene gene);
const Export& ExportOf(const Genome& genome);

struct Outcome {
  bool succeeded() const { return status == kOk || (status >= kFirstWarning && status <= kLastWarning); }

  ErrorCode status = kOk;  // Of the last call.
  uint64_t digest = 0;     // Of every argument after it.
  int32_t calls = 0;
};

// Sets up the host for trials. A verbose trial prints the arguments of each call.
void PrepareTrials(bool verbose);

// Runs a trial, lets the host clean up, and checks for leaks. With `with_faults`, a last call that succeeded is
// repeated with each of its resizes and allocations failing in turn.
Outcome RunTrial(const Genome& genome, bool with_faults);

// The same without faults and without the host's clean-up, so that many threads can run it at once.
Outcome RunTrialConcurrently(const Genome& genome);

}  // namespace quern::fuzz
