/*
 * Runs the export that a genome names and aborts with a message when a call breaks a rule. A Trial
 * binds storage, draws each leaf from a gene, makes the calls and checks the status and arrays
 * after each. RunTrial does this without a fault first; if that succeeds and faults are wanted, it
 * repeats the genome with the first, second and later resize or allocation failing, and compares
 * the outcomes. Genes are used up in order, so GenomeLength has to count what the Trial
 * constructor reads.
 */
#include "fuzz/trial.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "fuzz/rules.h"
#include "quern/reference_host.h"
#include "support/heap.h"

namespace quern::fuzz {
namespace {

// Small enough that a huge count fails at once, and does not ask for minutes of work.
constexpr size_t kLargestBlock = size_t{320} << 10;
// Put in errorOut before each call. It must stay outside kCatalogue, so that an export that stores
// nothing is caught.
constexpr ErrorCode kNotStored = 12345;
constexpr ErrorCode kCatalogue[] = {
    kOk,
#include "codes.inc"
};

bool print_calls = false;

// The abort ends the process, which is how main.cpp notices a breach. The subject is copied
// because a string_view need not end in a null character.
void Require(bool condition, std::string_view subject, const char* complaint) {
  if (condition) return;
  std::fprintf(stderr, "BREACH: %s %s\n", std::string(subject).c_str(), complaint);
  std::abort();
}

bool InCatalogue(ErrorCode code) { return std::count(std::begin(kCatalogue), std::end(kCatalogue), code) > 0; }

// The nth resize or the nth allocation of a call fails.
struct Fault {
  int32_t resize = 0;
  int32_t allocation = 0;
};

class Trial {
 public:
  Trial(const Genome& genome, Fault fault) : genome_(genome), export_(ExportOf(genome)) {
    export_.bind(arguments_);
    const Gene first = NextGene();
    sizes_ = DrawSizes(first[2], first[3]);
    for (const Leaf& leaf : arguments_.leaves) DrawLeaf(leaf, NextGene());

    // Below 128 there is one call. From 128 on there are 1 to kMostCalls, and a multiple of
    // kMostCalls again gives one.
    outcome.calls = first[4] < 128 ? 1 : 1 + first[4] % kMostCalls;
    for (int call = 1; call < outcome.calls; ++call) {
      Call({});
      for (int change = 0; change < kChangeGenes / 2; ++change) ChangeAnArgument();
    }
    // Taken after the last change and just before the last call, since RequireNoHalfResults judges
    // that call alone.
    for (const Leaf& leaf : arguments_.leaves) digests_before_.push_back(leaf.Digest());
    Call(fault);
    for (const Leaf& leaf : arguments_.leaves) outcome.digest = 31 * outcome.digest + leaf.Digest();
  }

  // After a failure an array is empty, or as the caller passed it.
  void RequireNoHalfResults() const {
    for (size_t i = 0; i < arguments_.leaves.size(); ++i) {
      const Leaf& leaf = arguments_.leaves[i];
      const bool sound = leaf.rank == 0 || leaf.count() == 0 || leaf.Digest() == digests_before_[i];
      Require(sound || Has(export_.name, leaf.parameter, kKeptOnError), leaf.parameter,
              "is half written after a failure");
    }
  }

  Outcome outcome;
  bool fault_happened = false;

 private:
  // A genome from libFuzzer may be too short. Zeros then stand in, and as a change they leave the
  // arguments alone.
  Gene NextGene() { return next_gene_ < genome_.size() ? genome_[next_gene_++] : Gene{}; }

  void DrawLeaf(const Leaf& leaf, Gene gene) {
    if (gene[0] < kFirstHostile && Has(export_.name, leaf.parameter, kWideSelector)) {
      return leaf.fields[0].Store(gene[1] % kSelectorValues, leaf.address);
    }
    Draw(leaf, gene, sizes_, Has(export_.name, leaf.parameter, kBounded));
  }

  // Whatever is not changed stays as the call left it, which is how state is carried on.
  void ChangeAnArgument() {
    // Both genes are read before the early return, so that the genes of later changes keep their
    // places.
    const Gene which = NextGene(), value = NextGene();
    if (arguments_.leaves.empty() || which[0] < 32) return;
    const Leaf& leaf = arguments_.leaves[which[1] % arguments_.leaves.size()];
    leaf.rank > 0 && which[0] >= kFirstHostile ? Damage(leaf, value) : DrawLeaf(leaf, value);
  }

  void Call(Fault fault) {
    Print(fault);
    if (arguments_.error_out) *arguments_.error_out = kNotStored;
    HostFailResize(fault.resize);
    test::FailAllocation(fault.allocation);
    test::SetAllocationLimit(kLargestBlock);
    const int32_t result = arguments_.call();
    test::SetAllocationLimit(test::kBlockLimit);
    // Passing 0 disarms both faults before the checks below. A sum of zero counts as a fault that
    // was met, and sends FailEachInTurn on to the next.
    fault_happened = HostFailResize(0) + test::FailAllocation(0) == 0;

    outcome.status = arguments_.error_out ? *arguments_.error_out : result;
    if (print_calls) std::fprintf(stderr, "  returned %d, status %d\n", result, outcome.status);
    // An export may return the host's own status, but what it stores in errorOut has to be in the
    // catalogue unless kStoresHostStatus excuses it.
    const bool from_host = result == kHostOutOfMemory || result == kHostInjectedFailure;
    Require(InCatalogue(result) || from_host, export_.name, "returned an unknown status");
    const bool passed_on = from_host && outcome.status == result && Has(export_.name, "", kStoresHostStatus);
    if (arguments_.error_out && !passed_on) {
      Require(InCatalogue(outcome.status), export_.name, "stored an unknown status, or none");
      Require(!from_host || outcome.status < 0, export_.name, "stored success after a failed resize");
    }
    RequireEverythingWritten();
  }

  // Reading every element also shows, under AddressSanitizer, that the dimensions fit the block.
  void RequireEverythingWritten() const {
    for (const Leaf& leaf : arguments_.leaves) {
      for (int32_t i = 0, n = leaf.count(); i < n; ++i) {
        for (const Field& field : leaf.fields) {
          Require(!field.IsPoison(leaf.element(i)), leaf.parameter, "holds memory that was never written");
        }
      }
    }
  }

  void Print(Fault fault) const {
    if (!print_calls) return;
    std::fprintf(stderr, "%s", std::string(export_.name).c_str());
    if (fault.resize > 0) std::fprintf(stderr, ", resize %d fails", fault.resize);
    if (fault.allocation > 0) std::fprintf(stderr, ", allocation %d fails", fault.allocation);
    std::fprintf(stderr, "\n");
    // A run with a fault repeats arguments that the run without it has already printed.
    if (fault.resize + fault.allocation > 0) return;
    for (const Leaf& leaf : arguments_.leaves) std::fprintf(stderr, "  %s\n", leaf.ToString().c_str());
  }

  const Genome& genome_;
  const Export& export_;
  size_t next_gene_ = 0;
  Sizes sizes_{};
  Arguments arguments_;
  std::vector<uint64_t> digests_before_;
};

// Runs `check` on a trial, and then makes sure that nothing is left of it.
template <class Check>
void WithTrial(const Genome& genome, Fault fault, Check check) {
  const int64_t blocks = test::LiveBlocks();
  // The trial is a temporary that is destroyed at the end of this statement, before the blocks are
  // counted again.
  check(Trial(genome, fault));
  HostRunCleanups();
  Require(test::LiveBlocks() == blocks, ExportOf(genome).name, "leaked");
}

// A call that meets a fault must report it, or else give just what it gives without the fault. Returns the calls made.
int32_t FailEachInTurn(const Genome& genome, int32_t Fault::*kind, const Outcome& sound) {
  constexpr int32_t kMostFaults = 200;
  int32_t calls = 0;
  bool happened = true;
  // An export that makes three resizes runs with the first, second, third and fourth set to fail.
  // The fourth is not met, which ends the loop.
  for (Fault fault; happened && ++(fault.*kind) <= kMostFaults;) {
    WithTrial(genome, fault, [&](const Trial& trial) {
      happened = trial.fault_happened;
      calls += trial.outcome.calls;
      if (!trial.outcome.succeeded()) return trial.RequireNoHalfResults();
      if (Has(ExportOf(genome).name, "", kHasLeanerMethod) || Has(ExportOf(genome).name, "", kReportsNothing)) return;
      Require(trial.outcome.digest == sound.digest && trial.outcome.status == sound.status, ExportOf(genome).name,
              "reported success with another result");
    });
  }
  return calls;
}

}  // namespace

size_t GenomeLength(const Export& function) {
  Arguments arguments;
  function.bind(arguments);
  // One gene for the export, sizes and number of calls, one for each leaf, and kChangeGenes for
  // each call after the first.
  return 1 + arguments.leaves.size() + size_t{kMostCalls - 1} * kChangeGenes;
}

// The function must be an element of Exports(), as its index comes from its address. Index 300 is
// stored as 44 and 1, which ExportOf reads back as 44 + 256.
Gene FirstGene(const Export& function, Gene gene) {
  const auto index = &function - Exports().data();
  gene[0] = static_cast<uint8_t>(index);
  gene[1] = static_cast<uint8_t>(index >> 8);
  return gene;
}

const Export& ExportOf(const Genome& genome) {
  return Exports()[(genome[0][0] | genome[0][1] << 8) % Exports().size()];
}

void PrepareTrials(bool verbose) {
  print_calls = verbose;
  HostSetStrict(1);
  HostLimitResize(kLargestBlock);
}

Outcome RunTrial(const Genome& genome, bool with_faults) {
  Outcome outcome;
  WithTrial(genome, {}, [&](const Trial& trial) { outcome = trial.outcome; });
  if (with_faults && outcome.succeeded()) {
    const Outcome sound = outcome;
    for (const auto kind : {&Fault::resize, &Fault::allocation}) outcome.calls += FailEachInTurn(genome, kind, sound);
  }
  return outcome;
}

// Leaves out HostRunCleanups and the count of live blocks, which WithTrial does around a single
// trial. CompareThreads cleans up after the threads have joined.
Outcome RunTrialConcurrently(const Genome& genome) { return Trial(genome, {}).outcome; }

}  // namespace quern::fuzz

// These replace the error handlers of LAPACK and CBLAS, which print or end the host's process.
#pragma GCC visibility push(default)
extern "C" void xerbla_(const char* routine, const int* /*argument*/, size_t length) {
  // Fortran passes the length apart, and the name need not end in a null character.
  quern::fuzz::Require(false, {routine, std::min<size_t>(length, 6)}, "reached LAPACK's error handler");
}

extern "C" void cblas_xerbla(int /*argument*/, const char* routine, const char* /*format*/, ...) {
  quern::fuzz::Require(false, routine, "reached the error handler of CBLAS");
}
#pragma GCC visibility pop
