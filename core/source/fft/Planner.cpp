// Builds the plan table of a length.

#include <algorithm>
#include <array>
#include <utility>

#include "fft/codelets.h"
#include "fft/fft.h"
#include "fft/roots.h"

namespace quern {
namespace {

// Up to here a direct sum is faster than Rader's method.
constexpr int32_t kLargestGenericPrime = 47;

// This is 2^11·3·5^2·11·31·41. No greater length in 32 bits has only codelet factors, so a search
// from above it would run out of int32_t.
constexpr int32_t kLargestSmoothLength = 2'147'481'600;

// A table, indexed by the radix, of the pass that `select` takes from each codelet.
template <class Pass, class Select>
constexpr auto DispatchTable(Select select) {
  // Entries that are not radices, such as 6 or 23, stay null, which is how ChoosePasses sees that
  // a factor has no codelet.
  std::array<Pass*, kLargestRadix + 1> passes{};
  [&]<size_t... i>(std::index_sequence<i...>) { ((passes[radices[i]] = select(Codelet<radices[i]>())), ...); }
  (std::make_index_sequence<radices.size()>());
  return passes;
}

constexpr auto r2hc_dft_func = DispatchTable<RealLeafPass>([](auto codelet) { return codelet.r2hc; });
constexpr auto c2hc_tw_dft_func = DispatchTable<RealTwiddlePass>([](auto codelet) { return codelet.c2hc_tw; });
constexpr auto c2c_dft_func = DispatchTable<ComplexLeafPass>([](auto codelet) { return codelet.c2c; });
constexpr auto c2c_tw_dft_func = DispatchTable<ComplexTwiddlePass>([](auto codelet) { return codelet.c2c_tw; });

// Divides n by the radices, tells `found` of each, and returns what is left.
template <class Found>
int32_t DivideByRadices(int32_t n, Found found) {
  // n must be positive, since 0 would be divided for ever. The order of the radices decides the
  // split: 240 gives 10, then 8, then 3, and leaves 1.
  for (const int32_t radix : radices) {
    for (; n % radix == 0; n /= radix) found(radix);
  }
  return n;
}

void Factorise(qxfft_table* table) {
  const auto append = [table](int32_t factor) { table->factor[table->nfactors++] = factor; };
  for (int32_t rest = DivideByRadices(table->n, append); rest > 1;) {
    const int32_t prime = SmallestPrimeFactor(rest);
    append(prime);
    rest /= prime;
  }
  // The last and largest factor becomes the leaves and the earlier ones join them, so 240 is kept
  // as 3, 8, 10.
  std::sort(table->factor, table->factor + table->nfactors);
}

void ChoosePasses(qxfft_table* table, int32_t i) {
  const int32_t f = table->factor[i];
  // The size is tested first because the dispatch tables end at kLargestRadix. Of the primes that
  // get here, 23 and 47 take the direct sum and 53 takes Rader's method.
  if (f > kLargestRadix || !c2c_dft_func[f]) {
    table->kind[i] = f <= kLargestGenericPrime ? FactorKind::kGeneric : FactorKind::kRader;
    return;
  }
  table->kind[i] = FactorKind::kCodelet;
  table->r2hc[i] = r2hc_dft_func[f];
  table->c2hc_tw[i] = c2hc_tw_dft_func[f];
  table->c2c[i] = c2c_dft_func[f];
  table->c2c_tw[i] = c2c_tw_dft_func[f];
}

// For the pass that joins f spectra of length m, where e^(-2πi/(f·m)) is roots(step).
bool MakeTwiddles(int32_t f, int32_t m, const UnitRoots& roots, int32_t step, qxfft_stage* stage) {
  // Rounded up to whole vectors. From column m on the twiddles are 1, because c2c_tw fills those
  // lanes with column 0.
  const int32_t columns = (m + kLanes - 1) / kLanes * kLanes;
  stage->tw_re = Scratch<double>(f - 1, columns).Release();
  stage->tw_im = Scratch<double>(f - 1, columns).Release();
  if (!stage->tw_re || !stage->tw_im) return false;
  for (int32_t k = 1; k <= columns; ++k) {
    const int32_t column_step = k < m ? k * step : 0;
    for (int32_t j = 1; j < f; ++j) {
      const Complex twiddle = roots(j * column_step);
      stage->tw_re[TwiddleIndex(f, j, k)] = twiddle.re;
      stage->tw_im[TwiddleIndex(f, j, k)] = twiddle.im;
    }
  }
  return true;
}

// Here e^(-2πi/p) is roots(step).
bool MakeGenericTables(int32_t p, const UnitRoots& roots, int32_t step, qxfft_stage* stage) {
  stage->gen_cos = Scratch<double>(p).Release();
  stage->gen_sin = Scratch<double>(p).Release();
  if (!stage->gen_cos || !stage->gen_sin) return false;
  for (int32_t k = 0; k < p; ++k) {
    const Complex root = roots(k * step);
    stage->gen_cos[k] = root.re;
    stage->gen_sin[k] = root.im;
  }
  return true;
}

// A leaf's place in the output is its number with the digits reversed, in the mixed radix of the other factors.
bool MakeLeafStarts(qxfft_table* table) {
  const int32_t last = table->nfactors - 1;
  int32_t* starts = table->stage[last]->leaf_starts = Scratch<int32_t>(table->n / table->factor[last]).Release();
  if (!starts) return false;
  starts[0] = 0;
  for (int32_t i = 0, count = 1; i < last; count *= table->factor[i++]) {
    // With the factors 3, 8, 10 of 240, the first round has m = 80 and sets starts 1 and 2 to 80
    // and 160. The second has m = 10, so start 3 is 10 and start 4 is 80 + 10 = 90.
    const int32_t m = table->n / (count * table->factor[i]);
    for (int32_t t = count; t < count * table->factor[i]; ++t) starts[t] = starts[t - count] + m;
  }
  return true;
}

bool MakeStages(qxfft_table* table) {
  const int32_t n = table->n;
  const UnitRoots roots(n);
  if (!roots) return false;
  // Here step is the product of the factors already passed. For 240 the triples (f, m, step) are
  // (3, 80, 1), (8, 10, 3) and (10, 1, 24); the last has m = 1 and needs no twiddles.
  for (int32_t i = 0, step = 1; i < table->nfactors; step *= table->factor[i++]) {
    const int32_t f = table->factor[i], m = n / step / f;
    ChoosePasses(table, i);
    qxfft_stage* stage = table->stage[i] = NewRecord<qxfft_stage>();
    if (!stage) return false;
    if (m > 1 && !MakeTwiddles(f, m, roots, step, stage)) return false;
    if (table->kind[i] == FactorKind::kGeneric && !MakeGenericTables(f, roots, n / f, stage)) return false;
  }
  return MakeLeafStarts(table) && make_rader_tables(table) == kOk;
}

}  // namespace

qxfft_table* build_table(int32_t n) {
  if (n < 1) return nullptr;
  if (qxfft_table* known = lookup_table(n)) return known;

  qxfft_table* table = NewRecord<qxfft_table>();
  if (!table) return nullptr;
  table->n = n;
  Factorise(table);
  // Length 1 has no factors, hence no stages and no last factor for MakeLeafStarts. A table that
  // fails here is not yet in the list, so it is freed without being unlinked.
  if (n > 1 && !MakeStages(table)) {
    free_table_contents(table);
    MemFree(table);
    return nullptr;
  }
  link_table(table);
  return table;
}

int32_t next_smooth_length(int32_t n) {
  if (n > kLargestSmoothLength) return n;
  int32_t length = std::max(n, 1);
  while (DivideByRadices(length, [](int32_t /*radix*/) {}) != 1) ++length;
  return length;
}

}  // namespace quern
