#pragma once
// Fill the gaps: a picture with gaps and, around it, the pieces that fill them. Without a check
// button each drop is judged at once against the piece's own gap; with one, pieces go into any
// free gap and the button judges the whole picture.
#include <optional>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class FillTheGaps : public LearningGame {
 public:
  static constexpr double kCheckRadius = 300;  // a free gap takes a piece dropped this near (check mode)

  FillTheGaps();

  struct Piece {
    pf::GroupPtr group;
    pf::Point target, home;
    double scale = 1;                // at home
    bool solved = false;             // immediate mode
    std::optional<std::size_t> gap;  // check mode: the gap it sits in (a piece's index)
  };
  std::vector<Piece> pieces;
  // Check mode: the piece sitting in each gap (gap i is piece i's target).
  std::vector<std::optional<std::size_t>> gapHolder;

  void checkResult() override;
  // The gaps as points, in piece order.
  std::vector<pf::Point> gaps() const;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "pieceplaced", "snap"}; }
  bool honoursRandom() const override { return true; }
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onDropImmediate(std::size_t piece, pf::Point drop);
  void onDropChecked(std::size_t piece, pf::Point drop);
  void pickUp(std::size_t piece);
  void goHome(std::size_t piece);
};

}  // namespace nolu
