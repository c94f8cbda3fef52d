// The routines that the module is linked with, normally the stand-in, against the AMOS in the shared library that the
// environment variable QUERN_AMOS_PEER names. Without it these rows are not measured.

#include <dlfcn.h>

#include <cstdlib>

#include "bench/support/compare.h"
#include "frame/floating.h"
#include "platform/amos/amos.h"

namespace quern::test {
namespace {

constexpr int32_t kOne = 1, kScaled = 2;

struct Point {
  double order;
  Complex z, value = 0.0, work = 0.0;
  int32_t underflows = 0, flag = 0;
};

void Call(decltype(zbesj_) routine, Point& p) {
  routine(&p.z.re, &p.z.im, &p.order, &kScaled, &kOne, &p.value.re, &p.value.im, &p.underflows, &p.flag);
}

void Call(decltype(zbesy_) routine, Point& p) {
  routine(&p.z.re, &p.z.im, &p.order, &kScaled, &kOne, &p.value.re, &p.value.im, &p.underflows, &p.work.re, &p.work.im,
          &p.flag);
}

void Call(decltype(zbesh_) routine, Point& p) {
  routine(&p.z.re, &p.z.im, &p.order, &kScaled, &kOne, &kOne, &p.value.re, &p.value.im, &p.underflows, &p.flag);
}

void Call(decltype(zairy_) routine, Point& p) {
  routine(&p.z.re, &p.z.im, &kOne, &kScaled, &p.value.re, &p.value.im, &p.underflows, &p.flag);
}

void Call(decltype(zbiry_) routine, Point& p) {
  routine(&p.z.re, &p.z.im, &kOne, &kScaled, &p.value.re, &p.value.im, &p.flag);
}

// Times 1000 values, with the order and |z| up to the argument of the benchmark.
template <class Routine>
void Amos(benchmark::State& state, Routine* ours, const char* name) {
  const char* path = std::getenv("QUERN_AMOS_PEER");
  void* library = path ? dlopen(path, RTLD_LAZY) : nullptr;
  auto* peer = reinterpret_cast<Routine*>(library ? dlsym(library, name) : nullptr);
  if (!peer) return state.SkipWithError("no peer");

  const Vector<> u = Random().Values(3000);
  const double top = state.range(0);
  std::vector<Point> points;
  for (int32_t i = 0; i < u.size(); i += 3)
    points.push_back({top * std::abs(u[i]), Polar(top * u[i + 1], kPi * u[i + 2])});
  const auto sweep = [&](Routine* routine) {
    for (Point& point : points) Call(routine, point);
  };
  Compare(
      state, name, [&] { sweep(ours); }, [&] { sweep(peer); });
}

void Sizes(benchmark::internal::Benchmark* rows) { rows->Arg(3)->Arg(30)->Arg(300); }

BENCHMARK_CAPTURE(Amos, J, zbesj_, "zbesj_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, Y, zbesy_, "zbesy_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, I, zbesi_, "zbesi_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, K, zbesk_, "zbesk_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, H, zbesh_, "zbesh_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, Ai, zairy_, "zairy_")->Apply(Sizes);
BENCHMARK_CAPTURE(Amos, Bi, zbiry_, "zbiry_")->Apply(Sizes);

}  // namespace
}  // namespace quern::test
