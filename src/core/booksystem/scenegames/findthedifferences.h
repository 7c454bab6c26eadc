#pragma once
// Find the differences: each round shows a picture and the places where it differs from what
// it should show; the child taps each place. A found place shows a marker with stars; a tap
// elsewhere on the picture is a miss. A hint button flashes the places not yet found. The game
// has no levels: it starts at once.
#include <string>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class FindTheDifferences : public LearningGame {
 public:
  static constexpr double kGrowMs = 700, kHintFadeMs = 200, kHintHoldMs = 1200;

  FindTheDifferences();

  // What a tap on a place does, given the round's state: nothing while the round is won, a
  // hint runs or the place is already found; otherwise the place is found.
  static bool tapFinds(bool roundWon, bool hinting, bool found) { return !roundWon && !hinting && !found; }

  pf::ObjectPtr pBackgroundImage;
  std::vector<pf::ObjectPtr> pDifferences;
  std::vector<bool> found;
  bool pShowingHint = false;
  pf::GroupPtr pHintButton;
  pf::ObjectPtr pNormal, pSelected;

  void onTapDifference(std::size_t i);
  void showHint();
  void checkResult() override;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap", "gameok"}; }
  bool honoursRandom() const override { return true; }
  bool hasLevels() const override { return false; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void endHint();
};

}  // namespace nolu
