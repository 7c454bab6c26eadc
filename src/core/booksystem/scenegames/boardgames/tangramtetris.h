#pragma once
// The tetromino puzzle: a board tiled with tetromino pieces shows with a few pieces taken out,
// and the child drags them from the side back into the holes. Filling every hole ends the board
// through the base's goodAnswer; every board is drawn at random from "tetris/tetrispuzzles.json".
//
// The rules live in tetrominoes.h; this is their pictures, touches and timing. Pieces are named
// "piece" + k in the order they are made; the board group is "tetrisboard".
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/boardgames/gameabstract.h"
#include "core/booksystem/scenegames/boardgames/tetrominoes.h"
#include "core/libs/instructions/drag.h"

namespace pf {
class Drag;
}

namespace nolu {

class TangramTetris : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.tangramtetris";
  static constexpr const char* kPuzzleFile = "tetris/tetrispuzzles.json";
  static constexpr double kLoadingMs = 500;
  static constexpr double kHintDelayMs = 1000;
  static constexpr double kHomeMs = 200;
  static constexpr double kGrowMs = 500;  // the platform's default tween time
  static constexpr double kSideScale = 0.65;
  static constexpr double kLoadingX = 410, kLoadingY = 479, kLoadingSize = 630;
  static constexpr pf::Point kSidePlaces[tetromino::kMaxPiecesToPlace] = {
      {960, 350}, {1170, 350}, {1070, 525}, {960, 710}, {1170, 710}};

  struct Piece {
    pf::GroupPtr group;
    std::vector<std::shared_ptr<pf::Image>> pCells;
    int type = 0;                  // its shape (pPieceLogic)
    pf::Point pOriginal;           // home in the game group (pOriginalX, pOriginalY)
    double pInitScale = kSideScale;
    std::vector<tetromino::Cell> pCellCollection;  // the board cells it covers while laid
    std::shared_ptr<pf::Drag> drag;
    pf::TweenId tween = 0;
    bool onBoard() const { return !pCellCollection.empty(); }
  };
  using PiecePtr = std::shared_ptr<Piece>;

  TangramTetris();
  ~TangramTetris() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  void nextIteration2();
  PiecePtr createPiece(int type, int place);
  void paintPuzzle();
  // The board cell under the piece's top-left matrix place, and whether it may lie there.
  bool tryToPlaceToBoard(const PiecePtr& piece, tetromino::Cell* at = nullptr) const;
  void checkResult();
  // The content point where a piece's origin lies when laid with its top-left place on `at`.
  pf::Point cellContentPoint(tetromino::Cell at) const;
  bool loadingShown() const;

  std::vector<tetromino::Puzzle> pPuzzlesDB;
  tetromino::Board pPuzzle;
  std::vector<PiecePtr> pPieces;
  pf::GroupPtr pPuzzleRepresentation;
  std::shared_ptr<pf::Image> pGrid;
  pf::GroupPtr pLoadingOverlay;
  instructions::Drag* hint = nullptr;  // the base's pInstructions, while it lasts
  pf::Point pBoardAt;                  // the board's centre in the game group
  double pCellSize = 60;
  int pPiecesToPlace = tetromino::kDefaultPiecesToPlace;
  std::string pPieceBase;
  double pieceBaseWidth = 60, pieceBaseHeight = 60;
  games::Stars stars;  // the bursts over a filled board, in game-group coordinates

 private:
  void readPuzzleFile();
  void pressed(const PiecePtr& piece);
  void dropped(const PiecePtr& piece);
  void clearBoard();
  void forgetHint();
  pf::TimerId loadingTimer_ = 0, hintTimer_ = 0;
  bool warnedNoPuzzle_ = false;
};

}  // namespace nolu
