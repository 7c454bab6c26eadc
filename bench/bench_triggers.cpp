// Many action records on one item: reading them, binding them, one tap through all of them and
// unbinding them at teardown, and reading an attribute of as many malformed actions with printing
// off. Each grows linearly with the number of records. Goal: 32,000 records in under 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

std::string manyActions(int n, const char* action) {
  std::string t;
  for (int i = 0; i < n; ++i) {
    if (i) t += ';';
    t += action;
  }
  return t;
}

void BM_TriggersManyRecordsOneItem(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pf::resetEngine();
  pf::setPrintEnabled(false);
  nolu::registerModules();
  const std::string actions = manyActions(n, "tap:(stopTransitions,[a])");
  nolu::TriggerSource item;
  item.pId = "a";
  item.pDisplayGroup = pf::newGroup(pf::engine().stage());
  for (auto _ : state) {
    nolu::TriggersManager tm;
    tm.addItem(&item);
    tm.addActions(&item, actions);
    tm.enableTriggers();
    pf::Event tap;
    tap.name = "tap";
    benchmark::DoNotOptimize(item.pDisplayGroup->dispatchEvent(tap));
    tm.destroy();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_TriggersManyRecordsOneItem)->RangeMultiplier(4)->Range(2000, 32000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_TriggersManyMalformedActions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pf::setPrintEnabled(false);
  const std::string actions = manyActions(n, "tap:show");
  nolu::TriggersManager tm;
  nolu::TriggerSource item;
  item.pId = "a";
  for (auto _ : state) benchmark::DoNotOptimize(tm.parseActions(&item, actions));
  state.SetComplexityN(n);
}
BENCHMARK(BM_TriggersManyMalformedActions)->RangeMultiplier(4)->Range(2000, 32000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
