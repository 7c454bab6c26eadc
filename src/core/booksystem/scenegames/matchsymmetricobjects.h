#pragma once
// Match symmetric objects: pictures of objects lie in a left and a right field, some shown
// mirrored; the child builds mirror pairs in the rows of a central column of cells (a left
// object in the left cell, a right object in the right one) and taps the check button. A row
// is right when it holds the same object twice, one of them mirrored.
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class MatchSymmetricObjects : public LearningGame {
 public:
  static constexpr double kCellRadius = 150;
  // Objects of a board and object pictures of a folder: far past what any layout places.
  static constexpr int kMaxObjects = 100, kMaxPictures = 1000;
  enum class Side { Left, Right };

  // A puzzle's shape: N objects per field, S mirror pairs and rows.
  struct Shape {
    int objects = 5, solutions = 1;
  };
  // Nothing (with the reason) when the fields or the pictures cannot hold the puzzle.
  static std::optional<Shape> readPuzzle(const XmlNode& puzzle, std::size_t leftPositions,
                                         std::size_t rightPositions, int objectsNum, std::string* why = nullptr);

  // One object of a deal: the picture number, its field, whether mirrored and the position
  // (1-based, in its field's list) it lies at. Left objects come first, then the right ones;
  // object i of each field (i <= S) forms mirror pair i.
  struct Dealt {
    int number = 0;
    Side side = Side::Left;
    bool mirrored = false;
    int position = 0;
  };
  static std::vector<Dealt> deal(const Shape& shape, int leftPositions, int rightPositions, int objectsNum);
  // The centres of the 2S cells (row 1 left, row 1 right, row 2 left, ...) around the column's
  // centre, for cells of w x h.
  static std::vector<pf::Point> cellCentres(pf::Point centre, double w, double h, int solutions);

  MatchSymmetricObjects();

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void startGame() override;
  void checkResult() override;

  struct Object {
    pf::ObjectPtr image;
    int number = 0;
    Side side = Side::Left;
    bool mirrored = false;
    pf::Point home;
    std::optional<std::size_t> cell;
  };
  struct Cell {
    pf::Point centre;
    Side side = Side::Left;
    std::optional<std::size_t> object;
  };
  std::vector<Object> objects;
  std::vector<Cell> cells;
  // A layout without a check button: its rounds could never be judged, so it is not played.
  bool refused = false;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  bool honoursRandom() const override { return true; }
  Area area() const override { return stageArea(); }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onDrop(std::size_t object, pf::Point drop);
  void glide(const pf::ObjectPtr& piece, pf::Point to, double ms);
  void goHome(std::size_t object);
  void emptyCell(std::size_t cell);
  std::vector<pf::Point> left_, right_;
  std::string objectsPath_, cellFile_;
  int objectsNum_ = 0;
  double objectWidth_ = 0, objectHeight_ = 0, cellWidth_ = 0, cellHeight_ = 0;
  pf::Point column_;
};

}  // namespace nolu
