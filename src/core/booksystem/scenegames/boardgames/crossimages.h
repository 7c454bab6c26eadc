#pragma once
// The picture word search: a short series of pictures shows above the board, the same series
// lies in a straight line among random pictures on the board, and the child traces it with one
// finger. A right trace ends the iteration; after the last one the game is completed.
//
// The rules live in wordsearch.h; this is their pictures, touches and timing. The shown series'
// squares are named "series" + i, the board's "square" + row + "_" + column.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/boardgames/gameabstract.h"
#include "core/booksystem/scenegames/boardgames/wordsearch.h"
#include "core/libs/instructions/drag.h"

namespace nolu {

class CrossImages : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.crossimages";
  static constexpr double kNextMs = 500;
  static constexpr double kSeriesX = 1060, kSeriesY = 370;
  static constexpr pf::Color kTraceTint{0.6f, 0.8f, 1.0f, 1.0f};

  struct Square {
    pf::GroupPtr group;
    std::shared_ptr<pf::Image> image, pIcon;
    int pRow = 0, pColumn = 0, pIconId = 0;
    bool pTouched = false;
  };
  using SquarePtr = std::shared_ptr<Square>;

  CrossImages();
  ~CrossImages() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  bool onTouchSquare(const SquarePtr& square, pf::Event& e);
  // The trace in progress judged and ended; nothing without one.
  void onGameGroupTouch();
  void endGame();
  bool tracing() const { return tracing_; }

  pf::GroupPtr pWordToFind, pBoard;
  std::vector<int> pSolution;
  std::vector<std::vector<SquarePtr>> pSquares;  // [row - 1][column - 1]
  int pRows = 0, pColumns = 0;
  std::vector<int> pTouchedWord;
  std::optional<wordsearch::Placement> placement;  // where the series was laid
  double squareWidth = 80, squareHeight = 80;
  pf::Point boardAt;
  instructions::Drag* hint = nullptr;  // the base's pInstructions, while it lasts
  games::Stars stars;

 private:
  std::shared_ptr<pf::Image> picture(pf::Group* parent, int number, double x, double y);
  void tint(Square& s, pf::Color c);
  void clearTrace();
  bool tracing_ = false;
  std::vector<pf::TweenId> seriesTweens_;
};

}  // namespace nolu
