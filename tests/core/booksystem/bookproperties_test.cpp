#include "core/booksystem/bookproperties.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenelayer.h"
#include "layertestkit.h"
#include "platform/names.h"

namespace {

using nolu::engineProperty;

// Every spelling a book's transition uses, and names books do not write (the engine's own
// camel case included: a book writing "xScale" has a typo, not a property).
TEST(BookProperties, BookSpellingsMapToTheEngines) {
  struct Case {
    const char* book;
    const char* engine;  // null: not a book property
  };
  const Case cases[] = {
      {"x", pf::prop::x},           {"y", pf::prop::y},
      {"xscale", pf::prop::xScale}, {"yscale", pf::prop::yScale},
      {"rotation", pf::prop::rotation}, {"alpha", pf::prop::alpha},
      {"xScale", nullptr},          {"time", nullptr},
      {"", nullptr},                {"X", nullptr},
  };
  for (const auto& c : cases) {
    auto got = engineProperty(c.book);
    if (c.engine) {
      ASSERT_TRUE(got) << c.book;
      EXPECT_EQ(*got, c.engine) << c.book;
    } else {
      EXPECT_FALSE(got) << c.book;
    }
  }
}

// Each mapped name is one the engine tweens, and each lands in its own transition field.
TEST(BookProperties, EveryEngineNameIsTweenableAndFieldsAreDistinct) {
  auto r = pf::newRect(nullptr, 0, 0, 10, 10);
  nolu::ItemTransition t;
  double i = 0;
  for (const auto& p : nolu::bookTweenProperties()) {
    double v = 0;
    EXPECT_TRUE(r->getProperty(p.engine, v)) << p.engine;
    t.*p.field = ++i;
  }
  i = 0;
  for (const auto& p : nolu::bookTweenProperties()) EXPECT_EQ(t.*p.field, ++i) << p.book;
}

// The book's "xscale" reaches the engine's xScale through a played transition.
using BookTransitions = layertest::LayerFixture;

TEST_F(BookTransitions, BookSpellingsMoveTheEnginesProperties) {
  nolu::TriggersManager tm;
  auto& layer = build(
      "<layer><item type='image' id='m' left='0' top='0' width='8' height='8'><file>red.png</file>"
      "<transitions><transition id='t' xscale='2' yscale='3' rotation='90' alpha='0.5' x='10' y='20' time='100'/>"
      "</transitions></item></layer>",
      &tm);
  auto* item = layer.getItemById("m");
  ASSERT_TRUE(item && item->pDisplayGroup);
  pf::PrintCapture cap;
  tm.playTransition(item, "t");
  pf::engine().advance(200);
  const std::pair<const char*, double> want[] = {{pf::prop::xScale, 2}, {pf::prop::yScale, 3},
                                                 {pf::prop::rotation, 90}, {pf::prop::alpha, 0.5},
                                                 {pf::prop::x, 10}, {pf::prop::y, 20}};
  for (const auto& [p, v] : want) {
    double got = 0;
    ASSERT_TRUE(item->pDisplayGroup->getProperty(p, got)) << p;
    EXPECT_DOUBLE_EQ(got, v) << p;
  }
  EXPECT_FALSE(cap.contains("unknown property"));
}

}  // namespace
