// Calls the exports with arguments made from their declared types: usual, empty, mismatched and extreme ones, and the
// state that earlier calls left, intact or damaged. Run it under the asan preset.
//
//   fuzz_test [--trials=N] [--seed=N] [NAME...]   the exports of a domain, or those with NAME in theirs; default all
//   fuzz_test --replay=GENOME                     one trial again, printing its arguments
//   fuzz_test --threads                           every export on eight threads at once, against one thread
//   fuzz_test --corpus=FOLDER                     writes trials that succeed, for libFuzzer to start from
//
// No call may crash, leak, hang, reach LAPACK's error handler, report a status outside the catalogue or deliver memory
// that was never written. One whose resize or allocation fails must report that and leave no half result. Each export
// must succeed at least once, which shows that the driver gets past its checks. rules.cpp has the few exceptions.

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "fuzz/rules.h"
#include "fuzz/search.h"
#include "quern/reference_host.h"
#include "without_lapack/exit_code.h"

namespace quern::fuzz {
namespace {

constexpr unsigned kSecondsToHang = 30;
constexpr int kMostTrialsToSucceed = 200'000;

struct Options {
  int trials = 1000;
  uint64_t seed = 1;
  std::vector<std::string_view> names;
};

// Shared with the child process that tries an export, so that it outlives a crash.
struct Progress {
  char genome[2048];
  int64_t calls, trials, successes;
};

void WriteHex(const Genome& genome, char* text) {
  for (const Gene& gene : genome) {
    for (const uint8_t byte : gene) {
      *text++ = "0123456789abcdef"[byte / 16];
      *text++ = "0123456789abcdef"[byte % 16];
    }
  }
  *text = '\0';
}

Genome ReadHex(const std::string& text) {
  Genome genome(text.size() / 16);
  for (size_t i = 0; i < 8 * genome.size(); ++i) {
    genome[i / 8][i % 8] = static_cast<uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
  }
  return genome;
}

bool TryExport(const Export& function, const Options& options, Progress* progress) {
  Search search(function, options.seed);
  const bool can_succeed = !Has(function.name, "", kNeverSucceeds);
  for (int trial = 0, attempts = 0; trial < options.trials; trial += search.has_succeeded() || !can_succeed) {
    if (!search.has_succeeded() && can_succeed && ++attempts > kMostTrialsToSucceed) return false;
    const Genome genome = search.Propose();
    WriteHex(genome, progress->genome);
    alarm(kSecondsToHang);
    const Outcome outcome = RunTrial(genome, trial % 8 == 0);
    search.Record(genome, outcome);
    progress->calls += outcome.calls;
    progress->trials += search.has_succeeded();
    progress->successes += outcome.succeeded();
  }
  return true;
}

// Each export has a process of its own, so that one failure does not hide the next.
int TryExports(const Options& options) {
  constexpr int kNeverSucceeded = 3;
  auto* progress = static_cast<Progress*>(
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  int tried = 0, failed = 0;
  for (const Export& function : Exports()) {
    const auto names_it = [&](auto name) { return name == function.domain || function.name.find(name) != name.npos; };
    if (!options.names.empty() && std::none_of(options.names.begin(), options.names.end(), names_it)) continue;
    ++tried;
    if (fork() == 0) _exit(TryExport(function, options, progress) ? 0 : kNeverSucceeded);
    int status = -1;
    wait(&status);
    if (status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == test::kExitNeedsLapack)) continue;

    ++failed;
    const std::string name(function.name);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNeverSucceeded) {
      std::fprintf(stderr, "FAILED %s never succeeded\n", name.c_str());
    } else {
      const bool hung = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
      std::fprintf(stderr, "FAILED %s%s --replay=%s\n", name.c_str(), hung ? " hung" : "", progress->genome);
    }
  }
  std::printf("%d exports, %d failed; %" PRId64 " calls; %" PRId64 " of %" PRId64 " trials got past the checks\n",
              tried, failed, progress->calls, progress->successes, progress->trials);
  return failed > 0;
}

// A few trials of every export that succeed.
std::vector<Genome> CollectSuccesses() {
  constexpr int kEach = 8;
  std::vector<Genome> genomes;
  for (const Export& function : Exports()) {
    if (Has(function.name, "", kNeverSucceeds)) continue;
    Search search(function, 1);
    for (int found = 0, attempts = 0; found < kEach && attempts < kMostTrialsToSucceed; ++attempts) {
      const Genome genome = search.Propose();
      const Outcome outcome = RunTrial(genome, false);
      search.Record(genome, outcome);
      if (!outcome.succeeded()) continue;
      genomes.push_back(genome);
      ++found;
    }
  }
  return genomes;
}

// The threads go through the trials in the same order, so that they are mostly within the same function.
int CompareThreads() {
  constexpr int kThreads = 8;
  const std::vector<Genome> genomes = CollectSuccesses();
  std::vector<Outcome> expected;
  for (const Genome& genome : genomes) expected.push_back(RunTrial(genome, false));

  std::atomic<int> differences = 0;
  const auto compare = [&] {
    for (size_t i = 0; i < genomes.size(); ++i) {
      const Outcome outcome = RunTrialConcurrently(genomes[i]);
      if (outcome.status == expected[i].status && outcome.digest == expected[i].digest) continue;
      std::fprintf(stderr, "FAILED %s differs between threads\n", std::string(ExportOf(genomes[i]).name).c_str());
      ++differences;
    }
  };
  std::thread threads[kThreads];
  for (std::thread& thread : threads) thread = std::thread(compare);
  for (std::thread& thread : threads) thread.join();
  HostRunCleanups();
  std::printf("%zu trials on each of %d threads, %d differed\n", genomes.size(), kThreads, differences.load());
  return differences > 0;
}

int WriteCorpus(const std::string& folder) {
  int index = 0;
  for (const Genome& genome : CollectSuccesses()) {
    std::ofstream file(folder + "/seed-" + std::to_string(index++), std::ios::binary);
    file.write(reinterpret_cast<const char*>(genome.data()),
               static_cast<std::streamsize>(genome.size() * sizeof(Gene)));
    if (!file) return 1;
  }
  return 0;
}

}  // namespace
}  // namespace quern::fuzz

int main(int argc, char** argv) {
  using namespace quern::fuzz;
  PrepareTrials(false);
  Options options;
  for (const std::string_view argument : std::span(argv + 1, argc - 1)) {
    const std::string value(argument.substr(argument.find('=') + 1));
    if (argument == "--threads") return CompareThreads();
    if (argument.starts_with("--corpus=")) return WriteCorpus(value);
    if (argument.starts_with("--replay=")) {
      PrepareTrials(true);
      RunTrial(ReadHex(value), true);
      return 0;
    }
    if (argument.starts_with("--trials=")) {
      options.trials = std::stoi(value);
    } else if (argument.starts_with("--seed=")) {
      options.seed = std::stoull(value);
    } else {
      options.names.push_back(argument);
    }
  }
  return TryExports(options);
}
