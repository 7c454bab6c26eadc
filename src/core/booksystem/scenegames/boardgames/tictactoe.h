#pragma once
// Noughts and crosses against the computer. The child always moves first; a line of three for
// the child completes the game, a line for the computer or a full board shows the end screen
// for 3000 ms and starts the game again. The rules live in tictactoerules.h.
//
// How well the computer plays is the puzzle's `computeraccuracy`, a percentage; a puzzle
// without one plays at tictactoe::kDefaultAccuracy (50). The end screen covers the whole
// visible screen wherever the item stands; its text lies at the `defeattext` element's `left`,
// `top` in the game area. The game draws no grid: the board belongs to the scene. Cells are
// named "cell" + row + "_" + column for the runner.
#include <array>
#include <memory>
#include <string>

#include "core/booksystem/scenegames/boardgames/gameabstract.h"
#include "core/booksystem/scenegames/boardgames/tictactoerules.h"

namespace nolu {

class SimpleTextItem;
namespace instructions {
class Tap;
}

class TicTacToe : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.tictactoe";
  static constexpr double kComputerDelayMs = 1500, kEndDelayMs = 1000, kRestartDelayMs = 3000;
  static constexpr double kUserScale = 0.7, kUserPopMs = 500, kComputerPopMs = 700;

  struct CellRecord {
    double x = 0, y = 0;            // the centre in the board group
    std::shared_ptr<pf::Image> counter;  // the counter lying on it
    tictactoe::Side owner = tictactoe::Side::None;
  };

  TicTacToe();
  ~TicTacToe() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  void onTapSquare(int row, int column);
  void computersTurn();
  void checkEndGame();
  void playEndGameAnimation(const tictactoe::Outcome& outcome);
  void defeatAnimation1(bool isDraw);
  tictactoe::Board board() const;
  bool endScreenShown() const { return pDefeatScreen && pDefeatScreen->isVisible; }
  const std::string& endText() const;

  std::array<std::array<CellRecord, 3>, 3> pBoard;
  pf::GroupPtr pBoardGroup;
  tictactoe::Side pTurn = tictactoe::Side::User;
  int pComputerAccuracy = 0;
  pf::GroupPtr pDefeatScreen;
  std::unique_ptr<SimpleTextItem> pText;
  std::string pLooseText, pDrawnText;
  instructions::Tap* hint = nullptr;  // the base's pInstructions, while it lasts

 private:
  void layCounter(int row, int column, tictactoe::Side side);
  double cellWidth_ = 200, cellHeight_ = 200, offset_ = 0, boardLeft_ = 666, boardTop_ = 480;
  std::string userFile_, computerFile_;
  double userW_ = 0, userH_ = 0, computerW_ = 0, computerH_ = 0;
};

}  // namespace nolu
