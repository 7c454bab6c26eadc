// The picture word search's rules without pictures: directions, laying the series, the fill and
// the judgement of a trace.
#include "core/booksystem/scenegames/boardgames/wordsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace w = nolu::wordsearch;

// The vectors compare element by element, so the order is pinned as well: straight steps first,
// then diagonals, then the negation of each in the same order.
TEST(WordSearch, TwoFourOrEightDirections) {
  using S = std::vector<w::Step>;
  EXPECT_EQ(w::directions(false, false), (S{{1, 0}, {0, 1}}));
  EXPECT_EQ(w::directions(true, false), (S{{1, 0}, {0, 1}, {1, 1}, {1, -1}}));
  EXPECT_EQ(w::directions(false, true), (S{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}));
  EXPECT_EQ(w::directions(true, true), (S{{1, 0}, {0, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, -1}, {-1, -1}, {-1, 1}}));
}

TEST(WordSearch, ASeriesLongerThanBothSidesIsCut) {
  // The arguments are length, rows and columns. The cap is the longer side, so 9 on a 4 by 6 board
  // becomes 6, 3 stays as it is, and 0 is raised to 1.
  EXPECT_EQ(w::seriesLength(9, 4, 6), 6);
  EXPECT_EQ(w::seriesLength(3, 4, 6), 3);
  EXPECT_EQ(w::seriesLength(0, 4, 6), 1);
}

TEST(WordSearch, TheSeriesLiesInAnAllowedDirectionOnTheBoardAndTheFillCoversTheRest) {
  struct Case {
    int rows, columns, length;
    bool diagonal, reverse;
  };
  // The edge shapes matter here: 6 on a 4 by 6 board fits only along a row, 1 by 5 and 5 by 1
  // leave a single line, and 9 on a 2 by 7 board is cut to 7.
  const std::vector<Case> cases = {{3, 3, 3, false, false}, {4, 6, 6, false, false}, {5, 5, 4, true, false},
                                   {6, 4, 6, true, true},   {10, 10, 6, true, true}, {1, 5, 5, true, true},
                                   {5, 1, 5, false, true},  {2, 7, 9, true, true}};
  for (const auto& c : cases)
    for (unsigned seed = 1; seed <= 200; ++seed) {
      SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns << " n" << c.length << " seed " << seed);
      // One generator feeds the series, both shuffles and the fill, so the seed named in the trace
      // is enough to replay a failing board.
      std::mt19937 rng(seed);
      const int n = w::seriesLength(c.length, c.rows, c.columns);
      std::vector<int> series;
      for (int i = 0; i < n; ++i) series.push_back(std::uniform_int_distribution<int>(1, 8)(rng));
      std::vector<w::Cell> starts;
      for (int r = 1; r <= c.rows; ++r)
        for (int col = 1; col <= c.columns; ++col) starts.push_back({r, col});
      // Every cell is offered as a start, in random order; the callback below does the same for
      // the directions.
      std::shuffle(starts.begin(), starts.end(), rng);
      w::Grid g(c.rows, c.columns);
      const auto allowed = w::directions(c.diagonal, c.reverse);
      auto p = w::placeSeries(g, series, starts, allowed, [&](auto& s) { std::shuffle(s.begin(), s.end(), rng); });
      ASSERT_TRUE(p) << "always fits across or down";
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), p->step), allowed.end());
      // Fatal on a mismatch, because the loops below index the cells up to n.
      ASSERT_EQ(static_cast<int>(p->cells.size()), n);
      for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(g.inside(p->cells[i]));
        EXPECT_EQ(g.at(p->cells[i]), series[i]);
      }
      w::fill(g, [&] { return std::uniform_int_distribution<int>(1, 8)(rng); });
      for (int r = 1; r <= c.rows; ++r)
        for (int col = 1; col <= c.columns; ++col) EXPECT_TRUE(g.at({r, col}) >= 1 && g.at({r, col}) <= 8);
      // The range check above can't notice an overwritten series, since the fill draws from the
      // same 1 to 8; only comparing the values again does.
      for (int i = 0; i < n; ++i) EXPECT_EQ(g.at(p->cells[i]), series[i]) << "the fill leaves the series";
    }
}

TEST(WordSearch, ATraceIsJudgedByItsPictures) {
  struct Case {
    std::vector<int> trace, series;
    bool right;
  };
  // Only picture numbers go in, no cells, so a palindrome passes in either direction while a
  // missing or an extra picture fails.
  const std::vector<Case> cases = {
      {{1, 2, 3}, {1, 2, 3}, true},   // the series, wherever it was traced
      {{3, 2, 1}, {1, 2, 3}, false},  // backwards
      {{1, 2, 1}, {1, 2, 1}, true},   // backwards, but it reads the same
      {{1, 2}, {1, 2, 3}, false},     {{1, 2, 3, 4}, {1, 2, 3}, false}, {{5}, {5}, true}, {{5}, {5, 5}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(w::judge(c.trace, c.series), c.right);
}
