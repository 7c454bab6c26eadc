#pragma once
// The shell fixture with the parental gate's and the parents' area's layouts (and the credits')
// copied from the source tree, a small picture for every file they name, and taps on the
// gate's keys.
#include <filesystem>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/random.h"
#include "scenes/lib/parentalgate.h"
#include "support/layoutcopy.h"
#include "support/screenfixture.h"

namespace nolu::testing {

class GateFixture : public ShellScreenFixture {
 protected:
  void SetUp() override {
    ShellScreenFixture::SetUp();
    for (const char* layout : {"parentalgate/parentalgate.xml", "parentsarea/parentsarea.xml", "credits/credits.xml"})
      copyLayout(layout);
    picture(env.dir("resource") / "parentsarea" / "educationalguide.jpg");
  }
  void TearDown() override {
    pf::setRandom(nullptr);
    ShellScreenFixture::TearDown();
  }
  void copyLayout(const std::string& layout) { testing::copyLayout(layout, env.dir("resource"), picture); }
  // The next digits the gate draws.
  static void nextDigits(std::vector<double> digits) { pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::move(digits))); }
  // A tap on the middle of one of the gate's items (a key "button" + digit, "closebutton").
  static void tapGate(ParentalGate& gate, const std::string& id) {
    auto* item = gate.pSceneLayer->getItemById(id);
    ASSERT_TRUE(item && item->pDisplayGroup) << id;
    const pf::Bounds b = item->pDisplayGroup->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  static void tapDigits(ParentalGate& gate, std::initializer_list<int> digits) {
    for (int d : digits) tapGate(gate, "button" + std::to_string(d));
  }
  static std::string slots(const ParentalGate& gate) {
    std::string s;
    for (auto* slot : gate.pNumbers) s += "[" + (slot ? slot->pTextAsString : std::string("?")) + "]";
    return s;
  }
};

}  // namespace nolu::testing
