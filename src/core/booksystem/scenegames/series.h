#pragma once
// Series: a row of slots whose first ones show a repeating pattern of pictures; the child drags
// copies of the source pictures into the next empty slot until the row is full.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenegames/seriesrules.h"

namespace nolu {

class Series : public LearningGame {
 public:
  static constexpr double kSnapRadius = 75, kLiftScale = 1.07, kFlyHomeMs = 200;
  Series();

  struct Copy {
    pf::ObjectPtr object;
    int kind = 0;
    pf::Point home;
    bool pPlaced = false;
    bool flying = false;  // on its way home: it cannot be grasped again
  };
  std::vector<pf::Point> pSeriesPositions;  // slot 1 first
  std::vector<pf::ObjectPtr> pSeriesSquares, pSourceItems, pSolutionItems;
  std::vector<int> pSolution;
  std::size_t pIndex = 0;  // the next slot to fill, from 1
  std::vector<std::shared_ptr<Copy>> copies;
  // Reads a puzzle's limits (tests).
  series::SeriesLimits limitsOf(const XmlNode& puzzle) const;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "wrong", "snap", "gameok"}; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  bool onCreateObject(const pf::Event& e, const XmlNodePtr& item, int kind, pf::Point home);
  void drop(const std::shared_ptr<Copy>& copy);
  void destroyItem(const std::shared_ptr<Copy>& copy);
  pf::ObjectPtr picture(const XmlNodePtr& element, const std::string& id, pf::Group* parent, pf::Point at);
};

}  // namespace nolu
