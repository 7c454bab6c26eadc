// The tetromino puzzle on the virtual clock: the loading screen, the puzzle file's cases, pieces
// dragged onto the board and home, the hint, and a board filled to the game's end.
#include "core/booksystem/scenegames/boardgames/tangramtetris.h"

#include <gtest/gtest.h>

#include "core/booksystem/scenegames/gametestkit.h"
#include "platform/log.h"
#include "support/tempfolders.h"

using namespace nolu;

namespace {

// One 4 x 4 board of four I pieces across, a row each.
const char* kFourRows =
    R"([{"rows":4,"columns":4,"pieceNumber":4,"board":[
  [{"id":1,"type":9},{"id":1,"type":9},{"id":1,"type":9},{"id":1,"type":9}],
  [{"id":2,"type":9},{"id":2,"type":9},{"id":2,"type":9},{"id":2,"type":9}],
  [{"id":3,"type":9},{"id":3,"type":9},{"id":3,"type":9},{"id":3,"type":9}],
  [{"id":4,"type":9},{"id":4,"type":9},{"id":4,"type":9},{"id":4,"type":9}]]}])";

// One 4 x 4 board of four vertical I pieces, a column each.
const char* kFourColumns =
    R"([{"rows":4,"columns":4,"pieceNumber":4,"board":[
  [{"id":1,"type":10},{"id":2,"type":10},{"id":3,"type":10},{"id":4,"type":10}],
  [{"id":1,"type":10},{"id":2,"type":10},{"id":3,"type":10},{"id":4,"type":10}],
  [{"id":1,"type":10},{"id":2,"type":10},{"id":3,"type":10},{"id":4,"type":10}],
  [{"id":1,"type":10},{"id":2,"type":10},{"id":3,"type":10},{"id":4,"type":10}]]}])";

class TetrisTest : public gametest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    png("tetris/piecebase.png");
    png("common/instructions/dragicon.png");
    wav("snd/gamecompleted.wav", 100);
  }
  void puzzleFile(const std::string& text) { nolu::testing::writeFile(dir.file("tetris/tetrispuzzles.json"), text); }
  TangramTetris* tetris(const std::string& puzzleAttrs = "piecestoplace='2'", const std::string& attrs = "iterations='2'") {
    return game<TangramTetris>("boardgames.tangramtetris", attrs,
                               "<sound><file id='snap'>snd/snap.wav</file><file id='gameok'>snd/gameok.wav</file>"
                               "<file id='gamecompleted'>snd/gamecompleted.wav</file></sound>"
                               "<puzzle left='410' top='480' cellsize='60' " + puzzleAttrs + "/>"
                               "<piecebase width='60' height='60'>tetris/piecebase.png</piecebase>");
  }
  // Started and past the loading screen.
  TangramTetris* started(const std::string& puzzleAttrs = "piecestoplace='2'") {
    auto* g = tetris(puzzleAttrs);
    if (!g) return nullptr;
    g->startGame();
    advance(TangramTetris::kLoadingMs + 10);
    return g;
  }
  // Drags the piece so that its origin lands on the board cell plus (dx, dy) cells.
  void lay(TangramTetris& g, const TangramTetris::PiecePtr& p, tetromino::Cell at, double dx = 0, double dy = 0) {
    const pf::Point origin = p->group->localToContent(0, 0), to = g.cellContentPoint(at);
    const pf::Point c = centre(*p->pCells.front());
    auto& e = pf::engine();
    e.injectTouch("began", c.x, c.y);
    advance(600);  // grown to full size under the finger
    const double x = c.x + to.x - origin.x + dx * g.pCellSize, y = c.y + to.y - origin.y + dy * g.pCellSize;
    e.injectTouch("moved", x, y);
    e.injectTouch("ended", x, y);
  }
  // The game's own diagnostics, without its name.
  static std::vector<std::string> gameLines(const pf::PrintCapture& log) {
    std::vector<std::string> out;
    const std::string tag = "[boardgames.tangramtetris] g: ";
    for (const auto& l : log.lines())
      if (l.rfind(tag, 0) == 0) out.push_back(l.substr(tag.size()));
    return out;
  }
  static int holes(const TangramTetris& g) {
    int n = 0;
    for (const auto& row : g.pPuzzle)
      for (const auto& c : row) n += c.filled() ? 0 : 1;
    return n;
  }
};

}  // namespace

TEST_F(TetrisTest, TheLoadingScreenShowsForHalfASecond) {
  puzzleFile(kFourRows);
  auto* g = tetris();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->loadingShown()) << "from the build";
  g->startGame();
  advance(TangramTetris::kLoadingMs - 20);
  EXPECT_TRUE(g->loadingShown());
  EXPECT_TRUE(g->pPieces.empty());
  advance(40);
  EXPECT_FALSE(g->loadingShown());
  EXPECT_EQ(g->pPieces.size(), 2u);
  EXPECT_EQ(holes(*g), 8);
  EXPECT_EQ(g->pPieces[0]->group->name, "piece1");
  EXPECT_EQ(g->pPieces[1]->group->name, "piece2");
}

TEST_F(TetrisTest, AFaultyPuzzleFileLeavesTheLoadingScreenWithOneDiagnostic) {
  struct Case {
    const char* name;
    const char* file;  // null: none
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, {"the puzzle file tetris/tetrispuzzles.json is missing: no board to play"}},
      {"not JSON", "[{", {"the puzzle file tetris/tetrispuzzles.json cannot be read (not JSON): no board to play"}},
      {"an object", "{}", {"tetris/tetrispuzzles.json: not a list of puzzle records", "the puzzle file tetris/tetrispuzzles.json holds no good board: no board to play"}},
      {"an empty list", "[]", {"the puzzle file tetris/tetrispuzzles.json holds no good board: no board to play"}},
      {"ragged", R"([{"board":[[{"id":1,"type":9},{"id":1,"type":9}],[{"id":1,"type":9}]]}])",
       {"tetris/tetrispuzzles.json: record 1 skipped: rows of unequal length", "the puzzle file tetris/tetrispuzzles.json holds no good board: no board to play"}},
      {"type 20", R"([{"board":[[{"id":1,"type":20},{"id":1,"type":20},{"id":1,"type":20},{"id":1,"type":20}]]}])",
       {"tetris/tetrispuzzles.json: record 1 skipped: no type from 1 to 19 at row 1, column 1", "the puzzle file tetris/tetrispuzzles.json holds no good board: no board to play"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    std::error_code ec;
    std::filesystem::remove(dir.file("tetris/tetrispuzzles.json"), ec);
    if (c.file) puzzleFile(c.file);
    pf::PrintCapture log;
    auto* g = tetris();
    ASSERT_TRUE(g);
    EXPECT_EQ(gameLines(log), c.lines);
    log.clear();
    g->startGame();
    advance(2000);
    EXPECT_TRUE(g->loadingShown());
    EXPECT_TRUE(g->pPieces.empty());
    EXPECT_EQ(g->rounds.pIteration, 0);
    EXPECT_EQ(gameLines(log), std::vector<std::string>{"no board to play"});
  }
  // A good file plays.
  layers.clear();
  puzzleFile(kFourRows);
  pf::PrintCapture log;
  auto* g = started();
  ASSERT_TRUE(g);
  EXPECT_TRUE(gameLines(log).empty());
  EXPECT_EQ(g->pPieces.size(), 2u);
}

TEST_F(TetrisTest, PiecesToPlaceIsOneToFive) {
  puzzleFile(kFourRows);
  struct Case {
    const char* attr;
    int pieces;
    bool diagnostic;
  };
  for (const auto& c : std::vector<Case>{{"piecestoplace='0'", 1, true}, {"piecestoplace='3'", 3, false},
                                         {"piecestoplace='4'", 4, false}, {"piecestoplace='7'", 4, true}, {"", 3, false}}) {
    SCOPED_TRACE(c.attr);
    layers.clear();
    pf::PrintCapture log;
    auto* g = started(c.attr);
    ASSERT_TRUE(g);
    EXPECT_EQ(static_cast<int>(g->pPieces.size()), c.pieces) << "above pieceNumber: every piece";
    EXPECT_EQ(holes(*g), 4 * c.pieces);
    EXPECT_EQ(!gameLines(log).empty(), c.diagnostic);
  }
}

TEST_F(TetrisTest, APieceLiesWithinHalfACellAndGoesHomeOtherwise) {
  puzzleFile(kFourRows);
  auto* g = started("piecestoplace='1'");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->pPieces.size(), 1u);
  auto piece = g->pPieces[0];
  // The hole is one whole row: find it.
  int row = 0;
  for (int r = 1; r <= 4; ++r)
    if (!g->pPuzzle[r - 1][0].filled()) row = r;
  ASSERT_GT(row, 0);
  // Off by a cell down (over filled cells or off the board): home, at its side scale.
  lay(*g, piece, {row, 1}, 0, 1);
  EXPECT_FALSE(piece->onBoard());
  advance(TangramTetris::kHomeMs + 50);
  EXPECT_NEAR(piece->group->x, piece->pOriginal.x, 0.01);
  EXPECT_NEAR(piece->group->xScale, TangramTetris::kSideScale, 0.01);
  // 0.49 of a cell off: laid, with its snap.
  lay(*g, piece, {row, 1}, 0.49, -0.49);
  EXPECT_TRUE(piece->onBoard());
  EXPECT_EQ(piece->group->parent(), g->pPuzzleRepresentation.get());
  EXPECT_EQ(countOf("gameIterationOK"), 1);
}

TEST_F(TetrisTest, AVerticalIOnTheBottomRowGoesHomeAndTheGameGoesOn) {
  puzzleFile(kFourColumns);
  auto* g = started("piecestoplace='1'");
  ASSERT_TRUE(g);
  auto piece = g->pPieces.at(0);
  int column = 0;
  for (int c = 1; c <= 4; ++c)
    if (!g->pPuzzle[0][c - 1].filled()) column = c;
  lay(*g, piece, {4, column});
  EXPECT_FALSE(piece->onBoard());
  EXPECT_EQ(holes(*g), 4);
  lay(*g, piece, {1, column});
  EXPECT_TRUE(piece->onBoard());
  EXPECT_EQ(holes(*g), 0);
}

TEST_F(TetrisTest, LiftingAPieceReopensItsHolesAndEitherPieceFillsEitherHole) {
  puzzleFile(kFourRows);
  auto* g = started("piecestoplace='2'");
  ASSERT_TRUE(g);
  std::vector<int> rows;
  for (int r = 1; r <= 4; ++r)
    if (!g->pPuzzle[r - 1][0].filled()) rows.push_back(r);
  ASSERT_EQ(rows.size(), 2u);
  auto a = g->pPieces[0], b = g->pPieces[1];
  lay(*g, a, {rows[1], 1});  // the second piece's hole, as likely as not
  ASSERT_TRUE(a->onBoard());
  EXPECT_EQ(holes(*g), 4);
  // Taken off again: its cells are holes once more.
  const pf::Point c = centre(*a->pCells.front());
  pf::engine().injectTouch("began", c.x, c.y);
  EXPECT_FALSE(a->onBoard());
  EXPECT_EQ(holes(*g), 8);
  pf::engine().injectTouch("ended", c.x + 500, c.y);
  lay(*g, b, {rows[1], 1});
  lay(*g, a, {rows[0], 1});
  EXPECT_EQ(holes(*g), 0);
  EXPECT_EQ(countOf("gameIterationOK"), 1);
  EXPECT_TRUE(g->rounds.pGameFinished) << "no more drags";
  // The next board 2500 ms on, through its loading screen; the last one ends the game.
  advance(2500 + TangramTetris::kLoadingMs + 10);
  EXPECT_EQ(g->rounds.pIteration, 2);
  EXPECT_EQ(holes(*g), 8);
  for (auto& p : std::vector<TangramTetris::PiecePtr>(g->pPieces)) {
    for (int r = 1; r <= 4; ++r)
      if (!g->pPuzzle[r - 1][0].filled()) {
        lay(*g, p, {r, 1});
        break;
      }
  }
  EXPECT_EQ(holes(*g), 0);
  advance(2510);
  EXPECT_EQ(countOf("gameCompleted"), 1);
  EXPECT_EQ(texts.back(), "gameCompleted params=(table)");
}

TEST_F(TetrisTest, APieceLaidWithinASecondKeepsTheHintFromEverShowing) {
  puzzleFile(kFourRows);
  auto* g = started("piecestoplace='1'");
  ASSERT_TRUE(g);
  ASSERT_TRUE(g->hint);
  auto icon = g->hint->pIcon;
  ASSERT_TRUE(icon);
  int row = 0;
  for (int r = 1; r <= 4; ++r)
    if (!g->pPuzzle[r - 1][0].filled()) row = r;
  lay(*g, g->pPieces[0], {row, 1});  // 600 ms of the second
  EXPECT_FALSE(g->hint);
  EXPECT_FALSE(g->pInstructions);
  advance(3000);
  EXPECT_FALSE(icon->isVisible && icon->alpha > 0 && icon->parent());
}

TEST_F(TetrisTest, TheHintStartsASecondAfterTheBoard) {
  puzzleFile(kFourRows);
  auto* g = started("piecestoplace='1'");
  ASSERT_TRUE(g && g->hint && g->hint->pIcon);
  EXPECT_FALSE(g->hint->pIcon->isVisible);
  advance(TangramTetris::kHintDelayMs);
  EXPECT_TRUE(g->hint->pIcon->isVisible);
}
