#include "core/booksystem/scenegames/boardgames/bejeweled.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"

using namespace nolu;

namespace {

class BejeweledTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (int i = 1; i <= 6; ++i) png("bejeweled/gem" + std::to_string(i) + ".png");
  }
  Bejeweled* matchThree(const std::string& inner = "", const std::string& attrs = "") {
    return game<Bejeweled>("boardgames.bejeweled", "left='0' top='0' " + attrs,
                           "<board rows='8' columns='8' squaresize='84' left='850' top='480'/>"
                           "<gems><gem/><gem/><gem/><gem/><gem/><gem/></gems>"
                           "<score left='150' top='470'><text/><floatingmessage/></score>"
                           "<time left='150' top='640'><text/></time><message left='850' top='440'/>" + inner);
  }
};

TEST_F(BejeweledTest, Starts) {
  auto* g = matchThree();
  ASSERT_TRUE(g);
  g->startGame();
  EXPECT_EQ(events, (std::vector<std::string>{"startgame"}));
  EXPECT_FALSE(g->solutions().empty());
}

}  // namespace

namespace {
TEST_F(BejeweledTest, DragSwaps) {
  auto* g = matchThree();
  g->startGame();
  advance(3000);
  auto s = g->solutions().front();
  auto a = g->gemAt(s.gem.row, s.gem.column), b = g->gemAt(s.target.row, s.target.column);
  auto ca = centre(*a->image), cb = centre(*b->image);
  printf("a %d,%d at %f %f  b %d,%d at %f %f\n", s.gem.row, s.gem.column, ca.x, ca.y, s.target.row, s.target.column, cb.x, cb.y);
  auto hits = pf::engine().hitObjects(ca.x, ca.y);
  for (auto& h : hits) printf("hit %s\n", h->name.c_str());
  pf::engine().injectTouch("began", ca.x, ca.y);
  printf("selected %d animating %d finished %d\n", (bool)g->pSelectedSquare, g->pAnimating, g->pGameFinished);
  pf::engine().injectTouch("moved", cb.x, cb.y);
  printf("selected %d animating %d\n", (bool)g->pSelectedSquare, g->pAnimating);
}
}
