// What the type of an export does not tell the driver. Most exports need no rule.

#pragma once

#include <cstdint>
#include <string_view>

namespace quern::fuzz {

inline constexpr int32_t kBufferLength = 320;
inline constexpr int32_t kBoundedLength = 20;
inline constexpr int32_t kSelectorValues = 40;

enum Trait {
  // Of a parameter
  kBounded,       // An amount of work, or a count of raw elements: kept at or below kBufferLength. A vector whose
                  // length sets a steeply growing amount of work: at or below kBoundedLength.
  kBuffer,        // A pointer to raw elements, of which it gets kBufferLength.
  kKeptOnError,   // An array that a failed call may leave changed and yet not empty.
  kWideSelector,  // It has more values than the usual integers reach: drawn evenly from the first kSelectorValues.

  // Of the export, whose rule names no parameter
  kNeverSucceeds,
  kHasLeanerMethod,   // Without memory it may succeed by another method, with another result.
  kReportsNothing,    // It returns 0 even without memory, and only its empty arrays tell.
  kStoresHostStatus,  // What it stores through errorOut after a failed resize may be the host's status.
};

bool Has(std::string_view export_name, std::string_view parameter, Trait trait);

}  // namespace quern::fuzz
