// Poles that crowd together near the unit circle are moved far by the rounding of their coefficients, those of a
// fourth-order section most of all. So a finished cascade is tested as it is stored, against the gains of its
// prototype on a grid and around its resonances (see ProbesOfPrototype).
//
// Each polynomial is first taken back through the bilinear transform, where its poles and zeros are no longer crowded.

#include <algorithm>
#include <cmath>

#include "filter/iir_prototype.h"
#include "frame/floating.h"

namespace quern {
namespace {

// p((1 - s)/(1 + s))·(1 + s)⁴. Each coefficient is a short sum of small multiples of those of p, which cancel where the
// poles or zeros crowd around z = 1; so it is summed with its rounding errors, which leaves only the last rounding.
Quartic InLaplaceVariable(const Quartic& p) {
  constexpr Quartic kPowers[] = {
      {1, 4, 6, 4, 1}, {1, 2, 0, -2, -1}, {1, 0, -2, 0, 1}, {1, -2, 0, 2, -1}, {1, -4, 6, -4, 1}};
  Quartic c{};
  for (size_t i = 0; i < c.size(); ++i) {
    double sum = 0, error = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      const double term = p[k] * kPowers[k][i], term_error = std::fma(p[k], kPowers[k][i], -term);
      const double next = sum + term, sum_part = next - term;
      error += (sum - sum_part) + (term - (next - sum_part)) + term_error;
      sum = next;
    }
    c[i] = sum + error;
  }
  return c;
}

// Hurwitz's test, after every pole z has been moved out to z·(1 + kMargin), as p(x) + kMargin·x·p'(x) in x = 1/z
// does to first order. So a pole that rounding has put on the circle, or within a few units of the last place of it,
// fails, though the test itself rounds; the gain near such a pole hangs on the last digits of its coefficients.
bool IsStable(const Quartic& a) {
  constexpr double kMargin = 8 * kEpsilon;
  Quartic c = InLaplaceVariable(a);
  const Quartic slope = InLaplaceVariable({0, a[1], 2 * a[2], 3 * a[3], 4 * a[4]});
  for (size_t i = 0; i < c.size(); ++i) c[i] += kMargin * slope[i];
  return std::all_of(c.begin(), c.end(), [](double coefficient) { return coefficient > 0; }) &&
         c[1] * c[2] * c[3] > c[0] * c[3] * c[3] + c[4] * c[1] * c[1];
}

}  // namespace

ErrorCode CheckCascade(const IIRFilterRecord& record, const GainProbes& probes) {
  // Below the 0.01 that is promised, for a peak of the error between two probes.
  constexpr double kGainTolerance = 0.009;
  const int32_t q = SectionOrder(record.structure);
  const int64_t sections = SizeOfCascade(record.filterType, record.order, record.structure).reverse / q;
  Scratch<Quartic> numerators(std::max(sections, int64_t{1})), denominators(std::max(sections, int64_t{1}));
  if (!numerators || !denominators) return kErrOutOfMemory;
  for (int64_t j = 0; j < sections; ++j) {
    Quartic a{1}, b{};
    std::copy_n(record.reverseCoefs + j * q, q, a.begin() + 1);
    std::copy_n(record.forwardCoefs + j * (q + 1), q + 1, b.begin());
    if (!IsStable(a)) return kErrInvalidPolynomial;
    numerators[j] = InLaplaceVariable(b);
    denominators[j] = InLaplaceVariable(a);
  }
  for (int64_t i = 0; i < probes.count; ++i) {
    LogGain log_gain;
    for (int64_t j = 0; j < sections; ++j) log_gain.Multiply(numerators[j], denominators[j], probes.frequencies[i]);
    if (!(std::abs(std::exp(log_gain.Value()) - probes.gains[i]) <= kGainTolerance)) return kErrInvalidPolynomial;
  }
  return kOk;
}

}  // namespace quern
