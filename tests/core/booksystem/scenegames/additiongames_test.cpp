/*
 * Checks two addition games, first their number rules with no game built, then whole rounds made
 * from small pieces of XML. The rule tests run tables of cases against deal, readRange and
 * drawSums. The round tests go through a fixture whose builder writes the document, creates the
 * game and starts it; they then read its cards or pieces directly, drag them by content
 * coordinates and move the clock with advance before looking at positions and reported events.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/booksystem/scenegames/additionanditemscount.h"
#include "core/booksystem/scenegames/additionpuzzle.h"
#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/particles.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

// ---------------------------------------------------------------- addition and items count

TEST(AdditionDeal, SumsCountsAndPlaces) {
  // The expected number of cards is the smaller of max - 1 and positions, since the counts run
  // from 2 to max without repeats. For max 10 on 3 positions that is 3, for max 3 on 4 positions
  // it is 2.
  struct Case {
    int max, positions;
    std::size_t cards;
    int lowestSum, highestSum;
  };
  const std::vector<Case> cases = {
      {3, 4, 2, 2, 3},    // the other count is the remaining one of 2 and 3
      {10, 3, 3, 2, 10},  // the default range
      {2, 4, 1, 2, 2},    // 1 + 1, no other count
      {5, 4, 4, 2, 5},    // other counts exactly fill the positions
  };
  pf::setRandom(nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max);
    std::set<int> sums;
    // Sixty seeds give the draws enough spread to reach both ends of the sum range, which are
    // compared exactly after the loop. For max 10 there are nine possible sums, so a few seeds
    // could miss an end although the deal is right.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      pf::random().seed(seed);
      auto d = AdditionAndItemsCount::deal(c.max, c.positions);
      ASSERT_TRUE(d);
      sums.insert(d->sum);
      EXPECT_EQ(d->a + d->b, d->sum);
      EXPECT_GE(d->a, 1);
      EXPECT_GE(d->b, 1);
      ASSERT_EQ(d->counts.size(), c.cards);
      EXPECT_EQ(d->counts[0], d->sum);
      EXPECT_EQ(std::set<int>(d->counts.begin(), d->counts.end()).size(), c.cards);  // one right card
      for (int n : d->counts) EXPECT_TRUE(n >= 2 && n <= c.max);
      std::set<int> places(d->positions.begin(), d->positions.end());
      ASSERT_EQ(places.size(), c.cards);
      EXPECT_EQ(*places.rbegin(), static_cast<int>(c.cards));
    }
    EXPECT_EQ(*sums.begin(), c.lowestSum);
    EXPECT_EQ(*sums.rbegin(), c.highestSum);
  }
  // Both addends are at least 1, so max 1 leaves no sum to deal, and without positions there is no
  // place for a card.
  EXPECT_FALSE(AdditionAndItemsCount::deal(1, 4));
  EXPECT_FALSE(AdditionAndItemsCount::deal(5, 0));
  EXPECT_EQ(AdditionAndItemsCount::perLine(5), 3);
  EXPECT_EQ(AdditionAndItemsCount::perLine(4), 4);
  EXPECT_EQ(AdditionAndItemsCount::perLine(9), 5);
}

// Fixture for rounds with one answer slot. Its readers depend on the order of a card's children:
// child 0 is the background and child 1 the block of pictures.
class AdditionTest : public GameFixture {
 protected:
  // Positions stand in one row at x 200, 450, 700 and so on. Two kinds of picture are the default,
  // so that their cycling over three cards can be seen. The result may be null, in which case the
  // game is not started.
  AdditionAndItemsCount* addition(const std::string& puzzle, const std::string& kinds = "<item width='40' height='40'>apple.png</item><item width='40' height='40'>pear.png</item>",
                                  int positions = 3) {
    std::string pos;
    for (int i = 0; i < positions; ++i) pos += "<position x='" + std::to_string(200 + 250 * i) + "' y='500'/>";
    auto* g = game<AdditionAndItemsCount>(
        "additionanditemscount", "iterations='2'",
        std::string(kSounds) + "<solutionimage left='800' top='200' width='200' height='160'>slot.png</solutionimage>" +
            "<solutiontext left='400' top='200' fontsize='60'/>" + "<statementpositions>" + pos + "</statementpositions>" +
            "<countableitems>" + kinds + "</countableitems><puzzles>" + puzzle + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  // The slot's coordinates belong to pGameGroup, while a drag is given in content coordinates,
  // hence the conversion.
  pf::Point slot(AdditionAndItemsCount& g) { return g.pGameGroup->localToContent(g.answerSlot.x, g.answerSlot.y); }
  // Returns -1 when the second child is no group, so a missing block cannot pass for a card with
  // no pictures.
  static int picturesOn(const AdditionAndItemsCount::Card& c) {
    auto block = std::dynamic_pointer_cast<pf::Group>(c.group->childAt(1));
    return block ? static_cast<int>(block->numChildren()) : -1;
  }
  // Goes down from the block to its first picture and that picture's image. The card must already
  // have a block with at least one picture in it.
  static std::string kindOn(const AdditionAndItemsCount::Card& c) {
    auto block = std::dynamic_pointer_cast<pf::Group>(c.group->childAt(1));
    auto pic = std::dynamic_pointer_cast<pf::Group>(block->childAt(0));
    auto img = std::dynamic_pointer_cast<pf::Image>(pic->childAt(0));
    return img ? img->file : "";
  }
};

TEST_F(AdditionTest, RoundShowsTheAdditionAndCardsWithTheirCounts) {
  auto* g = addition("<puzzle max='6'><base width='200' height='150'>card.png</base></puzzle>");
  ASSERT_EQ(g->cards.size(), 3u);
  const auto& right = g->cards[0];
  EXPECT_TRUE(right.right);
  const auto& d = g->statement;
  // For 2 + 3 the text is "2 + 3 = ". The first number ends at the first space; the second starts
  // two characters after the plus sign, and stoi stops at the space behind it.
  const int a = std::stoi(d.substr(0, d.find(' '))), b = std::stoi(d.substr(d.find('+') + 2));
  EXPECT_EQ(d, std::to_string(a) + " + " + std::to_string(b) + " = ");
  EXPECT_EQ(a + b, right.count);
  for (const auto& c : g->cards) {
    EXPECT_EQ(picturesOn(c), c.count);
    EXPECT_DOUBLE_EQ(c.group->x, c.home.x);
    // The block fits the card's background with its margin.
    auto block = c.group->childAt(1);
    const pf::Bounds bb = block->contentBounds(), card = c.group->childAt(0)->contentBounds();
    EXPECT_LE(bb.width(), card.width() - 20 + 1e-6);
    EXPECT_LE(bb.height(), card.height() - 20 + 1e-6);
    // At least one side must touch the limit, so a block that is merely small enough fails. For a
    // card of 200 by 150 the limits are 180 and 130.
    EXPECT_TRUE(std::abs(bb.width() - (card.width() - 20)) < 1e-6 || std::abs(bb.height() - (card.height() - 20)) < 1e-6);
  }
  // Kinds cycle over the cards: the first and third show the same.
  EXPECT_EQ(kindOn(g->cards[0]), kindOn(g->cards[2]));
  EXPECT_NE(kindOn(g->cards[0]), kindOn(g->cards[1]));
}

TEST_F(AdditionTest, FewerCardsThanPositionsUseTheLastPositions) {
  // With max 3 the only counts are 2 and 3, which makes two cards for positions at x 200, 450, 700
  // and 950. Both must stand at 700 or beyond.
  auto* g = addition("<puzzle max='3'><base width='200' height='150'>card.png</base></puzzle>", "<item width='40' height='40'>apple.png</item>", 4);
  ASSERT_EQ(g->cards.size(), 2u);
  // Positions count from the last element: the first two of the document stay empty.
  for (const auto& c : g->cards) EXPECT_GE(c.home.x, 200 + 250 * 2);
}

TEST_F(AdditionTest, DroppingCards) {
  auto* g = addition("<puzzle max='6'><base width='200' height='150'>card.png</base></puzzle>");
  // Index 0 holds the right card, so index 1 is a wrong one whatever was dealt.
  auto& wrong = g->cards[1];
  dragTo(*wrong.group, slot(*g));
  EXPECT_EQ(countOf("gameKO"), 1);
  EXPECT_EQ(activeChannels(), 1);  // "snap"
  advance(450);
  EXPECT_DOUBLE_EQ(wrong.group->x, wrong.home.x);
  EXPECT_DOUBLE_EQ(wrong.group->alpha, 1);
  // The right card, at the slot's radius and on the slot: the drop contract's table
  // (dropcontract_test.cpp).
}

TEST_F(AdditionTest, PuzzleWithoutASumIsLeftOut) {
  pf::PrintCapture log;
  auto* g = addition("<puzzle max='1' level='1'><base width='200' height='150'>card.png</base></puzzle>"
                     "<puzzle max='4' level='2'><base width='200' height='150'>card.png</base></puzzle>");
  EXPECT_TRUE(log.contains("leaves no sum"));
  EXPECT_EQ(g->rounds.pIteration, 1);  // level 1 falls back on the playable puzzle
  // The remaining puzzle has max 4, so the counts 2, 3 and 4 fill the three positions.
  EXPECT_EQ(g->cards.size(), 3u);
}

// ---------------------------------------------------------------- addition puzzle

TEST(AdditionPuzzleRules, RangesAndSums) {
  // An empty range means the puzzle is refused. A range too short for n different sums has its max
  // raised first: 3 raised by 4 gives the 7 of the first case, whereas 2 raised by 3 gives 5,
  // still below a min of 9.
  struct Case {
    const char* xml;
    int n;
    std::optional<std::pair<int, int>> range;
  };
  const std::vector<Case> cases = {
      {"<puzzle min='2' max='3'/>", 4, std::pair{2, 7}},
      {"<puzzle min='2' max='9'/>", 4, std::pair{2, 9}},
      {"<puzzle min='1' max='9'/>", 3, std::nullopt},
      {"<puzzle min='9' max='2'/>", 3, std::nullopt},  // still too short after raising max
      {"<puzzle min='2' max='9'/>", 0, std::nullopt},
      {"<puzzle min='nan' max='1e300'/>", 4, std::pair{2, 10000}},  // the default; clamped, not cast
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    std::string why;
    auto r = AdditionPuzzle::readRange(*layertest::xml(c.xml), c.n, &why);
    ASSERT_EQ(r.has_value(), c.range.has_value());
    if (r) {
      EXPECT_EQ(std::pair(r->min, r->max), *c.range);
      auto sums = AdditionPuzzle::drawSums(*r, c.n);
      // A set as large as n shows that no sum was drawn twice; two equal sums would give two
      // pieces with the same answer.
      EXPECT_EQ(std::set<int>(sums.begin(), sums.end()).size(), static_cast<std::size_t>(c.n));
      for (int s : sums) EXPECT_TRUE(s >= r->min && s <= r->max);
    } else {
      EXPECT_FALSE(why.empty());
    }
  }
}

class AdditionPuzzleTest : public GameFixture {
 protected:
  // Start positions lie on y 550 and final positions on y 150, both at x 150, 350, 550 and so on.
  // Their numbers are separate arguments so that a test can make them differ. The pointer may be
  // null.
  AdditionPuzzle* puzzle(const std::string& puzzles, int backgrounds = 3, int initial = 3, int final = 3,
                         const std::string& attrs = "iterations='5'") {
    std::string from, to, bgs;
    for (int i = 0; i < initial; ++i) from += "<position x='" + std::to_string(150 + 200 * i) + "' y='550'/>";
    for (int i = 0; i < final; ++i) to += "<position x='" + std::to_string(150 + 200 * i) + "' y='150'/>";
    for (int i = 1; i <= backgrounds; ++i)
      bgs += "<item left='560' top='300' width='600' height='400'>bg" + std::to_string(i) + ".png</item>";
    auto* g = game<AdditionPuzzle>("additionpuzzle", attrs,
                                   std::string(kSounds) + "<initialpositions>" + from + "</initialpositions><finalpositions>" +
                                       to + "</finalpositions><backgrounds>" + bgs +
                                       "</backgrounds><piecebase width='150' height='100'>piece.png</piecebase>"
                                       "<textstyle left='0' top='-10' width='140' fontsize='40'/><puzzles>" +
                                       puzzles + "</puzzles>");
    if (g) g->startGame2(1);
    return g;
  }
  pf::Point targetOf(AdditionPuzzle& g, const AdditionPuzzle::Piece& p) {
    return g.roundGroup->localToContent(p.target.x, p.target.y);
  }
  // The background is the first child of the round's group, with its image as its own first child.
  // If either cast fails the name is empty.
  static std::string backgroundFile(AdditionPuzzle& g) {
    auto bg = std::dynamic_pointer_cast<pf::Group>(g.roundGroup->childAt(0));
    auto img = bg ? std::dynamic_pointer_cast<pf::Image>(bg->childAt(0)) : nullptr;
    return img ? img->file : "";
  }
};

TEST_F(AdditionPuzzleTest, RoundLaysOutDistinctSumsOverThePicture) {
  auto* g = puzzle("<puzzle min='2' max='3'/>");
  ASSERT_EQ(g->pPieces.size(), 3u);
  // Positions are collected as whole x values; neighbours are 200 apart, so cutting off fractions
  // cannot merge two of them.
  std::set<int> sums, homes, targets;
  for (auto& p : g->pPieces) {
    sums.insert(p.sum);
    homes.insert(static_cast<int>(p.home.x));
    targets.insert(static_cast<int>(p.target.x));
    EXPECT_EQ(p.a + p.b, p.sum);
    EXPECT_DOUBLE_EQ(p.result->x, p.target.x);
    auto text = std::dynamic_pointer_cast<pf::Group>(p.group->childAt(1));
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->y, -10);
  }
  EXPECT_EQ(sums.size(), 3u);
  EXPECT_EQ(homes.size(), 3u);
  EXPECT_EQ(targets.size(), 3u);
  // Background first, then each addition piece with its result piece above it.
  EXPECT_EQ(g->roundGroup->childAt(0)->name, "background");
  EXPECT_EQ(g->roundGroup->childAt(1)->name, "draggable1");
  EXPECT_EQ(g->roundGroup->childAt(2)->name, "result1");
}

TEST_F(AdditionPuzzleTest, SumOfTwoIsOnePlusOne) {
  // A range of 2 to 2 leaves one sum, and addends of at least 1 leave one way to split it.
  auto* g = puzzle("<puzzle min='2' max='2'/>", 1, 1, 1);
  ASSERT_EQ(g->pPieces.size(), 1u);
  EXPECT_EQ(g->pPieces[0].a, 1);
  EXPECT_EQ(g->pPieces[0].b, 1);
}

TEST_F(AdditionPuzzleTest, BackgroundsCycleOnePerRound) {
  struct Case {
    int backgrounds;
    std::vector<std::string> files;
  };
  for (const Case& c : std::vector<Case>{{3, {"bg1.png", "bg2.png", "bg3.png", "bg1.png", "bg2.png"}},
                                         {1, {"bg1.png", "bg1.png", "bg1.png", "bg1.png", "bg1.png"}}}) {
    layers.clear();
    auto* g = puzzle("<puzzle min='2' max='9' level='1'/><puzzle min='3' max='9' level='1'/>", c.backgrounds);
    std::vector<std::string> seen;
    for (int r = 0; r < 5; ++r) {
      // The picture is noted before moving on, so the first entry belongs to the first round. With
      // three pictures the fourth round shows bg1.png again.
      seen.push_back(backgroundFile(*g));
      g->nextIteration();
    }
    EXPECT_EQ(seen, c.files);
    g->startGame2(1);  // a new game starts again at the first picture
    EXPECT_EQ(backgroundFile(*g), "bg1.png");
  }
}

TEST_F(AdditionPuzzleTest, PlacingPieces) {
  // One iteration makes the third right drop the end of the whole game, not only of a round.
  auto* g = puzzle("<puzzle min='2' max='9'/>", 3, 3, 3, "iterations='1'");
  auto& p1 = g->pPieces[0];
  auto& p2 = g->pPieces[1];
  auto& p3 = g->pPieces[2];
  // On another result piece: wrong.
  dragTo(*p1.group, targetOf(*g, p2));
  EXPECT_EQ(countOf("gameKO"), 1);
  advance(450);
  EXPECT_DOUBLE_EQ(p1.group->x, p1.home.x);
  dragTo(*p1.group, targetOf(*g, p1));
  EXPECT_TRUE(p1.solved);
  EXPECT_FALSE(p1.group->isVisible);
  EXPECT_FALSE(p1.result->isVisible);
  EXPECT_EQ(countOf("gameOK"), 1);
  // A placed piece takes no more touches.
  pf::engine().injectTouch("began", p1.home.x, p1.home.y);
  pf::engine().injectTouch("ended", p1.home.x, p1.home.y);
  EXPECT_EQ(countOf("gameKO"), 1);
  dragTo(*p2.group, targetOf(*g, p2));
  dragTo(*p3.group, targetOf(*g, p3));
  // The last right drop wins the round instead of a "gameOK".
  EXPECT_EQ(countOf("gameOK"), 2);
  EXPECT_EQ(g->stars.points.size(), 3u);
  EXPECT_EQ(countOf("gameIterationOK"), 0);
  advance(2600);
  EXPECT_EQ(countOf("gameCompleted"), 1);
}

TEST_F(AdditionPuzzleTest, FewerFinalPositionsPlayFewerPieces) {
  pf::PrintCapture log;
  // Four pieces could start but only two have a place to go, so the smaller number decides.
  auto* g = puzzle("<puzzle min='2' max='9'/>", 1, 4, 2);
  EXPECT_TRUE(log.contains("finalpositions holds 2 positions for 4 pieces"));
  EXPECT_EQ(g->pPieces.size(), 2u);
}

TEST_F(AdditionPuzzleTest, PuzzleWithSumsBelowTwoIsLeftOut) {
  pf::PrintCapture log;
  auto* g = puzzle("<puzzle min='1' max='5'/>");
  EXPECT_TRUE(log.contains("a sum below 2"));
  // The only puzzle was refused, so no piece exists and no round has begun.
  EXPECT_TRUE(g->pPieces.empty());
  EXPECT_EQ(g->rounds.pIteration, 0);
}

}  // namespace

namespace {

TEST_F(AdditionTest, RightDropStartsStarsWhereTheCardWasDropped) {
  png("particles/star.png");
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the game is built.
  std::ofstream(dir.file("particles/stars.json"))
      << R"({"textureFileName": "star.png", "maxParticles": 20, "duration": 0.2, "particleLifespan": 0.5})";
  auto* g = addition("<puzzle max='6'><base width='200' height='150'>card.png</base></puzzle>");
  const std::size_t before = g->roundGroup->numChildren();
  dragTo(*g->cards[0].group, slot(*g));
  ASSERT_EQ(g->roundGroup->numChildren(), before + 1);
  auto stars = std::dynamic_pointer_cast<pf::ParticleEmitter>(g->roundGroup->children().back());
  ASSERT_TRUE(stars);
  EXPECT_NEAR(stars->x, g->answerSlot.x, 1e-6);
  EXPECT_NEAR(stars->y, g->answerSlot.y, 1e-6);
}

}  // namespace
