/*
 * Builds emitter items from particle files in a temporary library folder and checks how they load,
 * answer actions and are destroyed. SetUp writes a good file, one with a texture path and one with
 * cut-off JSON; build turns XML into a layer, and action calls a registered callback directly on
 * an item. Particle counts after clock steps show whether an emitter is running, since "sparks"
 * emits ten a second and its particles outlive the tests.
 */
#include "core/booksystem/sceneitems/emitteritem.h"

#include <fstream>

#include <gtest/gtest.h>

#include "core/booksystem/layertestkit.h"
#include "platform/scenemanager.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

class EmitterItemTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    std::filesystem::create_directories(dir.path() / "library/particles");
    particles("sparks", R"({"textureFileName": "spark.png", "emissionRate": 10, "particleLifespan": 100,
                           "speed": 0})");
    // A texture name that already has a folder is used as it stands, while the bare "spark.png"
    // above gets the library folder put before it.
    particles("elsewhere", R"({"textureFileName": "pictures/spark.png"})");
    particles("broken", R"({"textureFileName": )");
  }
  void particles(const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / "library/particles" / (name + ".json")) << text;
  }
  EmitterItem& item(SceneLayer& layer, const std::string& id = "fx") {
    auto* it = dynamic_cast<EmitterItem*>(layer.getItemById(id));
    EXPECT_NE(it, nullptr) << id;
    return *it;
  }
  // Runs the callback as a trigger would, but with no parameters and no event. An unregistered
  // name makes at() throw, which fails the test.
  void action(const std::string& name, EmitterItem& target) {
    TriggersManager tm;
    ActionRecord rec;
    rec.callback = name;
    actionCallbacks().at(name)(tm, &target, rec, nullptr);
  }
  void advance(double ms) { pf::engine().advance(ms); }
  pf::PrintCapture cap;
};

TEST_F(EmitterItemTest, LayerBuildsTheEmitterFromTheLibraryFolder) {
  // The line break and spaces around "sparks" are deliberate: the name must be trimmed before it
  // becomes a file path.
  auto& layer = build(R"(<layer><item type='emitter' id='fx' left='100' top='50'> sparks
    </item><item type='emitter' id='other'>elsewhere</item></layer>)");
  auto& fx = item(layer);
  EXPECT_EQ(fx.pType, "emitter");
  ASSERT_TRUE(fx.pEmitter);
  EXPECT_EQ(fx.pEmitter->params().texture, "library/particles/spark.png");
  EXPECT_EQ(fx.pEmitter->parent(), fx.pDisplayGroup.get());
  EXPECT_TRUE(fx.pDisplayGroup->anchorChildren);
  EXPECT_FALSE(fx.marker);  // not the editor's scene
  EXPECT_EQ(item(layer, "other").pEmitter->params().texture, "pictures/spark.png");
  advance(1000);
  EXPECT_EQ(fx.pEmitter->particleCount(), 10u);  // emits from the start
}

// At ten a second, 500 ms give 5 particles. The paused second adds none, the next 500 ms bring the
// total to 10, and the second after the stop again adds none.
TEST_F(EmitterItemTest, ActionsPauseStopAndStartIt) {
  auto& layer = build("<layer><item type='emitter' id='fx'>sparks</item></layer>");
  auto& fx = item(layer);
  advance(500);
  action("pauseEmitter", fx);
  advance(1000);
  EXPECT_EQ(fx.pEmitter->emittedCount(), 5u);
  action("startEmitter", fx);
  advance(500);
  EXPECT_EQ(fx.pEmitter->emittedCount(), 10u);  // resumed
  action("stopEmitter", fx);
  advance(1000);
  EXPECT_EQ(fx.pEmitter->emittedCount(), 10u);
  EXPECT_EQ(fx.pEmitter->particleCount(), 10u);  // the living carry on
}

TEST_F(EmitterItemTest, MissingOrBrokenFileGivesAnEmptyItemThatIgnoresActions) {
  // In turn: a file that does not exist, JSON that does not parse, an item without a name, and a
  // path that climbs out of the library folder.
  auto& layer = build(R"(<layer><item type='emitter' id='a'>nothere</item><item type='emitter' id='b'>broken</item>
    <item type='emitter' id='c'/><item type='emitter' id='d'>../../secret</item></layer>)");
  for (const char* id : {"a", "b", "c", "d"}) {
    auto& it = item(layer, id);
    EXPECT_FALSE(it.pEmitter) << id;
    ASSERT_TRUE(it.pDisplayGroup) << id;
    EXPECT_EQ(it.pDisplayGroup->numChildren(), 0u) << id;
    // Each action gets an item whose pEmitter is null and must do nothing.
    for (const char* a : {"startEmitter", "pauseEmitter", "stopEmitter"}) action(a, it);
  }
  advance(100);
}

TEST_F(EmitterItemTest, EditorSceneShowsTheMarkerBelowTheEmitter) {
  struct Editor : pf::Scene {};
  pf::engine().scenes().registerScene("core.booksystem.scenes.editorscene", [] { return std::make_unique<Editor>(); });
  // The editor's scene has to be current before the layer is built, because the item decides on
  // its marker while building.
  pf::engine().scenes().gotoScene("core.booksystem.scenes.editorscene");
  auto& layer = build("<layer><item type='emitter' id='fx'>sparks</item><item type='emitter' id='x'>nothere</item></layer>");
  auto& fx = item(layer);
  ASSERT_TRUE(fx.marker);
  // Child 0 is drawn first, so the marker lies behind the particles.
  EXPECT_EQ(fx.pDisplayGroup->childAt(0), fx.marker);
  EXPECT_EQ(fx.pDisplayGroup->childAt(1), fx.pEmitter);
  EXPECT_DOUBLE_EQ(fx.marker->width(), 30);
  EXPECT_EQ(fx.marker->fill, (pf::Color{0.5f, 0.8f, 0.5f, 1}));
  EXPECT_EQ(item(layer, "x").pDisplayGroup->numChildren(), 1u);  // the marker alone
}

TEST_F(EmitterItemTest, DestroyTakesTheEmitterAndAFinishedRunIsHarmless) {
  // Emission lasts 0.2 s and a particle lives 0.2 s, so the run is over after about 400 ms, well
  // inside the 1000 ms below.
  particles("burst", R"({"textureFileName": "spark.png", "emissionRate": 10, "duration": 0.2,
                        "particleLifespan": 0.2})");
  auto& layer = build("<layer><item type='emitter' id='fx'>burst</item><item type='emitter' id='y'>sparks</item></layer>");
  auto& fx = item(layer);
  advance(1000);
  // The item still holds its pointer to the emitter that has removed itself, so the start action
  // that follows meets a destroyed object, not a null one.
  EXPECT_TRUE(fx.pEmitter->isDestroyed());  // removed itself after its burst
  action("startEmitter", fx);
  auto& y = item(layer, "y");
  // A handle of its own lets the test ask about the emitter after the item has let go of it.
  auto emitter = y.pEmitter;
  y.destroy();
  EXPECT_TRUE(emitter->isDestroyed());
  EXPECT_FALSE(y.pEmitter);
  EXPECT_FALSE(y.pDisplayGroup);
  y.destroy();
  advance(100);
}

}  // namespace
