/*
 * Builds scene layers from short XML texts and checks what comes out: where items land on screens
 * of different proportions, which attributes they take, in which order they are built, loaded,
 * registered and destroyed, and how a layer shifts with parallax. Fake item kinds and a fake game
 * are put into the registries so that the layer's own work can be seen apart from real items.
 * Those registries are shared by the whole program, so tests that replace or add an item kind undo
 * it before they end.
 */
#include "core/booksystem/scenelayer.h"

#include <gtest/gtest.h>

#include "core/booksystem/gameitem.h"
#include "core/booksystem/layertestkit.h"
#include "core/booksystem/stage.h"
#include "platform/log.h"

using namespace nolu;
using layertest::LayerFixture;

namespace {

// ---------------------------------------------------------------- device-edge placement

struct EdgeCase {
  // Becomes the suffix of the test's name, so it may hold just letters, digits and underscores and
  // must be unique.
  const char* name;
  int pixelWidth, pixelHeight;
  // The bar is what the content width has beyond the 1332 units of the stage, halved: (1500 -
  // 1332) / 2 = 84. A narrower screen, such as 1280, has a bar of 0 and not a negative one.
  double contentWidth, contentHeight, bar;
};

class DeviceEdgeTest : public LayerFixture, public ::testing::WithParamInterface<EdgeCase> {};

// Every expected position is worked out from the content size and the bar, so one body serves all
// screens.
TEST_P(DeviceEdgeTest, PlacesFromTheVisibleEdges) {
  const auto& c = GetParam();
  reset(c.pixelWidth, c.pixelHeight);
  // The positions below are calculated from these three values, hence the stop here if the screen
  // itself is not as assumed.
  ASSERT_DOUBLE_EQ(stage::visibleWidth(), c.contentWidth);
  ASSERT_DOUBLE_EQ(stage::visibleHeight(), c.contentHeight);
  ASSERT_DOUBLE_EQ(stage::sideBarWidth(), c.bar);
  // The first item also has left and top, which must give way to the device-edge attributes. The
  // third names all four edges to show which of two opposite ones decides.
  auto& layer = build(
      "<layer>"
      "<item type='group' id='tl' fromdevicetop='10' fromdeviceleft='10' left='5' top='5'/>"
      "<item type='group' id='br' fromdevicebottom='20' fromdeviceright='30'/>"
      "<item type='group' id='both' fromdevicetop='10' fromdevicebottom='20' fromdeviceleft='10' fromdeviceright='30'/>"
      "<item type='group' id='plain' left='100' top='200'/>"
      "</layer>");
  // The group's origin in content units, with the offset of the layer itself already included.
  auto screen = [&](const char* id) { return layer.getItemById(id)->pDisplayGroup->localToContent(0, 0); };
  // The distance counts from the inner side of the bar: 1 + 10 = 11 on the 16:9 screen, 84 + 10 =
  // 94 on the 2:1 one.
  EXPECT_NEAR(screen("tl").x, c.bar + 10, 1e-9);
  EXPECT_NEAR(screen("tl").y, 10, 1e-9);
  EXPECT_NEAR(screen("br").x, c.contentWidth - c.bar - 30, 1e-9);
  // There is no bar at top or bottom, so 20 from the bottom of a 750 high screen is 730.
  EXPECT_NEAR(screen("br").y, c.contentHeight - 20, 1e-9);
  EXPECT_NEAR(screen("both").x, screen("br").x, 1e-9);  // right wins
  EXPECT_NEAR(screen("both").y, screen("br").y, 1e-9);  // bottom wins
  // Without device-edge attributes the stage is centred on the visible area.
  EXPECT_NEAR(screen("plain").x, 100 + (c.contentWidth - 1332) / 2, 1e-9);
  // The stage is 960 high. On a screen of 750 it hangs over by 105 at the top, so top 200 appears
  // at 95.
  EXPECT_NEAR(screen("plain").y, 200 + (c.contentHeight - 960) / 2, 1e-9);
}

// The three screens cover a stage that is cut at the sides, one that nearly fits in width, and one
// with wide bars.
INSTANTIATE_TEST_SUITE_P(Screens, DeviceEdgeTest,
                         ::testing::Values(EdgeCase{"four_three", 1024, 768, 1280, 960, 0},
                                           EdgeCase{"sixteen_nine", 1334, 750, 1334, 750, 1},
                                           EdgeCase{"two_one", 2000, 1000, 1500, 750, 84}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same rule once more with the numbers written out, independent of the formula used above: bar
// 84 plus 10.
TEST_F(LayerFixture, TwoToOneExampleFromTheLeftBar) {
  reset(2000, 1000);
  auto& layer = build("<layer><item type='group' id='g' fromdeviceleft='10' fromdevicetop='10'/></layer>");
  auto p = layer.getItemById("g")->pDisplayGroup->localToContent(0, 0);
  EXPECT_NEAR(p.x, 94, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
}

// ---------------------------------------------------------------- common attributes

struct VisibleCase {
  // "-" stands for an item without the attribute. It differs from the empty string, which writes
  // visible='' into the XML.
  const char* attr;
  bool shown;
};

class VisibleTest : public LayerFixture, public ::testing::WithParamInterface<VisibleCase> {};

// The value is compared as a number, so "1.0" shows the item just as "1" does, while "true" and an
// empty value hide it. Leaving the attribute out shows the item.
TEST_P(VisibleTest, ShownOnlyForTheNumberOne) {
  const std::string a = GetParam().attr;
  auto& layer = build("<layer><item type='group' id='g'" + (a == "-" ? std::string() : " visible='" + a + "'") +
                      "/></layer>");
  EXPECT_EQ(layer.getItemById("g")->pDisplayGroup->isVisible, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, VisibleTest,
                         ::testing::Values(VisibleCase{"-", true}, VisibleCase{"1", true}, VisibleCase{"1.0", true},
                                           VisibleCase{"true", false}, VisibleCase{"0", false},
                                           VisibleCase{"", false}, VisibleCase{"2", false}));

// One item has every attribute set, the other has a value in each that is no number. The second
// must end up with the defaults, as if nothing had been given.
TEST_F(LayerFixture, CommonAttributesAndTheirDefaults) {
  auto& layer = build(
      "<layer id='L' deep='0.5'>"
      "<item type='group' id='set' left='10' top='20' rotation='30' xscale='2' yscale='3' anchorx='0' "
      "anchory='1' alpha='0.4'/>"
      "<item type='group' id='bad' left='x' top='' rotation='r' xscale='s' yscale='-' anchorx='a' anchory='b'/>"
      "</layer>");
  EXPECT_EQ(layer.pId, "L");
  ASSERT_TRUE(layer.pDeep);
  // The layer keeps deep as the text it was given; it is not yet a number here.
  EXPECT_EQ(*layer.pDeep, "0.5");
  auto* set = layer.getItemById("set");
  auto& g = *set->pDisplayGroup;
  EXPECT_DOUBLE_EQ(g.x, 10);
  EXPECT_DOUBLE_EQ(g.y, 20);
  EXPECT_DOUBLE_EQ(g.rotation, 30);
  EXPECT_DOUBLE_EQ(g.xScale, 2);
  EXPECT_DOUBLE_EQ(g.yScale, 3);
  EXPECT_DOUBLE_EQ(g.anchorX, 0);
  EXPECT_DOUBLE_EQ(g.anchorY, 1);
  EXPECT_DOUBLE_EQ(g.alpha, 0.4);
  // A copy of the placement as built, kept next to the live group so that the starting state can
  // be looked up after the group has moved.
  const auto& it = set->pInitialTransformation;
  EXPECT_DOUBLE_EQ(it.x, 10);
  EXPECT_DOUBLE_EQ(it.rotation, 30);
  EXPECT_DOUBLE_EQ(it.yScale, 3);
  EXPECT_DOUBLE_EQ(it.alpha, 0.4);
  auto& b = *layer.getItemById("bad")->pDisplayGroup;
  // Without a readable left and top the item goes half a screen of 1334 x 750 to the left and up,
  // that is to (-667, -375) in the layer.
  EXPECT_DOUBLE_EQ(b.x, -1334 / 2.0);
  EXPECT_DOUBLE_EQ(b.y, -750 / 2.0);
  EXPECT_DOUBLE_EQ(b.rotation, 0);
  EXPECT_DOUBLE_EQ(b.xScale, 1);
  EXPECT_DOUBLE_EQ(b.yScale, 1);
  EXPECT_DOUBLE_EQ(b.anchorX, 0.5);
  EXPECT_DOUBLE_EQ(b.anchorY, 0.5);
  // The layer's own offset centres the 1332 x 960 stage on the screen: (1334 - 1332) / 2 = 1 and
  // (750 - 960) / 2 = -105.
  EXPECT_DOUBLE_EQ(layer.pRealXPosition, 1);
  EXPECT_DOUBLE_EQ(layer.pRealYPosition, -105);
}

// The layer gives items of this kind a fixed place of its own. A fake that does nothing but create
// its group shows that the place comes from the layer.
TEST_F(LayerFixture, FoldableTextIgnoresPlacementAttributes) {
  struct Fake : SceneItem {
    pf::GroupPtr build(const std::string& id, const XmlNodePtr&, const std::string&, pf::BaseDir, SceneItem*) override {
      pId = id;
      return pDisplayGroup = pf::newGroup();
    }
  };
  // Kept so that the real factory can be put back at the end; the registry lives on after this
  // test.
  const ItemFactory saved = itemKinds()["foldabletext"];
  registerItemKind<Fake>("foldabletext");
  auto& layer = build("<layer><item type='foldabletext' id='f' left='5' top='6' fromdevicetop='3' fromdeviceright='2'/></layer>");
  auto& g = *layer.getItemById("f")->pDisplayGroup;
  // 161 - 1 = 160 on this screen. Neither left and top nor the two device-edge values have any
  // part in it.
  EXPECT_DOUBLE_EQ(g.x, 161 + (1332 - 1334) / 2.0);
  EXPECT_DOUBLE_EQ(g.y, 214);
  layers.clear();
  itemKinds()["foldabletext"] = saved;
}

// ---------------------------------------------------------------- kinds, groups, lookups

// Logs its build and destroy into a shared journal.
struct Journal {
  std::vector<std::string> lines;
};
// Items are created by the registry without arguments, so the journal can reach them just through
// a global. It is null outside KindsTest.
Journal* gJournal = nullptr;

// Stands in for a real item and keeps the same promises: it fills in its own id, XML, parent and
// group, and can be destroyed repeatedly.
struct Logged : SceneItem {
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                     SceneItem* parent) override {
    pId = id;
    pItemXML = xml;
    pParentItem = parent;
    pType = "logged";
    pDisplayGroup = pf::newGroup();
    // Gives the otherwise empty group an extent of 10 x 10.
    pf::newRect(pDisplayGroup.get(), 0, 0, 10, 10);
    return pDisplayGroup;
  }
  void destroy() override {
    // The group doubles as the mark that the item is still alive. Once it is reset, a further
    // call, such as the one from the destructor, writes no second line.
    if (gJournal && pDisplayGroup) gJournal->lines.push_back("destroy " + pId.value_or("?"));
    if (pDisplayGroup) pDisplayGroup->removeSelf();
    pDisplayGroup.reset();
  }
  ~Logged() override { destroy(); }
};

class KindsTest : public LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    gJournal = &journal;
    registerItemKind<Logged>("logged");
  }
  // The layers go first, because destroying their items still writes to the journal. The kind and
  // the pointer are withdrawn after that.
  void TearDown() override {
    layers.clear();
    itemKinds().erase("logged");
    gJournal = nullptr;
  }
  Journal journal;
};

// Two levels of groups, an item of an unregistered kind inside one of them and an item with no
// type at the top.
const char* kNested =
    "<layer>"
    "<item type='logged' id='a'/>"
    "<item type='group' id='g' width='200' height='100'>"
    "  <item type='logged' id='g1' left='0' top='0'/>"
    "  <item type='nonsense' id='skipped'/>"
    "  <item type='group' id='inner' left='0' top='0'><item type='logged' id='i1' left='0' top='0'/></item>"
    "  <item type='logged' id='g2' left='0' top='0'/>"
    "</item>"
    "<item id='notype'/>"
    "<item type='logged' id='b'/>"
    "</layer>";

// The layer keeps one flat list of all items, nested ones included, and groups keep a second list
// of their direct children.
TEST_F(KindsTest, ItemsInDocumentOrderGroupsBeforeChildrenUnknownKindsSkipped) {
  pf::PrintCapture cap;
  auto& layer = build(kNested);
  std::vector<std::string> ids;
  for (auto& it : layer.pItems) ids.push_back(*it->pId);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "g", "g1", "inner", "i1", "g2", "b"}));
  // Items of unknown or absent type are passed over without a printed line.
  EXPECT_TRUE(cap.lines().empty());
  auto* g = static_cast<GroupItem*>(layer.getItemById("g"));
  EXPECT_EQ(g->pType, "group");
  // g1, inner and g2. The skipped item leaves no gap, and i1 counts as a child of inner alone.
  ASSERT_EQ(g->pChildren.size(), 3u);
  EXPECT_EQ(g->pChildren[1], layer.getItemById("inner"));
  EXPECT_EQ(layer.getItemById("g1")->pParentItem, g);
  EXPECT_EQ(layer.getItemById("a")->pParentItem, nullptr);
  EXPECT_TRUE(g->pDisplayGroup->anchorChildren);
  // The backing rectangle (200 x 100) gives the group its size.
  EXPECT_DOUBLE_EQ(g->pDisplayGroup->width(), 200);
  EXPECT_DOUBLE_EQ(g->pDisplayGroup->height(), 100);
  EXPECT_EQ(layer.getItemById("skipped"), nullptr);
  // 99 is no index in this layer, so the value checked below must have been written by the lookup.
  std::size_t pos = 99;
  EXPECT_EQ(layer.getItemById("i1", &pos), layer.pItems[4].get());
  EXPECT_EQ(pos, 4u);
  // Nested items hang in the display group of their own group item, so the layer's group sees just
  // the top level.
  EXPECT_EQ(layer.pDisplayGroup->numChildren(), 3u);  // a, g, b
}

// Running the flat list backwards destroys children before the group that holds them. The two
// groups write no line, as they are not of the logging kind.
TEST_F(KindsTest, DestroyRunsFromLastToFirst) {
  auto& layer = build(kNested);
  // A reference of its own keeps the group object around, so it can still be asked after the layer
  // has let go of it.
  auto group = layer.pDisplayGroup;
  layer.destroy();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"destroy b", "destroy g2", "destroy i1", "destroy g1", "destroy a"}));
  EXPECT_TRUE(layer.pItems.empty());
  EXPECT_TRUE(group->isDestroyed());
  layer.destroy();  // twice is harmless
}

TEST_F(KindsTest, OnLoadReachesTheLayerThenItemsInBuildOrder) {
  auto& layer = build(kNested);
  std::vector<std::string> order;
  layer.pDisplayGroup->addEventListener("onLoad", [&](pf::Event&) {
    order.push_back("layer");
    return false;
  });
  for (auto& it : layer.pItems) {
    // Captured by value below, as the loop variable is gone by the time the listener runs.
    const std::string id = *it->pId;
    it->pDisplayGroup->addEventListener("onLoad", [&order, id](pf::Event& e) {
      EXPECT_EQ(e.name, "onLoad");
      order.push_back(id);
      return false;
    });
  }
  layer.dispatchOnLoadEvent();
  // The same order as pItems, with the layer itself in front.
  EXPECT_EQ(order, (std::vector<std::string>{"layer", "a", "g", "g1", "inner", "i1", "g2", "b"}));
}

// The manager's order differs from the layer's: pItems has the group first, the manager its child
// first. The back button is left out of the manager with its actions.
TEST_F(KindsTest, RegistersWithTheTriggersManagerChildrenBeforeTheirGroup) {
  TriggersManager tm;
  auto& layer = build(
      "<layer>"
      "<item type='group' id='g' actions='tap:(show)'><item type='logged' id='c' actions='onLoad:(hide)'/></item>"
      "<item type='logged' id='backbutton' actions='tap:(hide,[c])'/>"
      "<item type='logged' id='c'/>"
      "</layer>",
      &tm);
  // The nested c, the group g and the second c. Items with equal ids are both registered; it is
  // the lookup that settles on one.
  ASSERT_EQ(tm.pItems.size(), 3u);
  EXPECT_EQ(*tm.pItems[0]->pId, "c");
  EXPECT_EQ(*tm.pItems[1]->pId, "g");
  EXPECT_EQ(tm.getItemById("backbutton"), nullptr);
  EXPECT_EQ(tm.pActions.size(), 2u);
  for (auto& r : tm.pActions) EXPECT_NE(r->source->idOr(""), "backbutton");
  // Duplicate ids: both lookups find the first built.
  EXPECT_EQ(tm.getItemById("c"), layer.getItemById("c"));
  // Index 0 is the group, so index 1 is its child: the first built of the two items called c.
  EXPECT_EQ(layer.getItemById("c"), layer.pItems[1].get());
  // Tapping the back button runs no action.
  tm.enableTriggers();
  auto* bb = layer.getItemById("backbutton");
  pf::Event tap;
  tap.name = "tap";
  // False means that nobody handled the tap, although triggers are enabled and the XML gives the
  // button an action.
  EXPECT_FALSE(bb->pDisplayGroup->dispatchEvent(tap));
  // A destroyed layer leaves no pointers behind in the manager.
  layer.destroy();
  EXPECT_TRUE(tm.pItems.empty());
  EXPECT_TRUE(tm.pActions.empty());
}

// A later transition of the same id replaces the earlier one as a whole. Nothing is merged, so the
// values that the last one omits are absent afterwards.
TEST_F(KindsTest, TransitionsAreKeptByIdLaterOnesReplace) {
  auto& layer = build(
      "<layer><item type='logged' id='t'><transitions>"
      "<transition id='a' x='1' y='2' time='300' delay='5' transition='easeOutBounce'/>"
      "<transition id='b' alpha='0.5' xscale='2' yscale='3' rotation='45'/>"
      "<transition id='a' x='9'/>"
      "</transitions></item><item type='logged' id='none'><transitions/></item></layer>");
  auto* t = layer.getItemById("t");
  ASSERT_TRUE(t->pTransitions);
  ASSERT_EQ(t->pTransitions->size(), 2u);
  const auto& a = t->pTransitions->at("a");
  EXPECT_EQ(a.x, 9);
  EXPECT_FALSE(a.y);
  EXPECT_FALSE(a.time);
  const auto& b = t->pTransitions->at("b");
  EXPECT_EQ(b.alpha, 0.5);
  EXPECT_EQ(b.xScale, 2);
  EXPECT_EQ(b.yScale, 3);
  EXPECT_EQ(b.rotation, 45);
  EXPECT_FALSE(b.x);
  // An empty transitions element counts as none at all, so code that uses the field has to check
  // it first.
  EXPECT_FALSE(layer.getItemById("none")->pTransitions);
  auto one = SceneLayer::createTransition(*layertest::xml("<transition id='a' x='1' y='2' time='300' delay='5' transition='easeOutBounce'/>"));
  EXPECT_EQ(one.y, 2);
  EXPECT_EQ(one.time, 300);
  EXPECT_EQ(one.delay, 5);
  EXPECT_EQ(one.transition, "easeOutBounce");
}

// ---------------------------------------------------------------- parallax

// Nested groups: as deep as the limit they are built whole and their bounds come at once; past
// it the too deep group is skipped with a diagnostic, whatever the depth of the file.
TEST_F(LayerFixture, NestedGroupsBuildUpToTheLimitAndSkipTheRest) {
  const int limit = SceneLayer::kMaxGroupNesting;
  // Exactly at the limit, one past it, and far beyond, where work that recursed once per level
  // would run out of stack.
  for (int depth : {limit, limit + 1, 10000, 100000}) {
    SCOPED_TRACE(depth);
    std::string text = "<layer>";
    for (int i = 0; i < depth; ++i) text += "<item type='group' left='1' top='1'>";
    // The leaf sits in the innermost group and so appears when all groups were built. The second
    // image stands behind them all and shows that building goes on after a skipped group.
    text += "<item type='image' id='leaf' left='0' top='0' width='10' height='10'>red.png</item>";
    for (int i = 0; i < depth; ++i) text += "</item>";
    text += "<item type='image' id='after' left='0' top='0' width='10' height='10'>red.png</item></layer>";
    pf::PrintCapture capture;
    auto& layer = build(text);
    const bool whole = depth <= limit;
    // Built whole, there are depth groups plus the two images. Otherwise limit groups remain, plus
    // the image behind them.
    EXPECT_EQ(layer.pItems.size(), static_cast<std::size_t>(whole ? depth + 2 : limit + 1));
    EXPECT_EQ(layer.getItemById("leaf") != nullptr, whole);
    ASSERT_NE(layer.getItemById("after"), nullptr);
    EXPECT_EQ(capture.contains("groups nested deeper than"), !whole);
    const auto b = layer.pDisplayGroup->contentBounds();
    EXPECT_FALSE(b.empty);
    if (whole) {
      EXPECT_DOUBLE_EQ(layer.getItemById("leaf")->pDisplayGroup->contentBounds().width(), 10);
    }
    layer.destroy();
  }
}

// The first argument of move() is a distance, the second picks the axis, 0 for x and 1 for y, and
// the third is an offset. Layers without deep, or with deep 0, stay where they are.
TEST_F(LayerFixture, ParallaxMovesByDeep) {
  auto& none = build("<layer/>");
  auto& zero = build("<layer deep='0'/>");
  auto& half = build("<layer deep='0.5'/>");
  for (auto* l : {&none, &zero, &half}) {
    l->move(100, 0, {});
    l->move(40, 1, {10, 20});
  }
  EXPECT_DOUBLE_EQ(none.pDisplayGroup->x, 1);
  EXPECT_DOUBLE_EQ(none.pDisplayGroup->y, -105);
  EXPECT_DOUBLE_EQ(zero.pDisplayGroup->x, 1);
  EXPECT_DOUBLE_EQ(zero.pDisplayGroup->y, -105);
  // Distances are multiplied by deep, subtracted and kept: 1 - 100 * 0.5 = -49 and -105 - 40 * 0.5
  // = -125.
  EXPECT_DOUBLE_EQ(half.pRealXPosition, 1 - 50);
  EXPECT_DOUBLE_EQ(half.pRealYPosition, -105 - 20);
  // The offset is also scaled by deep but added just to the shown position, here 5 and 10 units,
  // and does not enter the kept one.
  EXPECT_DOUBLE_EQ(half.pDisplayGroup->x, 1 - 50 + 5);
  EXPECT_DOUBLE_EQ(half.pDisplayGroup->y, -105 - 20 + 10);
}

// ---------------------------------------------------------------- game items

struct FakeGame : GameItem {
  // Sets neither type nor module name, so the test below sees what is filled in for the game from
  // outside.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                     SceneItem* parent) override {
    pId = id;
    pItemXML = xml;
    pParentItem = parent;
    return pDisplayGroup = pf::newGroup();
  }
  void startGame() override { ++started; }
  int started = 0;
};

TEST_F(LayerFixture, GameItemsComeFromTheModuleRegistry) {
  // The full name is a fixed prefix plus the gamemodule attribute; with 'testgame' in the XML it
  // is this one that is looked up.
  gameModules().add("core.booksystem.scenegames.testgame", [] { return std::make_unique<FakeGame>(); });
  pf::PrintCapture cap;
  auto& layer = build(
      "<layer><item type='game' id='ok' gamemodule='testgame'/>"
      "<item type='game' id='missing' gamemodule='nosuchgame'/>"
      "<item type='game' id='nomodule'/></layer>");
  // A game whose module is unknown or not named is left out of the layer, yet the items beside it
  // are still built.
  ASSERT_EQ(layer.pItems.size(), 1u);
  auto* game = dynamic_cast<GameItem*>(layer.getItemById("ok"));
  ASSERT_TRUE(game);
  EXPECT_EQ(game->pType, "game");
  EXPECT_EQ(game->pGameModule, "testgame");
  // No level is given in the XML, so the field stays unset instead of taking a default.
  EXPECT_FALSE(game->pLevel);
  EXPECT_EQ(cap.lines().size(), 2u);  // one line per unbuilt game
  EXPECT_TRUE(cap.contains("core.booksystem.scenegames.nosuchgame"));
  EXPECT_TRUE(game->pDisplayGroup->hasEventListener("startgame"));
  pf::Event e;
  e.name = "startgame";
  e.fields["level"] = 2;
  // The game listens to the event but does not use it up, hence the false.
  EXPECT_FALSE(game->pDisplayGroup->dispatchEvent(e));  // open to actions as well
}

}  // namespace
