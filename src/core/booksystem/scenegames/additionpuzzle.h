#pragma once
// Addition puzzle: a picture lies under result pieces showing numbers; loose pieces show
// additions. Each addition dropped on the result of its sum uncovers that part of the picture.
#include <memory>
#include <optional>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class AdditionPuzzle : public LearningGame {
 public:
  struct Range {
    int min = 2, max = 2;
  };
  // The sums' range for n pieces: `max` raised by n when the range holds fewer than n numbers;
  // nothing when sums below 2 are asked for or n distinct sums still cannot be drawn.
  static std::optional<Range> readRange(const XmlNode& puzzle, int n, std::string* why = nullptr);
  // n distinct sums from the range, in a random order.
  static std::vector<int> drawSums(const Range& r, int n);

  AdditionPuzzle();

  struct Piece {
    pf::GroupPtr group, result;
    int sum = 0, a = 0, b = 0;
    pf::Point home, target;
    bool solved = false;
  };
  std::vector<Piece> pPieces;
  std::size_t backgroundCursor = 0;  // pictures shown so far in this game
  int pieceCount() const { return static_cast<int>(std::min(initial_.size(), final_.size())); }

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "snap"}; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  pf::GroupPtr makePiece(const std::string& baseId, const std::string& text, int i);
  void onDrop(std::size_t piece, pf::Point drop);
  std::vector<pf::Point> initial_, final_;
  std::vector<XmlNodePtr> backgrounds_;
};

}  // namespace nolu
