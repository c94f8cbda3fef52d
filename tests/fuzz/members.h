// Visits the members of any plain record, by counting its initialisers and taking it apart with a structured binding.

#pragma once

#include <cstddef>

namespace quern::fuzz {

// Converts to whatever type a member has. The operator has no body, so it can serve just in
// unevaluated code such as the requires below.
struct AnyValue {
  template <class T>
  operator T() const;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Adds one initialiser at a time until the braces no longer compile. A record of two members takes
// one and two values but not three, which gives 2. A nested record counts as one member, since
// AnyValue converts to it whole.
template <class Record, class... Values>
constexpr size_t MemberCount() {
  if constexpr (requires { Record{Values{}..., AnyValue{}}; }) {
    return MemberCount<Record, Values..., AnyValue>();
  } else {
    return sizeof...(Values);
  }
}
#pragma GCC diagnostic pop

template <class Record, class Visitor>
void ForEachMember(Record& record, Visitor visit) {
  constexpr size_t kCount = MemberCount<Record>();
  // Without this, a record of more than 20 members would match no line below and be skipped
  // without a word.
  static_assert(kCount >= 1 && kCount <= 20);
  // The members come by reference and in order of declaration, so a visitor can write them or take
  // their addresses.
  const auto visit_all = [&visit](auto&... members) { (visit(members), ...); };
#define QUERN_VISIT(count, ...)      \
  if constexpr (kCount == (count)) { \
    auto& [__VA_ARGS__] = record;    \
    visit_all(__VA_ARGS__);          \
  }
  QUERN_VISIT(1, a)
  QUERN_VISIT(2, a, b)
  QUERN_VISIT(3, a, b, c)
  QUERN_VISIT(4, a, b, c, d)
  QUERN_VISIT(5, a, b, c, d, e)
  QUERN_VISIT(6, a, b, c, d, e, f)
  QUERN_VISIT(7, a, b, c, d, e, f, g)
  QUERN_VISIT(8, a, b, c, d, e, f, g, h)
  QUERN_VISIT(9, a, b, c, d, e, f, g, h, i)
  QUERN_VISIT(10, a, b, c, d, e, f, g, h, i, j)
  QUERN_VISIT(11, a, b, c, d, e, f, g, h, i, j, k)
  QUERN_VISIT(12, a, b, c, d, e, f, g, h, i, j, k, l)
  QUERN_VISIT(13, a, b, c, d, e, f, g, h, i, j, k, l, m)
  QUERN_VISIT(14, a, b, c, d, e, f, g, h, i, j, k, l, m, n)
  QUERN_VISIT(15, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o)
  QUERN_VISIT(16, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p)
  QUERN_VISIT(17, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q)
  QUERN_VISIT(18, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r)
  QUERN_VISIT(19, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s)
  QUERN_VISIT(20, a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t)
#undef QUERN_VISIT
}

}  // namespace quern::fuzz
