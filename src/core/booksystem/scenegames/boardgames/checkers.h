#pragma once
// Checkers against the computer on an 8 x 8 board: the child plays white from the bottom, the
// computer answers at once with a random legal move. Capturing is compulsory and only the
// longest captures may be played; a soldier reaching the far row is crowned. A side whose turn
// comes without a legal move loses: the child's win reports "gameCompleted", the computer's
// shows "YOU LOST!" and a new game begins. There is no draw. The rules live in checkersrules.h.
//
// The defeat screen darkens the whole screen wherever the item stands. Squares are named
// "square" + row + "_" + column for the runner.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/boardgames/checkersrules.h"
#include "core/booksystem/scenegames/boardgames/gameabstract.h"

namespace nolu {

class Checkers : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.checkers";
  static constexpr double kStepMs = 500, kEatDelayMs = 250, kEatMs = 100;
  static constexpr double kEndDelayMs = 1000, kNewGameMs = 3500;
  static constexpr double kFrameWidth = 748, kFrameHeight = 777, kFrameX = 718, kFrameY = 498;
  static constexpr double kFrameMargin = 8;  // kept clear above and below a frame that had to shrink

  // How the board and its frame stand on the part of the stage the screen shows (stage rows
  // bandTop to bandBottom): as laid out when the frame lies wholly within it; else shrunk
  // about the frame's centre, when it must, to fit within the margins, and centred on it.
  struct FrameFit {
    double scale = 1, shiftY = 0;
  };
  static FrameFit fitFrame(double bandTop, double bandBottom);

  struct Counter {
    pf::GroupPtr group;
    pf::ObjectPtr crown;
    checkers::Color pColor = checkers::Color::None;
    bool queen = false;  // pType "queen"; a soldier otherwise
  };
  using CounterPtr = std::shared_ptr<Counter>;
  struct Square {
    int pRow = 0, pColumn = 0;
    std::shared_ptr<pf::Rect> rect;
    pf::Color boardColor;
    CounterPtr pCounter;
    std::vector<checkers::Option> pOptions;
    pf::ListenerId tap = 0;
  };

  Checkers();
  ~Checkers() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  void nextTurn();
  void endGame(checkers::Color winner);
  void showDefeatScreen();
  void highLightPlayableSquares();
  void highlightMove(Square& square);
  void moveCounter(Square& from, const std::vector<checkers::Step>& moves);
  void resetBoard();
  void destroyTouchListeners();
  void setSquareColor(Square& square, pf::Color color);
  void resetBoardColors();
  // Lays the counters of a board text (as checkers::Board::fromText) instead of the opening.
  void layBoard(const checkers::Board& board);
  checkers::Board rules() const;
  Square& square(int row, int column) { return pBoard[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)]; }
  bool defeatShown() const { return pDefeatScreen && pDefeatScreen->isVisible; }
  bool moving() const { return moving_; }

  std::array<std::array<Square, 8>, 8> pBoard;
  checkers::Color pTurn = checkers::Color::None;
  std::vector<Square*> pPlayableSquares;
  pf::GroupPtr pBoardGroup, pDefeatScreen;
  pf::Color pPlayableColor{0.99609375f, 0.66796875f, 0.23828125f, 1};
  pf::Color pHighLightColor{0, 0.5625f, 0.88671875f, 1};
  pf::Color pEndMoveColor{0.234375f, 0.625f, 0.21484375f, 1};

 private:
  CounterPtr newCounter(checkers::Color color, Square& on);
  void crown(Counter& c);
  void makeTappable(Square& s, std::function<void()> fn);
  double cellSize_ = 300;
  std::string whiteFile_, blackFile_;
  double whiteW_ = 0, whiteH_ = 0, blackW_ = 0, blackH_ = 0;
  bool moving_ = false;
};

}  // namespace nolu
