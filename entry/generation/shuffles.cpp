/*
 * Shuffles arrays in place and reports the order used, or produces a shuffled order alone. The
 * typed entry points choose a core and share Shuffle, and the forms without a fisherYates argument
 * call the 2012 forms with 0.
 */
#include "entry/generation/generate.h"
#include "generation/noise.h"
#include "quern/generation.h"

namespace {

template <class Core, class T>
ErrorCode Shuffle(Core core, ArrayHandle<T, 1> data, IntVector indices, int32_t seed, RandomState* state,
                  uint32_t fisher_yates) {
  // The core reorders data and writes the index list in one pass, so the two stay in step.
  // Generate has sized `order` to the length of data by the time this runs.
  const auto fill = [=](int32_t n, int32_t* order) { return core(n, seed, Data(data), state, order, fisher_yates); };
  // Generate empties only the indices on an error, so data needs the outer call. Empty data has
  // length 0 and is refused as empty input.
  return EmptyOnError(Generate(indices, Length(data), fill), data);
}

}  // namespace

ErrorCode RiffleArrayDBL2012_head(RealVector data, IntVector indices, int32_t seed, RandomState* state,
                                  uint32_t fisherYates) {
  return Shuffle(quern::RiffleDBL, data, indices, seed, state, fisherYates);
}

ErrorCode RiffleArrayCDB2012_head(ComplexVector data, IntVector indices, int32_t seed, RandomState* state,
                                  uint32_t fisherYates) {
  return Shuffle(quern::RiffleCDB, data, indices, seed, state, fisherYates);
}

ErrorCode RiffleArrayInt2012_head(IntVector data, IntVector indices, int32_t seed, RandomState* state,
                                  uint32_t fisherYates) {
  return Shuffle(quern::RiffleInt, data, indices, seed, state, fisherYates);
}

ErrorCode RiffleArrayDBL_head(RealVector data, IntVector indices, int32_t seed, RandomState* state) {
  return RiffleArrayDBL2012_head(data, indices, seed, state, /*fisherYates=*/0);
}

ErrorCode RiffleArrayCDB_head(ComplexVector data, IntVector indices, int32_t seed, RandomState* state) {
  return RiffleArrayCDB2012_head(data, indices, seed, state, /*fisherYates=*/0);
}

ErrorCode RiffleArrayInt_head(IntVector data, IntVector indices, int32_t seed, RandomState* state) {
  return RiffleArrayInt2012_head(data, indices, seed, state, /*fisherYates=*/0);
}

ErrorCode RiffleIntNum2012_head(IntVector out, int32_t n, int32_t seed, RandomState* state, uint32_t fisherYates) {
  // There is no data array here, so n alone sets the length, and n below 1 is an error.
  return Generate(out, n, [=](int32_t count, int32_t* order) {
    return quern::RiffleIntNum(count, seed, order, state, fisherYates);
  });
}

ErrorCode RiffleIntNum_head(IntVector out, int32_t n, int32_t seed, RandomState* state) {
  return RiffleIntNum2012_head(out, n, seed, state, /*fisherYates=*/0);
}
