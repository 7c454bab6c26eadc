#pragma once
// "core.booksystem.scenes.onebyonepuzzle": a base picture fades in and the puzzle's pieces are
// presented one at a time at a fixed point; the child drags the presented piece onto its place.
// Every piece in place shows the game popup, after which the next puzzle of the scene follows.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenes/scenegame.h"

namespace nolu {

class OneByOnePuzzleScene : public SceneGame {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.onebyonepuzzle";
  static constexpr const char* kTag = "onebyonepuzzle";
  static constexpr double kFadeMs = 300, kPresentMs = 200, kGrowMs = 50, kSnapMs = 100, kNextMs = 600;
  static constexpr double kSnapDistance = 50, kDragAlpha = 0.7;

  struct Piece {
    std::unique_ptr<ImageItem> item;
    double solutionX = 0, solutionY = 0;
    double startScale = 1;
    double exposureX = 0, exposureY = 0;
    bool placed = false;
  };

  OneByOnePuzzleScene();

  // The puzzles in the order they are played (positions from 1 into the scene's list).
  std::vector<int> puzzleOrder() const;
  // The position in that order of the puzzle on screen, from 1 (0 when the scene has none).
  int position() const { return static_cast<int>(puzzles_.pIndex); }
  // Which of the scene's puzzles is on screen (from 1; 0 when the scene has none).
  int currentPuzzle() const;
  const std::vector<std::unique_ptr<Piece>>& pieces() const { return pieces_; }
  // The piece presented next, from 1: the pieces are placed in turn.
  int nextPiece() const { return drops.placed + 1; }
  // The piece being presented (the one that moves), or null.
  Piece* presented() const;
  ImageItem* base() const { return base_.get(); }

 protected:
  void readGame(const XmlNodePtr& sceneXML) override;
  void newGame() override;
  void stopGame() override;
  void destroyGame() override;

 private:
  void startPuzzle();
  void removePuzzle();
  void presentNext();
  void drop(Piece& piece);
  void cancelRunning();

  std::vector<XmlNodePtr> allPuzzles_;  // in document order
  games::PuzzleDeck puzzles_;           // in playing order, the one on screen under the cursor
  std::unique_ptr<ImageItem> base_;
  std::vector<std::unique_ptr<Piece>> pieces_;
  pf::TimerId timer_ = 0;  // held by scope
};

}  // namespace nolu
