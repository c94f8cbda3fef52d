#include "fuzz/rules.h"

#include <algorithm>
#include <iterator>

namespace quern::fuzz {
namespace {

struct Rule {
  std::string_view export_part;  // The rule holds for every export that has this in its name.
  std::string_view parameter;
  Trait trait;
};

constexpr Rule kRules[] = {
    // linalg
    {"EqsSetByLUDri_head", "", kNeverSucceeds},
    {"Lyapunov", "", kHasLeanerMethod},
    {"Sylvester", "", kHasLeanerMethod},

    // special and statistics

    // transform and signal
    {"CascadedMovingAverageH", "", kReportsNothing},
    {"ReComplexModulatorH", "", kReportsNothing},
    {"AutoCorrelation", "x", kKeptOnError},

    // window and generation
    {"FreqMod", "n", kBounded},
    {"FreqMod", "data", kBuffer},
    {"PhasMod", "n", kBounded},
    {"PhasMod", "data", kBuffer},

    // peak and measurement
    {"PeakD", "", kStoresHostStatus},
    {"measurements_fetch", "id", kWideSelector},
    {"measurements_fetch", "x", kBuffer},
    {"measurements_fetch", "n", kBounded},

    // numeric and filter
    {"MultPolyRoots", "coefficients", kBounded},
    {"PolyGCD", "a", kBounded},
    {"PolyGCD", "b", kBounded},
    {"PolyRootsNtBst_head", "newtonLimit", kBounded},  // A zero polynomial walks a pair to the limit.
    {"PolyRootsNtBst_head", "bairstowLimit", kBounded},
    {"IIR", "forwardState", kKeptOnError},
    {"IIR", "reverseState", kKeptOnError},
    {"zeroPhaseCascadeFiltH", "state1", kKeptOnError},  // A reset of the states stands when memory then runs out.
    {"zeroPhaseCascadeFiltH", "state2", kKeptOnError},

    // fitting
    {"GaussFit", "iterations", kBounded},  // A robust Gaussian fit may use every step that it is allowed.
};

}  // namespace

bool Has(std::string_view export_name, std::string_view parameter, Trait trait) {
  return std::any_of(std::begin(kRules), std::end(kRules), [=](const Rule& rule) {
    return rule.trait == trait && rule.parameter == parameter && export_name.find(rule.export_part) != export_name.npos;
  });
}

}  // namespace quern::fuzz
