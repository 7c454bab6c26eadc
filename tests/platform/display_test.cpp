/*
 * Exercises the display tree through its public calls: parenting and order, transforms and bounds,
 * hit tests, named properties, text and image sizes, sprite playback and event listeners. Each
 * test starts on a freshly reset engine, builds a few objects on its stage or in a loose group,
 * and compares the resulting numbers with values worked out by hand. Time moves only when a test
 * calls stepFrame or advance, so sprite results are exact per engine frame. Text measuring and
 * text options go through hooks set outside the engine, and the test that changes them has to put
 * them back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/png.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;

class DisplayTest : public ::testing::Test {
 protected:
  // A test that resets the engine again midway works with the reference that reset returns, not
  // with e.
  void SetUp() override { e = &pf::resetEngine(); }
  pf::Engine* e = nullptr;
};

// Lists the children from back to front: toBack puts a child at index 0 and toFront puts it last.
std::vector<std::string> names(const pf::Group& g) {
  std::vector<std::string> v;
  for (auto& c : g.children()) v.push_back(c->name);
  return v;
}

TEST_F(DisplayTest, InsertMoveAndOrder) {
  auto g = pf::newGroup();
  for (const char* n : {"a", "b", "c"}) {
    auto r = pf::newRect(g.get(), 0, 0, 1, 1);
    r->name = n;
  }
  auto d = std::make_shared<pf::Rect>();
  d->name = "d";
  g->insertAt(1, d);
  EXPECT_EQ(names(*g), (std::vector<std::string>{"a", "d", "b", "c"}));
  g->toFront(d.get());
  EXPECT_EQ(names(*g), (std::vector<std::string>{"a", "b", "c", "d"}));
  g->toBack(d.get());
  EXPECT_EQ(names(*g), (std::vector<std::string>{"d", "a", "b", "c"}));
  // The index is counted while d still holds its old place at 0. Index 3 is then "c", and once d
  // is taken out everything shifts down by one, so d ends at index 2.
  g->insertAt(3, d);  // a move within the group lands before the old "c" position
  EXPECT_EQ(names(*g), (std::vector<std::string>{"a", "b", "d", "c"}));
  auto other = pf::newGroup();
  other->insert(d);
  EXPECT_EQ(d->parent(), other.get());
  EXPECT_EQ(g->numChildren(), 3u);
  // An index past the end gives null, not an error.
  EXPECT_EQ(g->childAt(9), nullptr);
  // remove only detaches: the object is handed back alive and without a parent, so it can be
  // inserted again. removeSelf, by contrast, destroys it.
  auto removed = g->remove(g->childAt(0).get());
  EXPECT_EQ(removed->name, "a");
  EXPECT_FALSE(removed->isDestroyed());
  EXPECT_EQ(removed->parent(), nullptr);
}

TEST_F(DisplayTest, GroupCannotContainItself) {
  pf::PrintCapture cap;
  auto outer = pf::newGroup(e->stage());
  auto inner = pf::newGroup(outer.get());
  // Either insert would make a cycle in the tree. Each is refused with one diagnostic line, and
  // the existing parent links stay as they were.
  inner->insert(outer);
  outer->insert(outer);
  EXPECT_EQ(outer->parent(), e->stage());
  EXPECT_EQ(inner->numChildren(), 0u);
  EXPECT_EQ(cap.lines().size(), 2u);
}

TEST_F(DisplayTest, ReparentKeepsOrResetsTheScreenPosition) {
  auto a = pf::newGroup(e->stage());
  a->x = 100;
  a->y = 50;
  auto b = pf::newGroup(e->stage());
  b->x = 300;
  b->xScale = 2;
  b->yScale = 2;
  auto r = pf::newRect(a.get(), 10, 10, 4, 4);
  // With true, the local position is recomputed so that the screen position holds. r stands at 100
  // + 10 = 110 across and 50 + 10 = 60 down; inside b, which starts at 300 with scale 2, that is x
  // = (110 - 300) / 2 = -95 and y = 60 / 2 = 30.
  b->insert(r, true);
  auto p = r->localToContent(0, 0);
  EXPECT_NEAR(p.x, 110, 1e-9);
  EXPECT_NEAR(p.y, 60, 1e-9);
  a->insert(r);
  EXPECT_DOUBLE_EQ(r->x, -95);  // kept its local numbers: it moved on screen
}

TEST_F(DisplayTest, RemoveSelfDestroysTheSubtree) {
  auto g = pf::newGroup(e->stage());
  auto inner = pf::newGroup(g.get());
  auto leaf = pf::newRect(inner.get(), 0, 0, 1, 1);
  int heard = 0;
  leaf->addEventListener("x", [&](pf::Event&) { ++heard; return true; });
  g->removeSelf();
  // The test's own pointers keep the three objects in memory, so their state can still be read
  // after the tree has let go of them.
  EXPECT_TRUE(g->isDestroyed());
  EXPECT_TRUE(inner->isDestroyed());
  EXPECT_TRUE(leaf->isDestroyed());
  EXPECT_EQ(e->stage()->numChildren(), 3u);  // only the scene manager's layers
  pf::Event ev;
  ev.name = "x";
  // A destroyed object runs no listeners and reports the event as not handled.
  EXPECT_FALSE(leaf->dispatchEvent(ev));
  EXPECT_EQ(heard, 0);
  pf::PrintCapture cap;
  e->stage()->insert(leaf);  // a destroyed object cannot come back
  EXPECT_EQ(leaf->parent(), nullptr);
}

TEST_F(DisplayTest, BoundsFollowAnchorsAndNestedTransforms) {
  struct Case {
    double anchorX, anchorY;
    pf::Bounds expected;
  };
  // Local bounds run from -anchor * size to (1 - anchor) * size. For a width of 100, anchor 0.5
  // gives -50..50, anchor 0 gives 0..100 and anchor 1 gives -100..0.
  for (Case c : {Case{0.5, 0.5, {-50, -10, 50, 10, false}}, Case{0, 0, {0, 0, 100, 20, false}},
                 Case{1, 1, {-100, -20, 0, 0, false}}}) {
    auto r = pf::newRect(nullptr, 0, 0, 100, 20);
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    auto b = r->localBounds();
    EXPECT_DOUBLE_EQ(b.xMin, c.expected.xMin);
    EXPECT_DOUBLE_EQ(b.yMin, c.expected.yMin);
    EXPECT_DOUBLE_EQ(b.xMax, c.expected.xMax);
    EXPECT_DOUBLE_EQ(b.yMax, c.expected.yMax);
  }
  auto g = pf::newGroup(e->stage());
  g->x = 100;
  g->rotation = 90;
  g->xScale = g->yScale = 2;
  // In the group r covers 0..20 by -5..5. Scaling by 2 makes that 0..40 by -10..10, and the
  // quarter turn sends (x, y) to (-y, x), so with the group at x = 100 it covers 90..110 by 0..40.
  // Its centre (10, 0) lands on (100, 20), the point converted back below.
  auto r = pf::newRect(g.get(), 10, 0, 20, 10);
  auto cb = r->contentBounds();
  EXPECT_NEAR(cb.xMin, 90, 1e-9);
  EXPECT_NEAR(cb.xMax, 110, 1e-9);
  EXPECT_NEAR(cb.yMin, 0, 1e-9);
  EXPECT_NEAR(cb.yMax, 40, 1e-9);
  auto l = r->contentToLocal(100, 20);
  EXPECT_NEAR(l.x, 0, 1e-9);
  EXPECT_NEAR(l.y, 0, 1e-9);
  // A group without children has no extent, and says so with the empty flag instead of passing for
  // a box at the origin.
  EXPECT_TRUE(pf::newGroup()->localBounds().empty);
}

TEST_F(DisplayTest, AnchorChildrenFollowsTheChildrensBounds) {
  auto g = pf::newGroup(e->stage());
  g->anchorChildren = true;
  g->x = 500;
  g->y = 300;
  auto r = pf::newRect(g.get(), 100, 100, 40, 20);  // spans 80..120, 90..110
  auto cb = r->contentBounds();
  EXPECT_NEAR(cb.xMin, 480, 1e-9);  // centred on the group's origin
  EXPECT_NEAR(cb.yMin, 290, 1e-9);
  g->anchorX = 0;
  g->anchorY = 0;
  EXPECT_NEAR(r->contentBounds().xMin, 500, 1e-9);
  pf::newRect(g.get(), 200, 100, 40, 20);  // the bounds grow: 80..220
  g->anchorX = 0.5;
  // The offset brings the anchor point of the children's bounds onto the group's origin. The
  // bounds now span 80..220, whose middle is 150, hence -150.
  EXPECT_NEAR(g->childOffset().x, -150, 1e-9);
  EXPECT_NEAR(g->width(), 140, 1e-9);
  // The width of 140 shrinks to 112, half of it on either side of x = 500, which gives the 56
  // below.
  g->xScale = 0.8;  // the squash acts around the anchor
  EXPECT_NEAR(g->contentBounds().xMin, 500 - 56, 1e-9);
  EXPECT_NEAR(g->contentBounds().xMax, 500 + 56, 1e-9);
  // Hits find the offset children too.
  auto hits = e->hitObjects(460, 305);
  ASSERT_FALSE(hits.empty());
  // Undoing the group's transform takes x = 460 to (460 - 500) / 0.8 = -50, and undoing the offset
  // adds 150: 100, the middle of r. The vertical anchor is still 0, so y = 305 becomes 5 + 90 =
  // 95, inside 90..110.
  EXPECT_EQ(hits.front(), r);
}

TEST_F(DisplayTest, ShapesHitTheirOwnOutline) {
  auto c = pf::newCircle(e->stage(), 100, 100, 10);
  // (108, 108) is about 11.3 from the centre, beyond the radius of 10; the point tried next is 9
  // away.
  EXPECT_TRUE(e->hitObjects(108, 108).empty());  // corner of the box, outside the circle
  EXPECT_EQ(e->hitObjects(100, 109).front(), c);
  // The points are centred by their bounding box, so the 40 by 40 box covers 280..320 both ways.
  // (285, 285) is (5, 5) in the points' own numbers, inside the triangle; (315, 315) is (35, 35),
  // past the slanted side where x + y = 40.
  auto p = pf::newPolygon(e->stage(), 300, 300, {{0, 0}, {40, 0}, {0, 40}});
  EXPECT_EQ(e->hitObjects(285, 285).front(), p);
  EXPECT_TRUE(e->hitObjects(315, 315).empty());
}

TEST_F(DisplayTest, GenericPropertiesByName) {
  auto r = pf::newRect(nullptr, 0, 0, 10, 10);
  for (const char* p : {"x", "y", "xScale", "yScale", "rotation", "width", "height", "strokeWidth"}) {
    SCOPED_TRACE(p);
    ASSERT_TRUE(r->setProperty(p, 7));
    double v = 0;
    ASSERT_TRUE(r->getProperty(p, v));
    EXPECT_DOUBLE_EQ(v, 7);
  }
  double v;
  // An unknown name is reported by the return value.
  EXPECT_FALSE(r->getProperty("x1", v));
  // Unlike the properties above, alpha is clamped: 3 is stored as 1.
  r->setProperty("alpha", 3);
  EXPECT_DOUBLE_EQ(r->alpha, 1);
  pf::Image img;
  // Corner names count from 1 and the array from 0, so "y4" is cy[3].
  EXPECT_TRUE(img.setProperty("y4", -3));
  EXPECT_DOUBLE_EQ(img.cy[3], -3);
}

TEST_F(DisplayTest, TextMeasuresThroughTheHook) {
  // The drawing layer may have installed real font metrics; this test checks the estimate.
  const pf::TextMeasurer installed = pf::textMeasurer();
  pf::setTextMeasurer(nullptr);
  pf::TextOptions o;
  o.text = "abcd\nab";
  o.fontSize = 20;
  auto t = pf::newText(o);
  // The estimate takes 0.55 of the font size per character of the longest line, and 1.2 of it per
  // line.
  EXPECT_NEAR(t->width(), 4 * 0.55 * 20, 1e-9);
  EXPECT_NEAR(t->height(), 2 * 1.2 * 20, 1e-9);
  // A character is 11 wide here and 60 / 11 is 5.45, so "aa bb" fills the first line and "cc dd"
  // the second. Wrapped text reports the wrap width as its width, not that of its longest line.
  t->setWrapWidth(60);  // 5 characters a line
  t->setText("aa bb cc dd");
  EXPECT_DOUBLE_EQ(t->width(), 60);
  EXPECT_NEAR(t->height(), 2 * 1.2 * 20, 1e-9);
  pf::setTextOptionsHook([](pf::TextOptions& opts) {
    if (opts.font == "CoopBlack") opts.font = "Molot";
  });
  // The width is the character count, so the 7 below shows that this measurer was asked: "abcd",
  // the line break and "ab".
  pf::setTextMeasurer([](const pf::Text& tx) { return pf::TextMetrics{double(tx.text().size()), 5}; });
  o.font = "CoopBlack";
  auto u = pf::newText(o);
  EXPECT_EQ(u->font(), "Molot");
  EXPECT_DOUBLE_EQ(u->width(), 7);
  // Both hooks outlive this test's objects. The checks above are EXPECTs, which carry on after a
  // failure, so these two lines are still reached.
  pf::setTextOptionsHook(nullptr);
  pf::setTextMeasurer(installed);
}

TEST_F(DisplayTest, ImageSizesFromHeaders) {
  nolu::testing::TempDir dir;
  const std::string png = nolu::testing::pngHeaderBytes(300, 200);
  // SOI, an APP0 segment, then a progressive frame header of 640 x 480.
  const std::string jpg = {'\xFF', '\xD8', '\xFF', '\xE0', 0, 4, 'J', 'F', '\xFF', '\xFF', '\xC2', 0, 11, 8,
                           0x01, '\xE0', 0x02, '\x80', 3, 0, 0, 0, 0};
  auto writeFile = [&](const std::string& name, const std::string& bytes) { return dir.write(name, bytes); };
  const std::string junk = "hello";
  auto s = pf::readImageSize(writeFile("a.png", png));
  EXPECT_EQ(s.width, 300);
  EXPECT_EQ(s.height, 200);
  // The reader has to step over the APP0 segment by its length to find the frame header. There the
  // height comes before the width, high byte first: 01 E0 is 480 and 02 80 is 640.
  s = pf::readImageSize(writeFile("b.jpg", jpg));
  EXPECT_EQ(s.width, 640);
  EXPECT_EQ(s.height, 480);
  s = pf::readImageSize(writeFile("c.png", junk));
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(pf::readImageSize("/nonexistent/x.png").width, 0);

  // The resource folder is now the temporary one, so the bare names below resolve to the files
  // just written.
  auto& en = pf::resetEngine(pf::EngineOptions{1334, 750, dir.path().string(), "", ""});
  auto img = pf::newImage(en.stage(), "a.png", pf::BaseDir::Resource);
  ASSERT_NE(img, nullptr);
  EXPECT_DOUBLE_EQ(img->width(), 300);
  // A size given by the caller wins over the 300 x 200 in the header.
  auto sized = pf::newImage(nullptr, "a.png", pf::BaseDir::Resource, 30, 20);
  EXPECT_DOUBLE_EQ(sized->height(), 20);
  pf::PrintCapture cap;
  // A missing file gives null and one diagnostic line, so callers have to check the result.
  EXPECT_EQ(pf::newImage(en.stage(), "missing.png", pf::BaseDir::Resource), nullptr);
  EXPECT_EQ(cap.lines().size(), 1u);
}

// The frames lie side by side, 10 wide, so a frame's x tells which one it is: frame 1 is at 0,
// frame 2 at 10.
pf::ImageSheetPtr sheet(int frames) {
  auto s = std::make_shared<pf::ImageSheet>();
  for (int i = 0; i < frames; ++i) s->frames.push_back({i * 10, 0, 10, 10});
  return s;
}

TEST_F(DisplayTest, SpriteFramesLoopsAndPhases) {
  struct Case {
    std::string direction;
    int loops;
    std::vector<int> frames;  // frame after each engine frame
    std::string phases;
  };
  // A forward pass shows its last frame for a full step, and "ended" comes on the step after,
  // without a frame change. A bounce of 3 frames takes 4 steps (2, 3, 2, 1), and the return to
  // frame 1 itself carries "loop" or "ended". In both directions "loop" stands in place of "next"
  // on the step that wraps.
  const std::vector<Case> cases = {
      {"forward", 2, {2, 3, 1, 2, 3, 3}, "began next next loop next next ended"},
      {"bounce", 1, {2, 3, 2, 1, 1}, "began next next next ended"},
      {"bounce", 2, {2, 3, 2, 1, 2}, "began next next next loop next"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.direction + std::to_string(c.loops));
    auto& en = pf::resetEngine();
    pf::SpriteSequence seq;
    seq.name = "walk";
    seq.count = 3;
    // The time covers the whole sequence, not one frame.
    seq.time = 100;  // one frame each engine frame (100 / 3 ms)
    seq.loopCount = c.loops;
    seq.loopDirection = c.direction;
    auto sp = pf::newSprite(en.stage(), sheet(3), {seq});
    std::string phases;
    sp->addEventListener("sprite", [&](pf::Event& ev) {
      phases += (phases.empty() ? "" : " ") + ev.field("phase").asString();
      return false;
    });
    sp->play();
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      en.stepFrame();
      seen.push_back(sp->frame());
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(phases, c.phases);
  }
}

// However high the rate, one engine frame walks a bounded number of steps: whole loops past
// them are counted, the rest dropped, and a sprite with a loop count still ends on time.
TEST_F(DisplayTest, SpriteStepsPerFrameAreBoundedWhateverTheRate) {
  // A loop count of 0 plays on without end. 1000 loops of 3 frames are 3000 steps, far more than
  // the 300 events allowed below, so that case can only end in one frame if whole loops are
  // skipped without an event for each.
  struct Case {
    int loops;
    bool endsInOneFrame;
  } cases[] = {{0, false}, {1000, true}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    auto& en = pf::resetEngine();
    pf::SpriteSequence seq;
    seq.count = 3;
    seq.time = 1e-5;  // some ten million steps due each engine frame
    seq.loopCount = c.loops;
    auto sp = pf::newSprite(en.stage(), sheet(3), {seq});
    long events = 0;
    std::string last;
    sp->addEventListener("sprite", [&](pf::Event& ev) {
      ++events;
      last = ev.phase;
      return false;
    });
    sp->play();
    en.stepFrame();
    EXPECT_LE(events, 300);
    EXPECT_EQ(!sp->isPlaying(), c.endsInOneFrame);
    if (c.endsInOneFrame) EXPECT_EQ(last, "ended");
    en.stepFrame();
    en.stepFrame();
    // Three engine frames have run by now, so the bound is three times that of one: unplayed steps
    // must not pile up into the next frame.
    EXPECT_LE(events, 900);
  }
}

// Listeners removed among thousands, also during a dispatch, never run again; the others run
// in the order added.
TEST_F(DisplayTest, ManyListenersComeAndGoInOrder) {
  auto g = pf::newGroup(e->stage());
  std::vector<pf::ListenerId> ids;
  std::vector<int> ran;
  for (int i = 0; i < 1000; ++i)
    ids.push_back(g->addEventListener("ping", [&, i](pf::Event&) {
      ran.push_back(i);
      // Listener 10 takes out every odd one after it while they are still waiting their turn in
      // this same dispatch. Together with 0 to 8 even, removed beforehand, that leaves 1, 3, 5, 7,
      // 9, 10 and then the even ones from 12.
      if (i == 10)
        for (int k = 11; k < 1000; k += 2) g->removeEventListener(ids[k]);  // sweeps mid-dispatch
      return false;
    }));
  for (int k = 0; k < 10; k += 2) g->removeEventListener(ids[k]);
  pf::Event ev;
  ev.name = "ping";
  g->dispatchEvent(ev);
  std::vector<int> expected = {1, 3, 5, 7, 9, 10};
  for (int k = 12; k < 1000; k += 2) expected.push_back(k);
  EXPECT_EQ(ran, expected);
  EXPECT_TRUE(g->hasEventListener("ping"));
  // These two loops take out exactly the listeners that ran; the name counts as unheard only once
  // the last of them is gone.
  for (int k = 10; k < 1000; k += 2) g->removeEventListener(ids[k]);
  for (int k = 1; k < 10; k += 2) g->removeEventListener(ids[k]);
  EXPECT_FALSE(g->hasEventListener("ping"));
  ran.clear();
  g->dispatchEvent(ev);
  EXPECT_TRUE(ran.empty());
}

TEST_F(DisplayTest, SpriteRemovedByItsOwnListenerStops) {
  pf::SpriteSequence seq;
  seq.count = 4;
  auto sp = pf::newSprite(e->stage(), sheet(4), {seq});
  int n = 0;
  sp->addEventListener("sprite", [&](pf::Event& ev) {
    ++n;
    // The sprite is destroyed from inside its own event, while the engine is still stepping it.
    // The test's pointer keeps the object itself in memory.
    if (ev.phase == "next") sp->removeSelf();
    return false;
  });
  sp->play();
  e->advance(500);
  EXPECT_EQ(n, 2);  // began, then the first next
  // The frame changes before "next" is sent, so the sprite stays on its second frame, at x = 10,
  // although advance had time left to run.
  EXPECT_EQ(sp->currentSheetFrame().x, 10);
}

}  // namespace
