// The same trials, with libFuzzer in the place of the seeded search. Given a file, as after a finding, it prints the
// arguments if QUERN_FUZZ_VERBOSE is set.

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "fuzz/trial.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quern::fuzz::PrepareTrials(std::getenv("QUERN_FUZZ_VERBOSE") != nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quern::fuzz::Genome genome(size / sizeof(quern::fuzz::Gene));
  if (genome.empty()) return 0;
  std::memcpy(genome.data(), data, genome.size() * sizeof(quern::fuzz::Gene));

  // Faults repeat a trial up to some hundred times, which would make a long one look like a hang.
  const auto start = std::chrono::steady_clock::now();
  quern::fuzz::RunTrial(genome, false);
  const bool quick = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20);
  if (quick && genome[0][5] % 16 == 0) quern::fuzz::RunTrial(genome, true);
  return 0;
}
