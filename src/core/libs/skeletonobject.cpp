/*
 * Runs one skeletal animation inside a display group. newSkeletonObject loads the files, builds
 * the group, pose, drawable and animation state, and hooks a frame listener; on each frame step
 * advances the state, applies it to the skeleton and refreshes the bones. The state's callbacks
 * come back through onAnimationEvent, which turns them into group events and plays sound cues.
 * Listeners may remove the object in the middle of a step, so step checks removed_ and holds what
 * it works on in locals. After removeSelf the queries answer false, null or empty.
 */
#include "core/libs/skeletonobject.h"

#include "platform/audio.h"
#include "platform/log.h"

namespace nolu {

namespace {

const char* phaseName(pf::AnimationEvent::Type t) {
  switch (t) {
    case pf::AnimationEvent::Start: return "start";
    case pf::AnimationEvent::End: return "end";
    case pf::AnimationEvent::Complete: return "complete";
    default: return "animationEvent";
  }
}

void playCue(const std::string& file) {
  auto* a = pf::engine().audio();
  if (!a) return;
  pf::SoundId s = a->load(file, pf::BaseDir::Resource);
  if (!s) return;
  pf::PlayOptions opts;
  // Loaded for this cue only, let go when it is over.
  opts.onComplete = [s](int, bool) {
    if (pf::hasEngine())
      if (auto* au = pf::engine().audio()) au->release(s);
  };
  // A cue that does not start is released here, since the completion callback can't be counted on
  // to do it.
  if (!a->play(s, opts)) a->release(s);
}

}  // namespace

std::optional<std::string> soundCueFile(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // Sub-folders are fine; a way out of the folder is not.
  bool bad = text.front() == '/' || text.find('\\') != std::string::npos || text.find('\0') != std::string::npos;
  // Checks the text one path segment at a time. For "a/.." the first pass compares "a" and moves i
  // to 2, the second compares ".." and refuses it. Whole segments are compared, so "a..b" passes.
  for (std::size_t i = 0; !bad && i <= text.size();) {
    std::size_t j = text.find('/', i);
    if (j == std::string::npos) j = text.size();
    if (text.compare(i, j - i, "..") == 0) bad = true;
    i = j + 1;
  }
  if (bad) {
    pf::print("[SKELETON] - Sound cue outside the sound folder", text);
    return std::nullopt;
  }
  return "resource/common/sound/" + text + ".mp3";
}

SkeletonObjectPtr newSkeletonObject(const SkeletonObjectOptions& o) {
  auto& eng = pf::engine();
  if (o.skeletonFile.empty() || !eng.storage().exists(o.skeletonFile, pf::BaseDir::Resource)) {
    pf::print("[SKELETON] - File not found", o.skeletonFile);
    return nullptr;
  }
  // Without an atlas name the last five characters give way to ".atlas", whatever they are:
  // "hand.json" is cut to "hand" and becomes "hand.atlas". A name shorter than five characters is
  // used unchanged, as substr could not cut it.
  std::string atlasFile = o.atlasFile.value_or(
      o.skeletonFile.size() >= 5 ? o.skeletonFile.substr(0, o.skeletonFile.size() - 5) + ".atlas" : o.skeletonFile);
  // A missing or broken atlas leaves a skeleton that poses and raises events but shows nothing.
  auto atlas = pf::Atlas::load(atlasFile, pf::BaseDir::Resource, o.imagesPath);
  auto data = pf::SkeletonData::load(o.skeletonFile, pf::BaseDir::Resource, atlas.get());
  if (!data) return nullptr;
  // Loading was given only a bare pointer, so the data takes its own hold on the atlas, which
  // would otherwise go when this function returns.
  data->atlas = atlas;

  SkeletonObjectPtr obj(new SkeletonObject());
  obj->data_ = data;
  obj->skeleton_ = std::make_shared<pf::Skeleton>(data);
  obj->skeleton_->flipY = true;  // the data is y up, the screen y down
  obj->pDisplayGroup = pf::newGroup();
  obj->pDisplayGroup->name = SkeletonObject::kType;
  obj->pDisplayGroup->data["type"] = SkeletonObject::kType;
  obj->pDisplayGroup->x = o.x;
  obj->pDisplayGroup->y = o.y;
  obj->skeleton_->setToSetupPose();
  // Bones are posed once before the first frame, so bounds and bone positions can be asked for
  // straight away.
  obj->skeleton_->updateWorldTransform();
  obj->drawable_ = std::make_shared<pf::SkeletonDrawable>(obj->skeleton_);
  obj->pDisplayGroup->insert(obj->drawable_);
  obj->mixData_ = std::make_shared<pf::AnimationStateData>(data);
  obj->state_ = std::make_shared<pf::AnimationState>(obj->mixData_);
  if (o.skin) obj->setSkin(*o.skin);
  // The state and the scope belong to the object, so their callbacks hold it weakly. A shared
  // pointer here would make a cycle, and the destructor would not run when the last outside owner
  // lets go.
  std::weak_ptr<SkeletonObject> weak = obj;
  obj->state_->listener = [weak](const pf::AnimationEvent& ev) {
    if (auto self = weak.lock()) self->onAnimationEvent(ev);
  };
  obj->scope_.addRuntimeListener("enterFrame", [weak](pf::Event& e) {
    if (auto self = weak.lock()) self->step(e.field("time").asNumber());
    return false;
  });
  if (o.parent) o.parent->insert(obj->pDisplayGroup);
  return obj;
}

SkeletonObject::~SkeletonObject() { removeSelf(); }

void SkeletonObject::step(double nowMs) {
  if (removed_) return;
  if (!pDisplayGroup || pDisplayGroup->isDestroyed()) {
    removeSelf();  // its parent took the group away
    return;
  }
  if (paused_) {
    // Forgetting the time of the last step keeps the length of the pause out of the next one.
    lastStepMs_.reset();
    return;
  }
  // Frame times are in milliseconds, the state takes seconds: 1000 followed by 1016 gives 0.016.
  // The first frame, and the first after a pause, advances by 0.
  const double dt = lastStepMs_ ? (nowMs - *lastStepMs_) / 1000.0 : 0;
  lastStepMs_ = nowMs;
  auto state = state_;  // listeners may remove the object meanwhile
  auto skeleton = skeleton_;
  state->update(dt);
  // A listener called during the update may have run removeSelf. The locals keep the state and
  // skeleton alive up to here, but there is nothing left to pose.
  if (removed_) return;
  state->apply(*skeleton);
  skeleton->updateWorldTransform();
}

void SkeletonObject::onAnimationEvent(const pf::AnimationEvent& ev) {
  if (removed_ || !pDisplayGroup) return;
  // Keeps the group alive through the dispatch, even if a listener drops the object's own pointer
  // to it.
  auto group = pDisplayGroup;
  pf::Event e;
  e.name = "skeleton";
  e.phase = phaseName(ev.type);
  e.target = group;
  e.fields["name"] = "skeleton";
  e.fields["phase"] = e.phase;
  e.fields["animationName"] = ev.animation;
  e.fields["trackIndex"] = ev.track;
  if (ev.type == pf::AnimationEvent::Complete) e.fields["loopCount"] = ev.loopCount;
  if (ev.type == pf::AnimationEvent::Event) {
    pf::Record d;
    d["name"] = ev.name;
    d["int"] = ev.intValue;
    d["float"] = ev.floatValue;
    d["string"] = ev.stringValue;
    e.fields["data"] = d;
  }
  group->dispatchEvent(e);
  // The cue is handled after the dispatch, so listeners get the event first, and it plays even
  // when one of them removes the object.
  if (ev.type == pf::AnimationEvent::Event && ev.name == "playFX" && !ev.stringValue.empty()) {
    if (auto file = soundCueFile(ev.stringValue)) playCue(*file);
  }
}

bool SkeletonObject::setMix(const std::string& from, const std::string& to, double seconds) {
  return mixData_ && mixData_->setMix(from, to, seconds);
}

bool SkeletonObject::setAnimation(int track, const std::string& name, bool loop) {
  if (!state_) return false;
  if (!state_->setAnimation(track, name, loop)) {
    pf::print("No existing animation: ", name);
    return false;
  }
  return true;
}

bool SkeletonObject::addAnimation(int track, const std::string& name, bool loop, double delay) {
  if (!state_) return false;
  if (!state_->addAnimation(track, name, loop, delay)) {
    pf::print("No existing animation: ", name);
    return false;
  }
  return true;
}

void SkeletonObject::setToSetupPose() {
  if (skeleton_) skeleton_->setToSetupPose();
}

void SkeletonObject::updateWorldTransform() {
  if (skeleton_) skeleton_->updateWorldTransform();
}

pf::Bone* SkeletonObject::findBone(const std::string& name) { return skeleton_ ? skeleton_->findBone(name) : nullptr; }

pf::Slot* SkeletonObject::findSlot(const std::string& name) { return skeleton_ ? skeleton_->findSlot(name) : nullptr; }

const pf::Attachment* SkeletonObject::getAttachment(const std::string& slot, const std::string& name) const {
  return skeleton_ ? skeleton_->getAttachment(slot, name) : nullptr;
}

bool SkeletonObject::setAttachment(const std::string& slot, const std::string& name) {
  return skeleton_ && skeleton_->setAttachment(slot, name);
}

std::optional<std::string> SkeletonObject::getCurrentAnimation(int track) const {
  // An idle track and a removed object both give no name.
  auto* e = state_ ? state_->current(track) : nullptr;
  if (!e || !e->animation) return std::nullopt;
  return e->animation->name;
}

void SkeletonObject::pause() { paused_ = true; }

void SkeletonObject::resume() {
  paused_ = false;
  lastStepMs_.reset();
}

bool SkeletonObject::setSkin(const std::string& name) {
  if (!skeleton_) return false;
  skeleton_->setSlotsToSetupPose();
  // The slots are already reset by now, so a skin name that is refused still costs the slots their
  // current attachments and pose.
  return skeleton_->setSkin(name);
}

pf::Bounds SkeletonObject::getBounds() const { return skeleton_ ? skeleton_->bounds() : pf::Bounds{}; }

std::optional<double> SkeletonObject::getAnimationDuration(const std::string& name) const {
  const pf::Animation* a = data_ ? data_->findAnimation(name) : nullptr;
  if (!a) return std::nullopt;
  return a->duration;
}

void SkeletonObject::removeSelf() {
  if (removed_) return;
  // Set before the teardown, so a call that comes back in while the group is being removed returns
  // at once. The destructor also lands here and does nothing after an explicit removal.
  removed_ = true;
  scope_.clear();
  // The object may outlive the engine, in which case there is no timer left to cancel.
  if (pTimer && pf::hasEngine()) pf::engine().cancelTimer(pTimer);
  pTimer = 0;
  realRemove();
  if (state_) state_->listener = nullptr;
  state_.reset();
  mixData_.reset();
  drawable_.reset();
  skeleton_.reset();
  data_.reset();
}

void SkeletonObject::realRemove() {
  if (pDisplayGroup && !pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
}

}  // namespace nolu
