#pragma once
// Addition and items count: a written addition beside an answer slot, and cards showing groups
// of pictures; the child drags the card with as many pictures as the sum onto the slot.
#include <memory>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class AdditionAndItemsCount : public LearningGame {
 public:
  static constexpr int kDefaultMax = 10;
  // A card lays its pictures in two lines fitted to it: past this they can no longer be counted.
  static constexpr int kMaxCount = 20;
  static constexpr double kPictureGap = 20, kCardMargin = 20;

  // One round's numbers: the sum and its addends, and the count on every card (the first card
  // is the right one) with the position (1-based) it lies at.
  struct Deal {
    int sum = 0, a = 0, b = 0;
    std::vector<int> counts;     // card i's count at i - 1
    std::vector<int> positions;  // card i's position number at i - 1
  };
  // Nothing when the puzzle's `max` is below 2 (no sum can be split).
  static std::optional<Deal> deal(int max, int positionCount);
  // Pictures per line for a card of c pictures: all of them up to four, else half rounded up.
  static int perLine(int c) { return c <= 4 ? c : (c + 1) / 2; }

  AdditionAndItemsCount();

  struct Card {
    pf::GroupPtr group;
    bool right = false;
    int count = 0;
    pf::Point home;
  };
  std::vector<Card> cards;
  pf::Point answerSlot;
  std::string statement;  // the addition as shown

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onDrop(std::size_t card, pf::Point drop);
  std::vector<pf::Point> positions_;  // read last to first: position 1 is the last element
  std::vector<XmlNodePtr> kinds_;
};

}  // namespace nolu
