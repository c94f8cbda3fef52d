// A seeded search for the arguments of one export. It keeps the genomes that succeeded or met a new status and varies
// those, so that hostile values reach the numerics and do not all end at the first check.

#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "fuzz/trial.h"
#include "support/random.h"

namespace quern::fuzz {

class Search {
 public:
  Search(const Export& function, uint64_t seed);

  Genome Propose();
  void Record(const Genome& genome, const Outcome& outcome);

  bool has_succeeded() const { return !successes_.empty(); }

 private:
  Gene RandomGene(bool hostile);
  void Keep(const Genome& genome, std::vector<Genome>* pool);

  const Export& export_;
  size_t length_;
  test::Random random_;
  std::vector<Genome> successes_;
  std::map<ErrorCode, std::vector<Genome>> failures_;
};

}  // namespace quern::fuzz
