// Prints one row a benchmark: our time, the peer's, and their ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "quern/reference_host.h"

namespace {

// Turns the counters that each benchmark leaves, in seconds a call, into one table row. The
// library's own timings are not printed, since only the best batches matter here.
class RatioReporter : public benchmark::BenchmarkReporter {
  bool ReportContext(const Context& /*context*/) override {
    std::printf("%-44s %12s %12s %7s  %s\n", "", "ours (us)", "peer (us)", "ratio", "peer");
    return true;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const char* name = run.run_name.function_name.c_str();
      // A benchmark that skipped before its comparison has no counters, and looking them up with
      // at() would throw.
      if (!run.counters.contains("ours")) {
        std::printf("%-44s not measured\n", name);
        continue;
      }
      const double ours = run.counters.at("ours"), peer = run.counters.at("peer");
      // Times of 2e-6 and 4e-6 print as 2.000, 4.000 and 0.50; below 1, ours is faster. Name and
      // arguments fill 34 + 1 + 9 = 44 columns, as in the heading.
      std::printf("%-34s %9s %12.3f %12.3f %7.2f  %s\n", name, run.run_name.args.c_str(), 1e6 * ours, 1e6 * peer,
                  ours / peer, run.report_label.c_str());
    }
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Comes last, when no benchmark will call the library again.
  HostRunCleanups();
}
