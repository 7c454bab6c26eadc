#pragma once
// Tap the moving objects: things cross the masked game area or are thrown up and fall; every
// tap moves a bar one step and counts on the score, and the round is won at the target count.
#include <optional>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class TapMovingObjects : public LearningGame {
 public:
  static constexpr double kAreaW = 1332, kAreaH = 960;
  static constexpr double kEndDelay = 2100;
  static constexpr double kBarMs = 300;
  // Taps a round asks for: the score shows them, the bar moves a step for each.
  static constexpr int kMaxTaps = 100;

  // An object kind as its `item` element gives it.
  struct Kind {
    XmlNodePtr xml;
    double width = 50, height = 50, xScale = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double endX = 0, endY = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::optional<std::pair<double, double>> gravity;
  };
  static Kind readKind(const XmlNodePtr& item);
  // lo plus, when lo < hi, a whole number from 1 to hi − lo.
  static double spread(double lo, double hi);
  // Whether an object moving by (dx, dy) at (x, y) has passed its end lines.
  static bool passedEnd(double x, double y, double dx, double dy, double endX, double endY);
  // Whether some objects of a kind that moves in lines would be made already past an end line
  // they head for, and so leave before they are ever seen.
  static bool madePastEnd(const Kind& k);

  struct Moving {
    pf::ObjectPtr picture;
    double speedX = 0, speedY = 0, endX = 0, endY = 0;
    std::optional<double> gravityTime;
    std::vector<pf::TweenId> tweens;
  };

  TapMovingObjects();

  pf::ObjectPtr pProgressBar;
  double barStart = 0, barEnd = 0, barStep = 0;
  double barTarget = 0;  // where the last tap sent the bar
  std::vector<Kind> pXMLObjects;
  std::vector<std::shared_ptr<Moving>> pObjects;
  int pNumItems = 0, pNumItemsToComplete = 10;
  std::string scoreText;

  // One spawn step (exposed for tests).
  void giveNextPiece();

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok"}; }
  bool honoursRandom() const override { return true; }
  Area area() const override { return stageArea(); }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onEnterFrame();
  void onTap(const std::shared_ptr<Moving>& m);
  void removeObject(const std::shared_ptr<Moving>& m);
  void removeAll();
  void setScore(const std::string& text);
  SceneItem* score_ = nullptr;
  const XmlNode* puzzle_ = nullptr;
  pf::TimerId spawnTimer_ = 0;
  pf::TweenId barTween_ = 0;
};

}  // namespace nolu
