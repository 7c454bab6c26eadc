#pragma once
// Shortest path: coloured paths run from the left of the picture to its right, a character at
// the start of each. The child taps the one whose path looks shortest; all race at one speed
// and the first to arrive decides the round.
#include <string>
#include <vector>

#include "core/booksystem/scenegames/gridpath.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenegames/shortestpathrules.h"

namespace nolu {

class ShortestPath : public LearningGame {
 public:
  static constexpr double kLineWidth = 12, kDotRadius = 24, kJointRadius = 6, kPopMs = 2000;
  ShortestPath();

  struct Runner {
    pf::ObjectPtr object;
    shortestpath::PathLayout layout;
    bool pIsSolution = false;  // the one the child tapped
    int index = 0;             // its path, from 1
    std::vector<pf::TweenId> tweens;
  };
  std::vector<std::string> pPathColors;
  std::vector<gridpath::MazeGrid> pMazes;
  std::vector<Runner> runners;
  int solutionPath = 0;  // the path the generator made shortest
  pf::GroupPtr pMazeRepresentation;
  bool pAnimating = false;
  // Taps the character of a path (tests and the runner).
  void onTapObject(int index);

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "gamewrong"}; }
  bool honoursRandom() const override { return true; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void paintPath(const gridpath::MazeGrid& g, const std::string& colour, int index, int paths);
  void moveToNextCell(std::size_t runner, std::size_t waypoint);
  void arrived(std::size_t runner);
  void cancelTransitions();
  double pitch_ = 0;
  bool elementsOk_ = false;
};

}  // namespace nolu
