#pragma once
// A frame animation cut from one or more sprite sheets, with named sequences that actions play,
// loop at random intervals and stop; optionally a glow copy pulsing above it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"

namespace nolu {

class AnimationItem : public SceneItem {
 public:
  static constexpr double kDefaultFramesSecond = 15;

  AnimationItem();
  ~AnimationItem() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void destroy() override;

  // "play": params [sequence, delay ms (optional), next sequence (optional)]; ignored while the
  // sprite plays.
  void playAnimation(const ActionRecord& action);
  // "playRandomLoop": params [sequence, minimum ms, maximum ms, next sequence (optional)].
  void playAnimationRandomLoop(const ActionRecord& action);
  // "stop": pauses the sprite and its glow copy on their current frames.
  void stopAnimation();
  // Plays a sequence from its first frame on both sprites and remembers the one to follow.
  void startAnimation(const std::string& sequenceName, const std::optional<std::string>& nextSequenceName = {});
  void seekToFrame(int frame);
  const std::vector<std::string>& getSequencesName() const { return pSequencesName; }

  // Build steps; createImageSheet returns null when the sheet cannot be made.
  pf::ImageSheetPtr createImageSheet(const XmlNodePtr& spritesheet, const std::string& resourcesPath);
  pf::SpriteSequence createSequence(const XmlNodePtr& sequence);
  bool spriteEvent(pf::Event& event);
  void forwardGlowEffect();
  void backwardGlowEffect();

  // One pass of a sequence of that many frames, in ms.
  double passDuration(int frameCount) const { return 1000.0 / pFramesSecond * frameCount; }

  pf::BaseDir pBasePath = pf::BaseDir::Resource;
  double pFramesSecond = kDefaultFramesSecond;
  std::map<std::string, pf::ImageSheetPtr> pImageSheets;
  std::vector<pf::ImageSheetPtr> imageSheetList;  // element order
  pf::ImageSheetPtr pDefaultImageSheet;
  std::vector<std::string> pSequencesName;
  std::shared_ptr<pf::Sprite> pMainSprite;
  std::shared_ptr<pf::Sprite> pEffectSprite;
  std::optional<std::string> pNextSequence;
  // Every one started is held by the item's scope.
  pf::TimerId pTimer = 0;        // the latest delayed play
  pf::TimerId pRandomTimer = 0;  // the latest random loop

 private:
  bool hasSequence(const std::string& name) const;
  // One half of the glow cycle: fades the effect copy to alpha, then runs next.
  void glowStep(double alpha, void (AnimationItem::*next)());
  std::vector<pf::SpriteSequence> pSequences;
};

// Reads a sheet data file: JSON of the form
//   {"frames": [{"x": 0, "y": 0, "width": 64, "height": 64}, ...],
//    "sheetContentWidth": 256, "sheetContentHeight": 128}
// Frames are listed in frame order (the first is frame 1); x and y are the frame's top-left
// corner in the sheet's pixels. The two content sizes are optional (the picture's own size is
// used when they are absent). Null when the text is not of this form.
pf::ImageSheetPtr parseSheetData(const std::string& jsonText);

}  // namespace nolu
