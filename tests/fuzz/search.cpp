/*
 * Proposes genomes for one export and learns from their outcomes. Propose varies a kept genome or
 * draws a new one, the caller runs it, and Record files it under success or its status, which
 * steers the next Propose. Hostile genes are drawn only once something has succeeded.
 */
#include "fuzz/search.h"

#include <algorithm>
#include <iterator>

namespace quern::fuzz {

Search::Search(const Export& function, uint64_t seed)
    : export_(function), length_(GenomeLength(function)), random_(seed) {}

Gene Search::RandomGene(bool hostile) {
  Gene gene;
  for (uint8_t& byte : gene) byte = static_cast<uint8_t>(random_.Bits());
  gene[0] = static_cast<uint8_t>(hostile ? random_.Integer(kFirstHostile, 255) : random_.Integer(0, kFirstHostile - 1));
  return gene;
}

Genome Search::Propose() {
  const auto one_in = [this](int32_t n) { return random_.Integer(1, n) == 1; };
  const auto hostile_now = [&](int32_t odds) { return has_succeeded() && one_in(odds); };
  const size_t argument_genes = length_ - size_t{kMostCalls - 1} * kChangeGenes;

  const std::vector<Genome>* pool = nullptr;
  // After a success, 12 in 16 proposals vary a success, 3 vary a failure if there is one, and 1
  // starts afresh.
  if (has_succeeded() && !one_in(4)) {
    pool = &successes_;
  } else if (!failures_.empty() && !one_in(4)) {
    // The status is picked before the genome, so a rare status gets as many turns as a common one.
    pool = &std::next(failures_.begin(), static_cast<int>(random_.Bits() % failures_.size()))->second;
  }

  Genome genome(length_);
  if (pool) {
    genome = (*pool)[random_.Bits() % pool->size()];
    do {
      genome[random_.Bits() % argument_genes] = RandomGene(hostile_now(2));
    } while (one_in(2));
  }
  for (size_t i = pool ? argument_genes : 0; i < length_; ++i) genome[i] = RandomGene(hostile_now(4));
  // Now and then all arguments are drawn alike, which makes their lengths and counts agree.
  if (!pool && one_in(2)) std::fill_n(genome.begin() + 1, argument_genes - 1, RandomGene(false));
  // This has to follow the loops above, which may have overwritten the index of the export in gene
  // 0.
  genome[0] = FirstGene(export_, genome[0]);
  genome[0][4] = has_succeeded() && one_in(2) ? static_cast<uint8_t>(random_.Bits()) : 0;
  return genome;
}

void Search::Keep(const Genome& genome, std::vector<Genome>* pool) {
  constexpr size_t kPoolSize = 64;
  if (pool->size() < kPoolSize) {
    pool->push_back(genome);
  } else {
    // The first half stays, or the pool would drift to arguments that are all hostile.
    (*pool)[kPoolSize / 2 + random_.Bits() % (kPoolSize / 2)] = genome;
  }
}

void Search::Record(const Genome& genome, const Outcome& outcome) {
  // Genomes with several calls stay out, since their status also depends on the state that earlier
  // calls left.
  if (genome[0][4] == 0) Keep(genome, outcome.succeeded() ? &successes_ : &failures_[outcome.status]);
}

}  // namespace quern::fuzz
