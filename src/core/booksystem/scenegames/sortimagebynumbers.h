#pragma once
// Strip sorting: a picture cut in labelled vertical strips laid out of order. A dragged strip
// takes the nearest slot and those in between shift by one; the round is won when every strip
// lies on its own slot, which puts the picture together and the labels in order.
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class SimpleTextItem;

class SortImageByNumbers : public LearningGame {
 public:
  static constexpr double kPictureW = 768, kPictureH = 450;
  static constexpr double kMoveMs = 100;

  SortImageByNumbers();

  // Slot k's x for n strips (1-based), relative to the item's position.
  static double slotX(int k, int n);
  // Where each strip lies after the strip on slot c is dropped on slot t: slots[i] is strip i's
  // slot; the strips between t and c shift one towards c.
  static void shift(std::vector<int>& slots, int strip, int target);

  struct Strip {
    pf::GroupPtr group;
    pf::ObjectPtr hit;
    int id = 0;           // its own slot
    int currentSquare = 0;
    SimpleTextItem* label = nullptr;
    pf::TimerId celebration = 0;
  };
  std::vector<std::string> pBackgrounds;
  std::size_t backgroundCursor = 0;
  std::vector<Strip> pPuzzlePieces;
  std::vector<double> pSquares;
  std::vector<std::string> labels;

  std::vector<XmlNodePtr> choosePuzzles(int level) const override;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  bool honoursRandom() const override { return true; }
  bool hasArea() const override { return false; }
  bool announcesLastRound() const override { return true; }
  void buildFixedParts() override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onDrop(std::size_t strip);
  void celebrate();
  std::string maskFile_;
  XmlNodePtr textStyle_;
  std::vector<pf::TweenId> tweens_;
};

}  // namespace nolu
