// Everything the books and layouts of resource/ name is registered at the composition root:
// each item `type`, each game item's `gamemodule` and each scene `type`, and every screen the
// back key knows. What is named but not built yet is listed here, and leaves the list when it
// lands.
#include "main/registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "scenes/shellrules.h"
#include "util/xmlparser.h"

namespace nolu {
namespace {

namespace fs = std::filesystem;

// Named by the books or the app but not built yet (game modules by `gamemodule`, screens by
// their scene name). The issue that builds one takes it off this list.
const std::set<std::string> kNotYetBuilt = {};

// Item types the scene layer builds itself rather than through the item kinds.
const std::set<std::string> kLayerBuilt = {"group", "game"};

// A name and the first place that names it ("resource/nolu002/scenes.xml: item").
using Named = std::map<std::string, std::string>;

struct Names {
  Named itemTypes, gameModules, screens;
};

void collect(const XmlNode& el, const std::string& file, Names& out) {
  const std::string_view* type = el.attr("type");
  if (el.name() == "item" && type) {
    out.itemTypes.emplace(std::string(*type), file);
    if (*type == "game")
      if (const std::string_view* module = el.attr("gamemodule")) out.gameModules.emplace(std::string(*module), file);
  }
  if (el.name() == "scene" && type) out.screens.emplace(sceneModuleForType(std::string(*type)), file + ": scene type");
  for (const auto& child : el.children()) collect(*child, file, out);
}

// The books (scenes.xml, a `book` element) and the layouts (a `layer`, or a `scene` holding
// one) of the source resource folder.
Names namedByResources(std::vector<std::string>& read) {
  Names names;
  const fs::path root = fs::path(NOLU_SOURCE_DIR);
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root / "resource", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".xml") continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    auto doc = XmlParser().ParseXmlText(text.str());
    if (!doc || doc->numChildren() != 1) continue;
    const auto top = doc->children()[0];
    if (top->name() != "book" && top->name() != "layer" && top->name() != "scene") continue;
    const std::string file = fs::relative(it->path(), root).string();
    read.push_back(file);
    collect(*top, file, names);
  }
  return names;
}

TEST(Registry, EveryNameTheResourcesAndTheBackKeyUseIsRegisteredOrListedAsNotYetBuilt) {
  pf::resetEngine();
  registerScenes(pf::engine().scenes());
  std::vector<std::string> read;
  Names names = namedByResources(read);
  ASSERT_GE(read.size(), 20u) << "the books and layouts of resource/ were not found";
  ASSERT_FALSE(names.gameModules.empty());
  for (const auto& row : shell::backKeyTable()) names.screens.emplace(row.screen, "the back-key table");

  const auto& sm = pf::engine().scenes();
  std::set<std::string> named;
  for (const auto& [type, where] : names.itemTypes) {
    EXPECT_TRUE(itemKinds().count(type) || kLayerBuilt.count(type)) << where << ": item type " << type;
  }
  for (const auto& [module, where] : names.gameModules) {
    named.insert(module);
    if (kNotYetBuilt.count(module)) continue;
    EXPECT_TRUE(gameModules().has(kGameModulePrefix + module)) << where << ": gamemodule " << module;
  }
  for (const auto& [screen, where] : names.screens) {
    named.insert(screen);
    if (kNotYetBuilt.count(screen)) continue;
    EXPECT_TRUE(sm.hasScene(screen)) << where << ": screen " << screen;
  }

  // The list only shrinks: a name on it is named somewhere and is not registered yet.
  for (const auto& name : kNotYetBuilt) {
    EXPECT_TRUE(named.count(name)) << name << " is named nowhere: take it off the not-yet-built list";
    EXPECT_FALSE(gameModules().has(kGameModulePrefix + name) || sm.hasScene(name))
        << name << " is registered now: take it off the not-yet-built list";
  }
}

}  // namespace
}  // namespace nolu
