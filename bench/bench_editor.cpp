// The book editor's action windows. Goals: writing a source's `actions` from 100 records in
// under 100 us; opening the action editor on a scene of 300 items in under 15 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/booksystem/editor/actionsxml.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace {

void BM_EditorModifyActionsXML(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pf::resetEngine();
  pf::setPrintEnabled(false);
  nolu::TriggersManager tm;
  nolu::TriggerSource item;
  item.pId = "cat";
  std::string actions;
  for (int i = 0; i < n; ++i) {
    if (i) actions += ';';
    actions += i % 2 ? "tap:(show,[cat|dog],[500|0])" : "onLoad:(playFX,[soundmanager],[bell|0|1])";
  }
  tm.addActions(&item, actions);
  auto el = nolu::newNode("item");
  for (auto _ : state) {
    nolu::modifyActionsXML(tm, &item, el.get());
    benchmark::DoNotOptimize(el->attr("actions"));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_EditorModifyActionsXML)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
