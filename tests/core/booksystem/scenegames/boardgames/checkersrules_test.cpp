/*
 * Checks the checkers rules on plain boards, with no game or drawing involved. A board is written
 * as eight rows from the top, parted by slashes, with small letters for soldiers and a capital for
 * a queen; squares are named row,column from 1. Each test goes from such a board through
 * getPlayableSquares to the options of its counters, and the later ones pass an option on to
 * isEndStep, movesUpTo or applyMove.
 */
#include "core/booksystem/scenegames/boardgames/checkersrules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace nolu::checkers;

namespace {

// "kills:r,c r,c ..." with "*" after a stop square.
std::string optionText(const Option& o) {
  std::string out = std::to_string(o.kills) + ":";
  for (std::size_t i = 0; i < o.moves.size(); ++i) {
    const auto& m = o.moves[i];
    // A queen's option may begin "1:7,2 6,3 5,4 4,5*", one capture with the star on the first
    // square where she may stop.
    out += (i ? " " : "") + std::to_string(m.row) + "," + std::to_string(m.column) + (m.stop ? "*" : "");
  }
  return out;
}

// Writes one entry per option, not per counter, so a soldier with two moves appears twice, as "6,3
// 0:5,2" and "6,3 0:5,4".
std::vector<std::string> playableText(const std::vector<Playable>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps)
    for (const auto& o : p.options) out.push_back(std::to_string(p.square.row) + "," + std::to_string(p.square.column) + " " + optionText(o));
  return out;
}

TEST(CheckersRules, StartPositionOnlyTheFrontSoldiersMove) {
  const Board b = Board::start();
  EXPECT_EQ(b.text(), ".b.b.b.b/b.b.b.b./.b.b.b.b/......../......../w.w.w.w./.w.w.w.w/w.w.w.w.");
  EXPECT_EQ(playableText(getPlayableSquares(b, Color::White)),
            (std::vector<std::string>{"6,1 0:5,2", "6,3 0:5,2", "6,3 0:5,4", "6,5 0:5,4", "6,5 0:5,6", "6,7 0:5,6",
                                      "6,7 0:5,8"}));
  EXPECT_EQ(playableText(getPlayableSquares(b, Color::Black)),
            (std::vector<std::string>{"3,2 0:4,1", "3,2 0:4,3", "3,4 0:4,3", "3,4 0:4,5", "3,6 0:4,5", "3,6 0:4,7",
                                      "3,8 0:4,7"}));
}

TEST(CheckersRules, PlayableOptions) {
  // The steps hold the captured squares as well as the landings: in "6,3 2:5,4 4,5 3,4 2,3" the
  // counters on 5,4 and 3,4 are taken and the soldier lands on 4,5 and 2,3. The order of options
  // matters, since the lists are compared whole.
  struct Case {
    const char* what;
    const char* board;
    Color side;
    std::vector<std::string> options;
  } cases[] = {
      {"a soldier's chain branches left and right after its first capture",
       "......../......../...b.b../......../...b..../..w...../......../........", Color::White,
       {"6,3 2:5,4 4,5 3,4 2,3", "6,3 2:5,4 4,5 3,6 2,7"}},
      {"two captures on the first step are two options, the left one first",
       "......../......../......../......../.b.b..../..w...../......../........", Color::White,
       {"6,3 1:5,2 4,1", "6,3 1:5,4 4,5"}},
      {"only the longest capture of all counters remains, no simple move",
       "......../......../.....b../......../.b...b../w...w.../.......w/........", Color::White,
       {"6,5 2:5,6 4,7 3,6 2,5"}},
      {"black captures downwards",
       "......../......../..b...../...w..../......../......../......../........", Color::Black,
       {"3,3 1:4,4 5,5"}},
      {"after her last capture a queen may stop on the landing or beyond it",
       "......../......../......../......../...b..../......../......../W.......", Color::White,
       {"8,1 1:7,2 6,3 5,4 4,5* 3,6* 2,7* 1,8*"}},
      {"a queen that can capture again must, along the continuation",
       "......../......../...b..../......../...b..../......../......../W.......", Color::White,
       {"8,1 2:7,2 6,3 5,4 4,5 3,4 2,3* 1,2*"}},
      {"a ring of four is captured once each, captured counters and her start blocking",
       "......../......../......../...b.b../......../...b.b../W......./........", Color::White,
       {"7,1 4:6,2 5,3 4,4 3,5 4,6 5,7 6,6 7,5 6,4 5,3* 4,2* 3,1*"}},
      {"a queen without captures slides along every diagonal",
       "......../......../......../......../...W..../......../......../........", Color::White,
       {"5,4 0:4,3 3,2 2,1", "5,4 0:4,5 3,6 2,7 1,8", "5,4 0:6,3 7,2 8,1", "5,4 0:6,5 7,6 8,7"}},
      {"a queen blocked by her own soldier leaves the move to it",
       "......../......../......../......../......../......../.w....../W.......", Color::White,
       {"7,2 0:6,1", "7,2 0:6,3"}},
      {"no move: the side has nothing to play",
       ".b....../w......./......../......../......../......../......../........", Color::White, {}},
      {"no counters: nothing to play", "......../......../......../......../......../......../......../w.......",
       Color::Black, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(playableText(getPlayableSquares(Board::fromText(c.board), c.side)), c.options) << c.what;
  }
}

TEST(CheckersRules, TwoChainsEndingOnOneSquareKeepTheLeftFirst) {
  // White at 7,4: left over 6,3 to 5,2 then right over 4,3 to 3,4; right over 6,5 to 5,6 then
  // left over 4,5 to 3,4.
  const Board b = Board::fromText("......../......../......../..b.b.../......../..b.b.../...w..../........");
  // Both chains take two counters and end on 3,4, yet both stay as options because their paths
  // differ.
  EXPECT_EQ(playableText(getPlayableSquares(b, Color::White)),
            (std::vector<std::string>{"7,4 2:6,3 5,2 4,3 3,4", "7,4 2:6,5 5,6 4,5 3,4"}));
}

TEST(CheckersRules, EndSteps) {
  const Board b = Board::fromText("......../......../......../......../...b..../......../......../W.......");
  const auto ps = getPlayableSquares(b, Color::White);
  ASSERT_EQ(ps.size(), 1u);
  const Option& o = ps[0].options[0];
  const Piece queen{Color::White, true}, soldier{Color::White, false};
  std::string ends;
  for (std::size_t i = 0; i < o.moves.size(); ++i) ends += isEndStep(queen, o, i) ? 'e' : '-';
  // The steps are 7,2 6,3 5,4 4,5 3,6 2,7 1,8. The first three lead up to and onto the captured
  // counter on 5,4, so a stop is possible from index 3 on.
  EXPECT_EQ(ends, "---eeee");
  // A soldier may end only on the last step, even where the option marks a stop for a queen.
  EXPECT_FALSE(isEndStep(soldier, o, 3));
  EXPECT_TRUE(isEndStep(soldier, o, 6));
  Option slide;
  slide.moves = {{7, 2}, {6, 3}};
  EXPECT_TRUE(isEndStep(queen, slide, 0));
  // The step at index 3 is included, which makes four.
  EXPECT_EQ(movesUpTo(o, 3).size(), 4u);
}

TEST(CheckersRules, APlayedMoveCapturesAndCrownsAtItsEnd) {
  Board b = Board::fromText("......../..b...../.w....../......../......../......../......../........");
  const auto ps = getPlayableSquares(b, Color::White);
  ASSERT_EQ(playableText(ps), (std::vector<std::string>{"3,2 1:2,3 1,4"}));
  // The capture over 2,3 ends on row 1, so the call returns true for the crowning and the soldier
  // becomes W.
  EXPECT_TRUE(applyMove(b, {3, 2}, ps[0].options[0].moves));
  EXPECT_EQ(b.text(), "...W..../......../......../......../......../......../......../........");
  // A queen's move crowns nothing; a queen stopping early keeps the squares beyond.
  Board q = Board::fromText("......../......../......../......../...b..../......../......../W.......");
  // The option is copied, so it does not depend on the list returned by the call.
  const auto opt = getPlayableSquares(q, Color::White)[0].options[0];
  // The steps up to index 3 end on 4,5, the landing right behind the captured counter, and she
  // stays there although the option runs on to 1,8.
  EXPECT_FALSE(applyMove(q, {8, 1}, movesUpTo(opt, 3)));
  EXPECT_EQ(q.text(), "......../......../......../....W.../......../......../......../........");
}

}  // namespace
