/*
 * Turns the bytes of a gene into the contents of one argument. Byte 0 decides between usual and
 * hostile, bytes 1 to 3 choose shapes, patterns and values, and bytes 4 to 7 seed the random
 * stream that fills in the rest. Draw reshapes an array before filling it, because the new block
 * replaces the old one. Damage spoils a single element, and DrawElements also uses it as its
 * mildest form of hostility.
 */
#include "fuzz/draw.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frame/floating.h"
#include "frame/integers.h"
#include "fuzz/rules.h"
#include "support/random.h"

namespace quern::fuzz {
namespace {

using test::Random;

// The choice wraps around the list, so any byte is valid and a value listed several times is
// picked more often. All values are computed before one is chosen, including those that draw from
// the random stream. The list must not be empty.
template <class T>
T Pick(uint64_t choice, std::initializer_list<T> values) {
  return values.begin()[choice % values.size()];
}

// The top byte is widened first, as shifting a byte of 128 or more by 24 would reach the sign bit
// of an int.
Random RandomOf(Gene gene) { return Random(gene[4] | gene[5] << 8 | gene[6] << 16 | uint64_t{gene[7]} << 24); }

double HostileReal(uint8_t choice, Random& random) {
  // The lowest bit gives the sign and the rest the value: a choice of 3 is negative with index 1,
  // so minus infinity, and 5 gives -0.0.
  const double sign = choice % 2 ? -1 : 1;
  const double any_size = std::ldexp(random.Uniform(0.5, 1), random.Integer(-1074, 1024));
  const double moderate = std::ldexp(random.Uniform(0.5, 1), random.Integer(-60, 60));
  const double near_integer = random.Integer(0, 4) + std::ldexp(random.Uniform(), random.Integer(-53, -20));
  const double half_integer = random.Integer(0, 2000) / 2.0;
  return sign *
         Pick<double>(choice / 2, {iDNaN,      iDInf,    0,        1,        5e-324,   1e-310,       1e-308,
                                   1e-170,     1e-17,    1e17,     1e160,    1e308,    kMaxDouble,   0x1p31,
                                   0x1p31 - 1, any_size, any_size, moderate, moderate, near_integer, half_integer});
}

// Counts of middling size are left out: they would pass the limit on memory and ask for a great deal of honest work.
double HostileInteger(uint8_t choice, Random& random) {
  // Many of these overflow 32-bit size arithmetic: 46341 squared exceeds int32, while 65536
  // squared, (1 << 30) * 4 and (1 << 29) * 8 are all 2^32, which wraps to 0.
  return Pick<int32_t>(
      choice, {0, -1, -2, kMinInt32, kMinInt32 + 1, kMaxInt32, kMaxInt32 - 1, 1 << 30, (1 << 30) + 1, 1 << 29, 1 << 28,
               46341, 65536, 1 << 20, random.Integer(-20, 20), random.Integer(0, 70), random.Integer(0, 300)});
}

// Integer fields get only values that fit in int32, as the cast in Field::Store requires.
double Hostile(const Field& field, uint8_t choice, Random& random) {
  return field.is_real ? HostileReal(choice, random) : HostileInteger(choice, random);
}

double Usual(const Field& field, uint8_t choice, Random& random, Sizes sizes) {
  if (!field.is_real) {
    // Repetition sets the weights: 0 and 1 each fill 4 of the 21 places, so small valid settings
    // dominate.
    return Pick<int32_t>(choice, {0,
                                  0,
                                  0,
                                  0,
                                  1,
                                  1,
                                  1,
                                  1,
                                  2,
                                  2,
                                  2,
                                  3,
                                  3,
                                  4,
                                  5,
                                  -1,
                                  sizes.n,
                                  sizes.n - 1,
                                  sizes.m,
                                  random.Integer(0, 12),
                                  random.Integer(0, 70)});
  }
  return Pick<double>(choice,
                      {0, 1, 1, -1, 0.1, 0.25, 0.5, 0.9, 2, 10, 50, 90, 1e-8, random.Uniform(), random.Uniform(0, 0.5),
                       random.Uniform(0, 0.5), random.Uniform(0, 100), random.Uniform(-10, 10)});
}

// Returns three extents whatever the rank; the caller uses the first `rank` of them. The matrix
// order is at most 48: n = 16 stays 16, while n = 64 becomes 9 + 24 = 33.
std::array<int32_t, 3> DrawShape(int32_t rank, Gene gene, Sizes sizes, Random& random) {
  const int32_t n = sizes.n, m = sizes.m;
  // Matrices stay small, as their algorithms are cubic or worse.
  const int32_t order = n > 16 ? 9 + n % 40 : n;
  // Odd hostile genes spoil the shape and even ones the elements, so one gene never does both and
  // a failure is easier to place.
  const bool misshapen = gene[0] >= kFirstHostile && gene[0] % 2;
  if (misshapen) {
    // Each extent is drawn separately, so they may disagree, be empty or be -1.
    const auto extent = [&] { return Pick<int32_t>(random.Bits(), {0, 0, 1, 1, 2, 3, -1, order, order + 1, m}); };
    return {extent(), extent(), extent()};
  }
  if (rank == 1) {
    // The length of a packed triangle, such as 10 for order 4.
    const int32_t packed = order * (order + 1) / 2;
    return {Pick<int32_t>(
        gene[1], {n, n, n, n, n, n, n, n, 0, 0, m, m, n - 1, n - 2, order, packed, 1, 2, 3, 4, 6, 2 * m, 3 * m})};
  }
  if (rank == 3) return {1 + n % 7, m, 1 + gene[1] % 7};
  using Shape = std::array<int32_t, 3>;
  const Shape square{order, order};
  return Pick<Shape>(gene[1], {square,
                               square,
                               square,
                               square,
                               square,
                               square,
                               {order, m},
                               {n, m},
                               {m, order},
                               {m, n},
                               {m, m},
                               {3, 3},
                               {order, 1},
                               {0, 0}});
}

// Element i of n, which in a matrix of `cols` columns lies at (row, col).
double Pattern(uint8_t kind, int32_t i, int32_t n, int32_t cols, Random& random) {
  // cols is not 0 here: this runs only for arrays with elements, and those have at least one
  // column.
  const int32_t row = i / cols, col = i % cols;
  const double t = (i + 1.0) / n, noise = random.Uniform();
  // True at i = 0, 2, 5, 9, where 8i + 9 is 9, 25, 49, 81: the places where the rows of a packed
  // lower triangle end.
  const bool packed_diagonal = std::fmod(std::sqrt(8.0 * i + 9), 1) == 0;
  // Kinds 16 to 19 have no case and give plain noise.
  switch (kind % 20) {
    case 0: return 0;
    case 1: return 1;
    case 2: return i + 1;
    case 3: return 0.45 * t;
    case 4: return 1.05 + noise;
    case 5: return random.Integer(0, 2);
    case 6: return std::sin(0.7 * i) + 0.01 * noise;
    case 7: return std::clamp(3 * std::sin(0.5 * i), -1.0, 1.0);
    // Clamping flattens the peaks at exactly -1 and 1, which gives runs of equal values.
    case 8: return std::exp(-20 * (t - 0.5) * (t - 0.5)) + 0.01 * std::abs(noise);
    case 9: return 2 * std::exp(-3 * t) + (random.Integer(0, 9) == 0);
    // The comparison adds 1 whenever the draw is 0, which puts occasional jumps on the decay.
    case 10: return row == col ? 2 : 1.0 / (row + col + 2);  // Positive definite.
    case 11: return row > col ? 0 : 1.5 + noise;             // Triangular.
    case 12: return row == col || row + 1 == col;            // A Jordan block.
    case 13: return (row + 1.0) * (col + 1.0);               // Of rank one.
    case 14: return row == col;
    case 15: return packed_diagonal ? 4 : 0.1 * noise;
    default: return noise;
  }
}

double IndexPattern(uint8_t kind, int32_t i, int32_t n, size_t place, Random& random) {
  // Neighbouring arrays of this kind are the levels of a balanced factorial design.
  const int32_t level = (i >> place % 3) % 2;
  return Pick<int32_t>(kind, {0, 1, i, i + 1, level, level, i % 2, i % 3, random.Integer(0, n - 1)});
}

void DrawElements(const Leaf& leaf, Gene gene, Random& random) {
  const bool hostile = gene[0] >= kFirstHostile && gene[0] % 2 == 0;
  // Picks one of the four kinds below, or -1 for none: a hostile byte of 250 gives 125 % 4 = 1,
  // every element.
  const int32_t mischief = hostile ? gene[0] / 2 % 4 : -1;
  enum { kOneElement, kEveryElement, kScaled, kShifted };
  // Drawn once before the loop, so that the whole array is scaled or shifted by the same amount.
  const double extreme = HostileReal(gene[3], random);

  const int32_t n = leaf.count(), cols = leaf.rank == 2 ? leaf.dims()[1] : n;
  for (int32_t i = 0; i < n; ++i) {
    for (const Field& field : leaf.fields) {
      double value =
          field.is_real ? Pattern(gene[2], i, n, cols, random) : IndexPattern(gene[2], i, n, leaf.place, random);
      // Clears the later parts of an element, such as an imaginary part, for half of the genes.
      // Both halves of the byte range still reach all 20 patterns.
      if (field.is_real && field.offset > 0 && gene[2] >= 128) value = 0;
      if (mischief == kEveryElement) value = Hostile(field, static_cast<uint8_t>(random.Bits()), random);
      // An infinite factor turns zeros into NaN, so one array can mix both.
      if (mischief == kScaled && field.is_real) value *= extreme;
      if (mischief == kShifted && field.is_real) value += extreme;
      field.Store(value, leaf.element(i));
    }
  }
  // This has to follow the loop, which would otherwise overwrite the spoiled element.
  if (mischief == kOneElement) Damage(leaf, gene);
}

}  // namespace

Sizes DrawSizes(uint8_t first, uint8_t second) {
  // Small sizes dominate. The last entry grows with the byte that selects it: 24 gives 65 and 249
  // gives 290. The second size stays between 1 and 6.
  return {Pick<int32_t>(
              first,
              {1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6, 7, 8, 8, 9, 10, 12, 13, 16, 16, 17 + first / 8, 53, 64, 41 + first}),
          1 + second % 6};
}

void Draw(const Leaf& leaf, Gene gene, Sizes sizes, bool bounded) {
  Random random = RandomOf(gene);
  if (leaf.rank > 0) {
    std::array<int32_t, 3> shape = DrawShape(leaf.rank, gene, sizes, random);
    // The cap must come before Reshape, which allocates from these extents.
    if (bounded) shape[0] = std::min(shape[0], kBoundedLength);
    leaf.Reshape(std::span<const int32_t>(shape).first(leaf.rank));
  }
  // A buffer keeps its length, since only host arrays can be reshaped, but its elements are drawn
  // in the same way.
  if (leaf.rank > 0 || leaf.buffer_length > 1) return DrawElements(leaf, gene, random);

  // Byte 0 is already spent on the choice of hostility, so the first field reads byte 1, the next
  // byte 2, and so on.
  uint8_t choice = 1;
  for (const Field& field : leaf.fields) {
    const double value =
        gene[0] >= kFirstHostile ? Hostile(field, gene[choice], random) : Usual(field, gene[choice], random, sizes);
    // Only large values are cut down: negatives pass, and so does NaN, for which the comparison is
    // false.
    field.Store(bounded && value > kBufferLength ? kBufferLength : value, leaf.address);
    ++choice;
  }
}

void Damage(const Leaf& leaf, Gene gene) {
  // Without elements, `last` would be -1 and there would be nothing to store into.
  if (leaf.count() == 0) return;
  Random random = RandomOf(gene);
  const Field& field = leaf.fields[random.Bits() % leaf.fields.size()];
  const int32_t last = leaf.count() - 1;
  // The two ends are favoured over the middle, as loops tend to treat them specially.
  const int32_t index = Pick<int32_t>(random.Bits(), {0, last, random.Integer(0, last), random.Integer(0, last)});
  field.Store(Hostile(field, gene[3], random), leaf.element(index));
}

}  // namespace quern::fuzz
