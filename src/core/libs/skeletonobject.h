#pragma once
// A skeletal animation as a display group: made from a skeleton JSON file and its atlas, stepped
// once per rendered frame on the engine clock, its animation callbacks raised as "skeleton"
// events on the group, and the sound cues keyed into its animations played.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/scope.h"
#include "platform/skeleton.h"
#include "platform/skeletondrawable.h"

namespace nolu {

struct SkeletonObjectOptions {
  std::string skeletonFile;              // in the resource folder, required
  std::optional<std::string> atlasFile;  // default: the skeleton file with ".atlas" for ".json"
  std::string imagesPath;                // prefix of the atlas pages' picture files
  double x = 0, y = 0;
  std::optional<std::string> skin;
  pf::Group* parent = nullptr;
};

// Events on the group: name "skeleton", fields "phase" ("start", "end", "complete" with
// "loopCount", "animationEvent" with "data" {name, int, float, string}), "animationName" (the
// animation the callback is about) and "trackIndex".
class SkeletonObject : public std::enable_shared_from_this<SkeletonObject> {
 public:
  static constexpr const char* kType = "skeletonobject";
  ~SkeletonObject();

  bool setMix(const std::string& from, const std::string& to, double seconds);
  // An unknown name prints "No existing animation: " and the name and changes nothing.
  bool setAnimation(int track, const std::string& name, bool loop);
  bool addAnimation(int track, const std::string& name, bool loop, double delay = 0);
  void setToSetupPose();
  void updateWorldTransform();
  pf::Bone* findBone(const std::string& name);
  pf::Slot* findSlot(const std::string& name);
  const pf::Attachment* getAttachment(const std::string& slot, const std::string& name) const;
  bool setAttachment(const std::string& slot, const std::string& name);
  std::optional<std::string> getCurrentAnimation(int track = 0) const;
  pf::Skeleton* getSkeleton() const { return skeleton_.get(); }
  pf::AnimationState* getAnimationState() const { return state_.get(); }
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  // Slots back to their setup pose, then the skin.
  bool setSkin(const std::string& name);
  // The visible attachments' extent in the group's space.
  pf::Bounds getBounds() const;
  std::optional<double> getAnimationDuration(const std::string& name) const;
  // Ends the object: no more steps, the group leaves the display, the skeleton is dropped.
  // A second call does nothing.
  void removeSelf();
  void realRemove();
  bool isRemoved() const { return removed_; }

  pf::GroupPtr pDisplayGroup;
  pf::TimerId pTimer = 0;  // a caller's pending timer, cancelled by removeSelf

 private:
  friend std::shared_ptr<SkeletonObject> newSkeletonObject(const SkeletonObjectOptions&);
  SkeletonObject() = default;
  void step(double nowMs);
  void onAnimationEvent(const pf::AnimationEvent& ev);
  std::shared_ptr<pf::Skeleton> skeleton_;
  std::shared_ptr<const pf::SkeletonData> data_;
  std::shared_ptr<pf::AnimationStateData> mixData_;
  std::shared_ptr<pf::AnimationState> state_;
  std::shared_ptr<pf::SkeletonDrawable> drawable_;
  pf::Scope scope_;  // the frame listener
  std::optional<double> lastStepMs_;
  bool paused_ = false, removed_ = false;
};

using SkeletonObjectPtr = std::shared_ptr<SkeletonObject>;

// Null when the skeleton file is missing ("[SKELETON] - File not found" and the path) or unreadable.
SkeletonObjectPtr newSkeletonObject(const SkeletonObjectOptions& options);

// The sound file a "playFX" cue names, or none (with a diagnostic) for a text that would leave
// the sound folder.
std::optional<std::string> soundCueFile(const std::string& text);

}  // namespace nolu
