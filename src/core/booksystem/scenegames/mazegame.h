#pragma once
// What the two maze games share: the maze picture's elements, the character and goal pairs in
// their playing order, a fresh accepted maze each round and its picture, placed and fitted.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/gridpath.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenegames/mazepicture.h"

namespace nolu {

class MazeGame : public LearningGame {
 public:
  explicit MazeGame(std::string module);

  gridpath::MazeGrid pMaze;
  int pExitRow = 0;
  pf::GroupPtr pMazeRepresentation;
  pf::ObjectPtr pCharacter, pObject;
  std::vector<XmlNodePtr> pXMLObjCharacterPairs;
  std::size_t pairCursor = 0;  // 1-based; 0 before the first round
  mazepicture::PictureSpec spec;
  double pitch() const { return spec.wallLength; }
  // The puzzle's grid size (5 x 5 when not given).
  static std::pair<int, int> sizeOf(const XmlNode& puzzle);
  // A picture point in the round group's (and so the game group's) coordinates.
  pf::Point toGameGroup(pf::Point picturePoint) const;

 protected:
  bool honoursRandom() const override { return true; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  // The shared start of a round: the pair, a fresh picture group and an accepted maze. False,
  // with a diagnostic, when no maze was accepted: the round shows nothing.
  bool setUpRound(const XmlNode& puzzle);
  // An image of the game's pictures at the element's size, in the picture group.
  pf::ObjectPtr addPicture(const XmlNodePtr& element, pf::Point at);
  // Draws the maze, brings the goal and then the character to the front and fits the picture.
  std::vector<pf::ObjectPtr> paintMaze(bool entranceOpen, mazepicture::Floor floor);
  XmlNodePtr currentPair() const;

 private:
  bool elementsOk_ = false;
};

}  // namespace nolu
