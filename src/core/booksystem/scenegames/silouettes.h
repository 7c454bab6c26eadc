#pragma once
// Silhouettes: a few objects drop onto their places, then a silhouette flies to a fixed spot;
// the child drags the object that casts it onto the silhouette. One silhouette is shown at a
// time; when every object has found its own the round is won.
#include <string>
#include <vector>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class Silouettes : public LearningGame {
 public:
  static constexpr double kEndDelay = 2100;
  static constexpr double kPictureScale = 0.9;  // both pictures are drawn at this share of their size
  static constexpr double kDropInMs = 1000, kDropInStepMaxMs = 200, kStartY = -300;
  static constexpr double kFlightDelayMs = 1500, kFlightMs = 300, kShrinkDelayMs = 1000, kShrinkMs = 300;
  static constexpr double kLiftScale = 1.1;
  static constexpr double kHidden = 0.0001;  // the scale of a silhouette or object out of play
  static constexpr int kMaxObjects = 100;      // far past what any layout places

  // Objects in a round: `numobjects` (3 when absent), no more than there are positions.
  static int objectCount(const XmlNode& puzzle, std::size_t positions, const SayLine& say = nullptr);
  // Object i of a round (1-based at i - 1): which `object` element it shows and where it stands.
  struct Dealt {
    int element = 0, position = 0;  // both 1-based
  };
  static std::vector<Dealt> deal(int n, int elements, int positions);

  Silouettes();

  struct Object {
    pf::ObjectPtr image, silhouette;
    pf::Point home;
    bool solved = false;
    pf::TweenId dropIn = 0, flight = 0;
  };
  std::vector<Object> objects;
  int silhouetteCursor = 0;  // the silhouette now shown, from 1; 0 before the first
  pf::Point initialPoint, finalPoint;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "gameok", "snap"}; }
  bool honoursRandom() const override { return true; }
  Area area() const override { return stageArea(); }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void showNextSilhouette();
  void onDrop(std::size_t object, pf::Point drop);
  pf::ObjectPtr picture(const XmlNodePtr& element, const std::string& name, double* drawnHeight = nullptr);
  std::vector<pf::Point> positions_;
  std::vector<XmlNodePtr> objectElements_;
};

}  // namespace nolu
