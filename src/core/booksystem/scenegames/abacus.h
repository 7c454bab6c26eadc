#pragma once
// The abacus: rows of nine beads, each row showing a number; the child slides beads to the
// right end of each row until as many sit there as the row's number says.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class Abacus : public LearningGame {
 public:
  static constexpr int kBeads = 9;
  static constexpr double kBeadWidth = 72, kTrack = 270, kChainGap = 74, kCountSlack = 20;
  static constexpr double kRowStep = 80, kResetMs = 400;

  // A puzzle as the abacus plays it: the targets are min..max, rows at most numrows.
  struct Puzzle {
    int min = 1, max = 9, numrows = 1;
  };
  // The puzzle's numbers, mended where a row could never show them (targets above nine or
  // below zero); nothing when no row can be made. `why` says what was mended or refused.
  static std::optional<Puzzle> readPuzzle(const XmlNode& puzzle, std::string* why = nullptr);
  // The rows' targets for one round: min..max shuffled (never ascending), cut to numrows.
  static std::vector<int> roundTargets(const Puzzle& p);

  // Bead k (1 the rightmost) of a row at rest.
  static double startX(int k) { return 92 - kBeadWidth * (k - 1); }
  static double rightLimit(int k) { return startX(k) + kTrack; }
  // The beads of a row after bead k (1-based) is asked to go to `wanted`: it stops at its
  // track's ends and pushes the beads in its way along, so no bead ever passes another.
  static void slide(std::array<double, kBeads>& xs, int k, double wanted);
  // Beads lying at the right end (strictly less than 20 units short of it).
  static int count(const std::array<double, kBeads>& xs);

  Abacus();
  void checkResult() override;

  struct Row {
    int target = 0;
    pf::GroupPtr group;
    std::array<pf::ObjectPtr, kBeads> beads;  // index k - 1; a bead without its picture is a stand-in
    std::array<double, kBeads> positions() const;
  };
  std::vector<Row> pRows;
  pf::GroupPtr stack;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed"}; }
  std::string resourcePathFor(const std::string& layerPath) const override;
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  // The held bead k of a row wanted at x: it slides there, pushing the beads in its way.
  void slideBead(std::size_t row, int k, double x);
};

}  // namespace nolu
