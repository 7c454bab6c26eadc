// The frame parts on their own, with the settings of the frames that hold them: the board-game
// base's puzzle rules beside the learning games' (their games' tests play the rest), and the
// rounds' end and replay. The drop contract is played through the games in
// scenegames/dropcontract_test.cpp.
#include "core/booksystem/gameparts.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scope.h"
#include "support/tempfolders.h"
#include "support/xml.h"

using namespace nolu;
using nolu::testing::xml;

namespace {

std::vector<std::string> ids(const std::vector<XmlNodePtr>& puzzles) {
  std::vector<std::string> out;
  for (const auto& p : puzzles) out.push_back(p->attrOr("id"));
  return out;
}

TEST(PuzzleDeck, ChoiceByLevel) {
  using Choice = games::PuzzleDeck::Choice;
  Choice board;  // the board-game base: a puzzle without a level is at level 1, no fallback
  board.unlevelled = 1;
  Choice learning;  // the learning games: no level is no level, the first playable instead
  learning.fallBack = [](const XmlNodePtr&) {};
  const auto at = [](Choice c, int level, bool shuffle = false) {
    c.level = level;
    c.shuffle = shuffle;
    return c;
  };
  struct Case {
    const char* name;
    const char* puzzles;
    Choice choice;
    std::vector<std::string> chosen;
  };
  const std::vector<Case> cases = {
      {"lone puzzle at another level", "<puzzle id='a' level='3'/>", at(board, 1), {"a"}},
      {"without a level: level 1 on a board", "<puzzle id='a'/><puzzle id='b' level='2'/>", at(board, 1), {"a"}},
      {"without a level: no level in a learning game", "<puzzle id='a'/><puzzle id='b' level='1'/>", at(learning, 1), {"b"}},
      {"none at the level: empty on a board", "<puzzle id='a' level='2'/><puzzle id='b' level='2'/>", at(board, 1), {}},
      {"none at the level: the first in a learning game", "<puzzle id='a' level='2'/><puzzle id='b' level='2'/>",
       at(learning, 1), {"a"}},
      {"two shuffled: always reversed", "<puzzle id='a'/><puzzle id='b'/><puzzle id='c' level='2'/>", at(board, 1, true),
       {"b", "a"}},
      {"one shuffled: as it is", "<puzzle id='a'/><puzzle id='c' level='2'/>", at(board, 1, true), {"a"}},
  };
  pf::setRandom(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(games::PuzzleDeck::chosen(xml("<puzzles>" + std::string(c.puzzles) + "</puzzles>"), c.choice)), c.chosen);
  }
  EXPECT_TRUE(games::PuzzleDeck::chosen(nullptr, board).empty());
}

TEST(PuzzleDeck, CursorCyclesAndAnEmptyDeckGivesNothing) {
  games::PuzzleDeck deck;
  deck.choose(xml("<puzzles><puzzle id='a'/><puzzle id='b'/></puzzles>"), {.unlevelled = 1});
  EXPECT_EQ(deck.pIndex, 0u);
  std::vector<std::string> played;
  for (int i = 0; i < 5; ++i) played.push_back(deck.advance()->attrOr("id"));
  EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
  EXPECT_EQ(deck.pCurrentPuzzle->attrOr("id"), "a");
  deck.take({});
  EXPECT_FALSE(deck.advance());
  EXPECT_EQ(deck.pIndex, 0u);
}

TEST(Rounds, TheEndFollowsTheDelayAndAReplayKeepsTheCount) {
  nolu::testing::TempEngine engine;
  pf::Scope scope;
  games::Rounds rounds(scope);
  rounds.pIterations = 2;
  std::vector<std::string> calls;
  const auto next = [&] { calls.push_back("next " + std::to_string(rounds.pIteration)); };
  const auto completed = [&] { calls.push_back("completed"); };
  rounds.restart();
  rounds.next();
  EXPECT_TRUE(rounds.win());
  EXPECT_FALSE(rounds.win());  // won once
  rounds.endAfter(1000, next, completed);
  pf::engine().advance(990);
  EXPECT_TRUE(calls.empty());
  pf::engine().advance(20);
  EXPECT_EQ(calls, std::vector<std::string>{"next 1"});
  // The last round: the game's end instead; a replay first plays the round again uncounted.
  rounds.next();
  rounds.replay([&] { rounds.next(); });
  pf::engine().advance(rounds.endDelayMs + 10);
  EXPECT_EQ(rounds.pIteration, 2);
  EXPECT_TRUE(rounds.win());
  rounds.end(next, completed);
  // A new game meanwhile: the old round's end never comes.
  rounds.restart();
  pf::engine().advance(rounds.endDelayMs + 10);
  EXPECT_EQ(calls, std::vector<std::string>{"next 1"});
  rounds.next();
  rounds.next();
  rounds.win();
  rounds.end(next, completed);
  pf::engine().advance(rounds.endDelayMs + 10);
  EXPECT_EQ(calls, (std::vector<std::string>{"next 1", "completed"}));
}

}  // namespace
