#include "core/booksystem/scenegames/shortestpathrules.h"

#include <gtest/gtest.h>

#include "platform/log.h"

namespace nolu::shortestpath {
namespace {

TEST(ShortestPathRules, ColoursAreTrimmedAndChecked) {
  auto c = parsePathColors(" #EF6F6C, #7BC96F ,#8e6cc9 ");
  ASSERT_TRUE(c);
  EXPECT_EQ(*c, (std::vector<std::string>{"#EF6F6C", "#7BC96F", "#8e6cc9"}));
  for (const char* bad : {"#EF6F6C,,#7BC96F", "red", "#EF6F6", "#EF6F6CC", "#GG0000"}) {
    std::string why;
    EXPECT_FALSE(parsePathColors(bad, &why)) << bad;
    EXPECT_NE(why.find("not #"), std::string::npos);
  }
}

// The character of the path the generator made shortest always arrives first, at least two
// pitches' time ahead, over many rounds and sizes; the distance run is the image width, the
// offsets and one pitch per path cell.
TEST(ShortestPathRules, TheShortestPathArrivesFirst) {
  pf::PrintCapture quiet;
  const double pitch = 90, width = 70;
  for (auto [rows, columns, paths] : {std::tuple{5, 5, 3}, std::tuple{4, 7, 4}, std::tuple{6, 4, 2}, std::tuple{3, 6, 1}})
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      pf::Random rng;
      rng.seed(seed);
      auto round = gridpath::acceptPaths(rows, columns, paths, rng);
      ASSERT_TRUE(round);
      std::vector<PathLayout> layouts;
      for (int i = 1; i <= paths; ++i) {
        const auto& g = round->grids[static_cast<std::size_t>(i - 1)];
        layouts.push_back(layoutPath(g, i, paths, pitch, width));
        const PathLayout& l = layouts.back();
        EXPECT_DOUBLE_EQ(l.startDot.x, 0);
        EXPECT_DOUBLE_EQ(l.startDot.y, (i - 1) * pitch + 40 * i);
        EXPECT_DOUBLE_EQ(l.waypoints.back().x, columns * pitch + 40 * paths);  // end dots in one line
        EXPECT_DOUBLE_EQ(runDistance(l), width + 40 * paths + pitch * g.pPathCellsNumber);
      }
      const auto order = arrivalOrder(layouts, pitch);
      ASSERT_EQ(order.front(), round->solution);
      if (paths > 1) {
        const double first = runMs(layouts[static_cast<std::size_t>(order[0] - 1)], pitch);
        const double second = runMs(layouts[static_cast<std::size_t>(order[1] - 1)], pitch);
        EXPECT_GE(second - first, 600 - 1e-9);
      }
    }
}

}  // namespace
}  // namespace nolu::shortestpath
