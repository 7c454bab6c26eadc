#pragma once
// One-by-one square puzzle: a picture cut into N by N square pieces, handed to the child one at
// a time; the child drags the piece on offer to its cell on the board, guided by a small copy
// of the picture with the grid over it. The last piece in place lifts the whole picture off.
#include <string>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class OneByOneSquarePuzzle : public LearningGame {
 public:
  static constexpr double kEndDelay = 2100;
  static constexpr double kGiveMs = 500, kPickScale = 1.1, kMaxTilt = 10;
  static constexpr int kDefaultRows = 3;
  static constexpr int kMaxRows = 12;  // rows × rows pieces: past this a piece is too small to take

  struct Pose {
    double x = 0, y = 0, rotation = 0;
  };
  // The centre of cell (r, c), counted from 1, of a square of side `size` centred on the origin.
  static pf::Point cellCentre(int r, int c, int n, double size) {
    return {(c - 0.5) * size / n - size / 2, (r - 0.5) * size / n - size / 2};
  }
  // A dragged piece's rotation is held within the tilt.
  static double heldRotation(double r) { return r < -kMaxTilt ? -kMaxTilt : r > kMaxTilt ? kMaxTilt : r; }

  OneByOneSquarePuzzle();

  struct Piece {
    pf::GroupPtr group;  // at the centre of its visible square
    pf::ObjectPtr picture, handle;
    pf::Point solution;
    Pose waiting;
    bool solved = false, handedOut = false;
  };
  std::vector<std::string> pBackgrounds;
  std::size_t backgroundCursor = 0;
  std::vector<Piece> pPuzzlePieces;  // in hand-out order
  std::size_t pieceCursor = 1;      // the next piece to hand out, from 1
  std::vector<pf::ObjectPtr> pCells;
  pf::GroupPtr pReference;

  void giveNextPiece();

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "snap"}; }
  bool honoursRandom() const override { return true; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void createPuzzle(const XmlNode& puzzle);
  bool takesTouches(std::size_t i) const;
  void onDrop(std::size_t i);
  void playFinalAnimation();
  bool ready_ = false;
};

}  // namespace nolu
