#pragma once
// Maze with arrows: a character waits outside the entrance of a fresh maze, its goal outside the
// exit; four arrow buttons move it a cell at a time. A wall stops it with a bump; stepping out
// through the exit onto the goal wins the round.
#include <map>
#include <memory>

#include "core/booksystem/scenegames/mazegame.h"
#include "core/booksystem/scenelayer.h"

namespace nolu {

class MazeWithArrows : public MazeGame {
 public:
  static constexpr double kMoveMs = 300, kPressedScale = 0.6;
  MazeWithArrows();
  void destroy() override;

  // The square the character stands on: column 0 is the entrance, columns + 1 the goal's.
  int pRow = 1, pColumn = 0;
  bool pAnimating = false;
  std::unique_ptr<SceneLayer> pButtons;
  // Whether a move in d is allowed from the character's square (the grid decides, not the picture).
  bool canMove(gridpath::Direction d) const;
  // The arrow buttons' display groups by direction.
  std::map<gridpath::Direction, pf::GroupPtr> arrowGroups;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "snap"}; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  // An arrow let go: the character moves a square in d when the grid lets it, else bumps.
  void tryToMoveCharacter(gridpath::Direction d);
  void createCharacters(const XmlNodePtr& pair);
  void checkSquare();
  pf::TweenId moveTween_ = 0;
  bool buttonsOk_ = false;
};

}  // namespace nolu
