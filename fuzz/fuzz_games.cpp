// libFuzzer target for every game module: the first byte picks a registered module, the rest is
// the inside of its game item's element (its attributes, then its children: puzzles, levels,
// pieces), in a one-scene book opened headless, started, tapped, swiped and run for a while; it
// must end as diagnostics without undefined behaviour, leaks or hangs.
#include "bookharness.h"

#include <algorithm>
#include <vector>

#include "core/booksystem/gameitem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  bookfuzz::startFresh();
  std::vector<std::string> modules = nolu::gameModules().names();
  if (modules.empty()) return 0;
  std::sort(modules.begin(), modules.end());
  std::string module = modules[data[0] % modules.size()];
  const std::string prefix = nolu::kGameModulePrefix;
  if (module.rfind(prefix, 0) == 0) module = module.substr(prefix.size());
  const std::string inside(reinterpret_cast<const char*>(data + 1), size - 1);
  std::ofstream(bookfuzz::folders().book() / "scenes.xml", std::ios::binary | std::ios::trunc)
      << "<book id=\"fuzzbook\"><scenes><scene id=\"s\" type=\"bookscene\"><layers><layer id=\"l\" deep=\"0\">"
      << "<item id=\"game\" type=\"game\" gamemodule=\"" << module
      << "\" actions=\"onLoad:(startGame);gameCompleted:(notifyProgManager)\" " << inside
      << "</item></layer></layers></scene></scenes></book>";
  auto& eng = pf::engine();
  nolu::gBookManager->loadFromFile("scenes.xml", std::string(bookfuzz::kBook) + "/", pf::BaseDir::Resource);
  nolu::gBookManager->gotoScene("s");
  eng.advance(800);
  for (double y : {300.0, 480.0, 660.0}) eng.tap(667, y);  // a level, if one is asked
  eng.advance(1500);
  eng.tap(400, 400);
  bookfuzz::swipe(1000, 300);
  eng.injectAccelerometer(0.3, -0.4, -0.8);
  eng.advance(3000);
  return 0;
}
