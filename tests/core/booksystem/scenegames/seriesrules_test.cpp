#include "core/booksystem/scenegames/seriesrules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nolu::series {
namespace {

TEST(SeriesRules, UnitsStartAndEndWithDifferentKinds) {
  struct Case {
    int kinds, min, max;
    std::set<int> lengths;
  } cases[] = {
      {3, 2, 2, {2}}, {3, 3, 3, {3}}, {2, 1, 3, {2, 3}},  // a drawn length of 1 is always refused
      {4, 2, 5, {2, 3, 4, 5}}, {2, 4, 1, {4}},            // min above max: min
  };
  for (const Case& c : cases) {
    pf::Random rng;
    rng.seed(static_cast<std::uint64_t>(c.kinds * 100 + c.min * 10 + c.max));
    std::set<int> lengths;
    std::set<std::vector<int>> units;
    for (int i = 0; i < 2000; ++i) {
      auto unit = drawUnit(c.kinds, c.min, c.max, rng);
      ASSERT_TRUE(unit);
      ASSERT_NE(unit->front(), unit->back());
      for (int k : *unit) ASSERT_TRUE(k >= 1 && k <= c.kinds);
      lengths.insert(static_cast<int>(unit->size()));
      units.insert(*unit);
    }
    EXPECT_EQ(lengths, c.lengths) << c.kinds << " " << c.min << " " << c.max;
    if (c.kinds == 3 && c.min == 3) {
      // A B C, A A B, A B B are possible; A B A and A A A never.
      EXPECT_TRUE(units.count({1, 2, 3}) && units.count({1, 1, 2}) && units.count({1, 2, 2}));
      EXPECT_FALSE(units.count({1, 2, 1}) || units.count({1, 1, 1}));
      EXPECT_EQ(units.size(), 18u);  // 27 units less the 9 that start and end alike
    }
  }
}

TEST(SeriesRules, AUnitThatCanNeverBeAcceptedEndsTheDraws) {
  pf::ScriptedRandom rng({1});  // always the first kind
  EXPECT_FALSE(drawUnit(3, 2, 4, rng));
  pf::Random any;
  EXPECT_FALSE(drawUnit(1, 3, 3, any));   // one kind
  EXPECT_FALSE(drawUnit(4, 1, 1, any));   // units of one
  EXPECT_FALSE(drawUnit(0, 2, 2, any));
}

TEST(SeriesRules, SolutionRepeatsTheUnit) {
  EXPECT_EQ(solution({1, 2, 3}, 8), (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2}));
  EXPECT_EQ(solution({2, 1}, 1), (std::vector<int>{2}));
  EXPECT_TRUE(solution({}, 4).empty());
}

TEST(SeriesRules, PuzzleLimits) {
  struct Case {
    SeriesLimits p;
    const char* problem;  // null: playable
  } cases[] = {
      {{3, 2, 3, 10, {}, {}}, nullptr},
      {{3, 2, 3, 10, 8, 4}, nullptr},
      {{1, 2, 3, 10, {}, {}}, "two kinds"},
      {{3, 1, 1, 10, {}, {}}, "always starts and ends alike"},
      {{3, 0, 1, 10, {}, {}}, "always starts and ends alike"},
      {{3, 2, 2, 10, 8, 8}, "nothing to fill"},   // at the series length
      {{3, 2, 2, 10, 8, 9}, "nothing to fill"},
      {{3, 2, 2, 10, {}, 0}, "show a piece"},
      {{3, 2, 4, 4, {}, {}}, "up to 4 pieces"},    // the default shows a whole unit
      {{3, 2, 3, 10, 30, 9}, nullptr},              // the length is cut to the positions
      {{3, 2, 2, 1, {}, {}}, "nothing to fill"},
  };
  for (const Case& c : cases) {
    auto problem = puzzleProblem(c.p);
    if (!c.problem) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem) << c.problem;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
  EXPECT_EQ(slotCount({3, 2, 2, 6, 30, {}}), 6);
  EXPECT_EQ(slotCount({3, 2, 2, 6, {}, {}}), 6);
  EXPECT_EQ(slotCount({3, 2, 2, 6, 4, {}}), 4);
}

}  // namespace
}  // namespace nolu::series
