#pragma once
// Same objects in containers: a statement shows a shuffled set of pictures of a few kinds; the
// child drags copies from one source picture per kind (its creator) into a container until it
// holds as many of each kind as the statement. With a check button the child asks for the
// check; without one every drop is checked.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class SceneLayer;

class SameObjectsInContainers : public LearningGame {
 public:
  static constexpr double kAreaMargin = 50;
  static constexpr double kCopyLift = 1.07;
  static constexpr double kFlyMs = 200, kSlotMs = 100;

  struct Area {
    double left = 0, right = 0, top = 0, bottom = 0;
    // Strictly inside: a centre on the border counts as outside.
    bool contains(pf::Point p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
  };
  // The container slots' bounding box widened by the margin.
  static Area areaAround(const std::vector<pf::Point>& slots);
  // A kind's target count: `min` when it is not below `max`, else drawn from min to max.
  static int targetCount(int min, int max);
  // The largest count a kind can be given.
  static int largestCount(int min, int max) { return min >= max ? min : max; }
  static bool matches(const std::vector<int>& counts, const std::vector<int>& targets) { return counts == targets; }

  SameObjectsInContainers();
  ~SameObjectsInContainers() override;

  struct Slot {
    pf::Point at;
    bool isFree = true;
    pf::ObjectPtr item;
  };
  struct Copy {
    pf::ObjectPtr object;
    int kind = 0;  // from 1
    pf::Point home;
    std::optional<std::size_t> slot;
  };
  std::vector<pf::Point> pOriginalPositions;  // statement slots, slot 1 first
  std::vector<Slot> pEndPositions;            // container slots, slot 1 first
  Area pDestinationArea;
  std::vector<int> pSolution, pCurrentSolution;
  std::vector<pf::ObjectPtr> pCreators, pOriginalItems;
  std::vector<std::shared_ptr<Copy>> copies;
  pf::GroupPtr pFrontGroup;

  void checkResult() override;
  void destroy() override;
  // The first free container slot, or none.
  std::optional<std::size_t> findEmptyPos() const;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void onCreateObject(std::size_t kind, pf::Event& e);
  void pickUp(Copy& copy);
  void onObjectDropped(const std::shared_ptr<Copy>& copy);
  void flyHomeAndRemove(const std::shared_ptr<Copy>& copy);
  void destroyItem(const std::shared_ptr<Copy>& copy);
  void raiseFront();
  std::vector<XmlNodePtr> kinds_;
  std::unique_ptr<SceneLayer> frontLayer_;
};

}  // namespace nolu
