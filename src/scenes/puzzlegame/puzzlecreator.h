#pragma once
// "scenes.puzzlegame.puzzlecreator": cuts the chosen picture into the pieces of the chosen grid
// and hands them, with the grid's piece layout, to the jigsaw screen. It shows nothing of its
// own. A layout or picture it cannot use is said in one line and leads back to the choice.
#include "core/booksystem/layoutscreen.h"
#include "scenes/puzzlegame/jigsawcut.h"

namespace nolu {

class PuzzleCreator : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.puzzlegame.puzzlecreator";

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;

  // The snapshots of the puzzle and grid, and the layout's name; nothing (with `why`) when the
  // layout or the picture cannot be used.
  struct Cut {
    std::shared_ptr<jigsaw::Snapshots> pieces;
    std::string layout;
  };
  static std::optional<Cut> createPuzzle(const PuzzleId& id, int columns, int rows, std::string* why);

 private:
  pf::Value params_;
};

}  // namespace nolu
