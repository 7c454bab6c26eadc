#pragma once
// Subtraction with pictures: a − b shown as numbers and as a row of a pictures whose last b are
// crossed out; the child drags the tile showing the result onto the answer position.
#include <vector>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class SubstractionWithImages : public LearningGame {
 public:
  struct Operation {
    int a = 2, b = 1, r = 1;
  };
  static constexpr double kRowWidth = 1000;
  // The largest max: a row of more pictures, fitted into kRowWidth, can no longer be counted.
  static constexpr int kMaxMax = 20;

  SubstractionWithImages();

  // a from 2 to max, b from 1 to a − 1 (max below 3 is taken as 3).
  static Operation createOperation(int max);
  // The numbers 1 to max − 1 but r, never in ascending order.
  static std::vector<int> wrongValues(int max, int r);

  struct Tile {
    pf::GroupPtr group;
    int value = 0;
    bool isSolution = false;
    pf::Point home;
  };
  Operation operation;
  pf::GroupPtr row;
  std::vector<Tile> pDraggableItems;
  pf::Point pSolutionPosition;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  bool hasArea() const override { return false; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  static int maxOf(const XmlNode& puzzle, const SayLine& say = nullptr);
  void onDrop(std::size_t tile, pf::Point drop);
  std::vector<XmlNodePtr> buttons_;
};

}  // namespace nolu
