#pragma once
// Place in coordinates: a board of boxes under column and row headers (letters and digits, or
// colours) and a few pictures, each labelled with the box it belongs in. The child drags every
// picture into its box and asks for the check.
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "platform/geometry.h"

namespace nolu {

class PlaceInCoordinates : public LearningGame {
 public:
  static constexpr double kBoxRadius = 150;
  static constexpr int kLetterColumns = 13, kDigitRows = 9;

  // The box a piece dropped at `drop` lands in: the nearest box centre within the radius, when
  // that box is empty (a full nearest box sends the piece home even with a free one in reach).
  static std::optional<std::size_t> dropBox(const std::vector<pf::Point>& centres, const std::vector<bool>& empty,
                                            pf::Point drop, double radius = kBoxRadius);
  // The pieces a check sends home: those not in their own box. The board is solved when none is.
  static std::vector<std::size_t> misplaced(const std::vector<std::optional<std::size_t>>& placedInto,
                                            const std::vector<std::size_t>& solutions);
  // The header labels of letters mode: "A".. for columns, "1".. for rows.
  static std::string columnLetter(int c) { return std::string(1, static_cast<char>('A' + c - 1)); }
  static std::string rowDigit(int r) { return std::to_string(r); }

  PlaceInCoordinates();

  struct Box {
    pf::ObjectPtr image;
    std::string columnValue, rowValue;  // letters mode
    pf::Color columnColor, rowColor;    // colours mode
    pf::Point centre;                   // in the round group's coordinates
    bool empty = true;
  };
  struct Piece {
    pf::GroupPtr group, labels;
    std::size_t solution = 0;
    std::optional<std::size_t> placedInto;
    pf::Point home;
  };
  pf::GroupPtr pBoard;
  std::vector<Box> pBoxes;  // row-major
  std::vector<Piece> pObjects;
  double boardScale = 1;
  bool colorsMode = false;

  void checkResult() override;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  bool honoursRandom() const override { return true; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void createBoard(const XmlNode& board, const XmlNode& puzzle);
  void createObjects(const XmlNode& puzzle);
  void onDrop(std::size_t piece, pf::Point drop);
  int pieceCount(const XmlNode& puzzle, const SayLine& say = nullptr) const;
  std::vector<pf::Point> homes_;
  std::vector<XmlNodePtr> pictures_;
  std::vector<pf::Color> colors_;
  bool refused_ = false;
};

}  // namespace nolu
