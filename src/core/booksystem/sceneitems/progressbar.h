#pragma once
// An energy bar that fills from its left end as a game advances, with a burst of stars at each
// step. Games build it themselves; no layout type makes one.
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"
#include "platform/particles.h"

namespace nolu {

class ProgressBar : public SceneItem {
 public:
  static constexpr double kWidth = 475, kHeight = 60;
  static constexpr double kEmpty = 0.00001;      // the bar's x scale when empty
  static constexpr double kHair = 0.000001;      // what a fill of zero tweens to
  static constexpr double kTweenMs = 300;
  static constexpr const char* kFolder = "resource/common/instructions/";
  static constexpr const char* kStars = "resource/particles/stars.json";

  explicit ProgressBar(bool showParticles = true);
  ~ProgressBar() override;
  // The pictures come from the app's resources; the paths given are not used.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent = nullptr) override;
  // Empties the bar at once.
  void reset();
  // Fills the bar to value / max over 300 ms; the fill is kept between a hair above 0 and 1
  // (a max of 0 or less fills it). With particles a star burst starts at the fill's end as it
  // stands now.
  void update(double value = 1, double max = 1);
  // Changes the bar's height share by delta / 100, kept between empty and 1.
  void updatePercent(double delta);
  void destroy() override;

  pf::GroupPtr pMaskGroup;
  std::shared_ptr<pf::Image> pBar;
  bool pShowParticles = true;
  double endSize = 460;  // the element's `height`

 private:
  void tweenBar(const char* prop, double to);
  pf::TweenId tween_ = 0;
};

}  // namespace nolu
