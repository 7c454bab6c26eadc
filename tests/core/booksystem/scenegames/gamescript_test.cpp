#include "core/booksystem/scenegames/gamescript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/booksystem/screenitems.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"
#include "platform/scriptrunner.h"

namespace {

// The games' commands find pieces as the shell's tap-item does and move the runner's one
// finger. A screen with a board (a group moved and scaled) whose touches are written down.
class GameScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::resetEngine();
    auto& sm = pf::engine().scenes();
    sm.registerScene("test.game", [] { return std::make_unique<pf::Scene>(); });
    sm.registerScene("test.popup", [] { return std::make_unique<pf::Scene>(); });
    sm.gotoScene("test.game");
    auto* view = sm.currentScene()->view.get();
    auto floor = pf::newRect(view, 667, 375, 1334, 750);
    floor->addEventListener("touch", [this](pf::Event& e) {
      if (e.phase == pf::phase::moved) movesAt.push_back(pf::engine().now());
      else touches.push_back(e.phase + " " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)));
      return true;
    });
    floor->addEventListener("tap", [this](pf::Event& e) {
      touches.push_back("tap " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)));
      return true;
    });
    board = pf::newGroup(view);
    board->x = 100, board->y = 50;
    board->xScale = board->yScale = 2;
    // Two pieces of one name, as a pair's cards: the first hidden, as a played one is.
    played = pf::newRect(board.get(), 200, 200, 20, 20);
    played->name = "card";
    played->isVisible = false;
    card = pf::newRect(board.get(), 10, 20, 20, 20);  // centre at (120, 90) on the screen
    card->name = "card";
    target = pf::newRect(board.get(), 60, 70, 10, 10);  // (220, 190)
    target->name = "target";
    nolu::installScriptItemLookup();
    nolu::registerGameScriptCommands();
    runner.setStreams(out, err);
  }
  void TearDown() override {
    for (const char* c : {"tap-on", "drag-onto", "drag-to", "drag-by"}) pf::removeScriptCommand(c);
    pf::setScriptItemLookup(nullptr);
    pf::resetEngine();
  }
  int run(const std::string& script) {
    touches.clear();
    movesAt.clear();
    return runner.runText(script);
  }

  pf::GroupPtr board;
  pf::ObjectPtr played, card, target;
  std::vector<std::string> touches;
  std::vector<double> movesAt;
  pf::ScriptRunner runner;
  std::ostringstream out, err;
};

TEST_F(GameScriptTest, CommandsStartAtTheReachablePieceAndEndWhereTheyName) {
  struct Case {
    const char* line;
    std::vector<std::string> touches;
  };
  const std::vector<Case> cases = {
      {"tap-on card", {"began 120 90", "ended 120 90", "tap 120 90"}},
      {"drag-onto card target 200", {"began 120 90", "ended 220 190"}},
      {"drag-by card -20 30 200", {"began 120 90", "ended 100 120"}},
      // To the board's (30, 40): 20 and 20 board units on, 40 and 40 on the screen.
      {"drag-to card 30 40 200", {"began 120 90", "ended 160 130"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_EQ(run(std::string(c.line) + "\n"), 0) << err.str();
    EXPECT_EQ(touches, c.touches);
  }
}

TEST_F(GameScriptTest, ADragMovesOnceAFrameForItsTime) {
  const double t0 = pf::engine().now();
  ASSERT_EQ(run("drag-by card 90 0 300\n"), 0) << err.str();
  EXPECT_NEAR(pf::engine().now() - t0, 300, 1e-6);
  ASSERT_EQ(movesAt.size(), 9u);
  for (std::size_t i = 1; i < movesAt.size(); ++i) EXPECT_NEAR(movesAt[i] - movesAt[i - 1], pf::kFrameMs, 1e-6);
}

TEST_F(GameScriptTest, TheOverlayComesFirstAndHiddenPiecesAreNotTouched) {
  ASSERT_TRUE(pf::engine().scenes().showOverlay("test.popup"));
  auto cover = pf::newRect(pf::engine().scenes().overlay()->view.get(), 500, 400, 40, 40);
  cover->name = "card";
  EXPECT_EQ(nolu::findShownItem("card"), cover);
  cover->isVisible = false;  // a hidden one of the overlay gives way to a shown one below
  EXPECT_EQ(nolu::findShownItem("card"), card);
  pf::engine().scenes().hideOverlay();

  // Transparent but taking hits, as a place to find: reached, though "where" says hidden.
  card->alpha = 0;
  card->isHitTestable = true;
  ASSERT_EQ(run("tap-on card\nwhere card\n"), 0) << err.str();
  EXPECT_EQ(touches.front(), "began 120 90");
  EXPECT_EQ(out.str(), "where: card 100 70 140 110 hidden\n");

  card->isHitTestable = false;
  for (const char* bad : {"tap-on card\n", "drag-onto card target 100\n", "drag-to card 1 2 100\n",
                          "drag-by card 1 2 100\n", "tap-on nothing\n", "drag-onto target nothing 100\n",
                          "tap-on\n", "drag-by card 1 2\n"}) {
    err.str("");
    EXPECT_EQ(run(bad), 1) << bad;
    EXPECT_NE(err.str().find("line 1"), std::string::npos) << bad;
    EXPECT_TRUE(touches.empty()) << bad;
  }
  EXPECT_EQ(nolu::findShownItem("card"), played);  // none reachable: any, for "where"
}

}  // namespace
