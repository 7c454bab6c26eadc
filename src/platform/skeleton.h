#pragma once
// Skeletal animation: bones carrying pictures, animated by keyed timelines. Pure data and maths
// (no drawing library): the data read from a skeleton JSON file and a text atlas, a skeleton
// posed from it with world transforms, and an animation state with tracks, queues, mixing and
// events. SkeletonDrawable (skeletondrawable.h) turns a posed skeleton into textured triangles.
//
// ---- Atlas text ----
// One statement a line; blank lines and lines starting with '#' are skipped.
//   page NAME           starts a page: its picture is the images path + NAME
//   size W H            the page picture's size in pixels (required before its regions)
//   filter linear|nearest
//   region NAME         starts a region on the current page
//   bounds X Y W H      where the region's pixels are on the page (W x H as drawn upright)
//   offsets X Y OW OH   trimmed regions: the pixels sit at X, Y (from the top left) of an
//                       original OW x OH picture; default 0 0 W H
//   rotate 0|90         90: packed turned a quarter clockwise (it fills H x W on the page)
//
// ---- Skeleton JSON ----  (y points up, angles in degrees counterclockwise, times in seconds)
// {
//  "skeleton": {"width": W, "height": H},                                   (optional)
//  "bones": [{"name", "parent" (an earlier bone; absent only for the first), "length", "x", "y",
//             "rotation", "scaleX", "scaleY", "shearX", "shearY"}],           (all numbers 0/1)
//  "slots": [{"name", "bone", "attachment" (setup attachment), "color" "RRGGBBAA",
//             "blend" "normal"|"additive"|"multiply"|"screen"}],             (in draw order)
//  "skins": [{"name" ("default" is the default skin), "attachments": {SLOT: {NAME: ATT}}}],
//    ATT region: {"type" "region" (default), "path" (atlas region, default NAME), "x", "y",
//                 "rotation", "scaleX", "scaleY", "width", "height", "color"}
//    ATT mesh:   {"type" "mesh", "path", "uvs" [u, v...] (0..1 across the region),
//                 "triangles" [i, j, k...], "vertices", "color"}; "vertices" is either
//                 [x, y...] in the slot's bone space (as many as the uvs), or weighted: per
//                 vertex a bone count n, then n times bone index, x, y, weight.
//  "events": {NAME: {"int", "float", "string"}},                              (defaults)
//  "animations": {NAME: {
//     "bones": {BONE: {"rotate": [{"time", "angle", "curve"}], "translate": [{"time", "x", "y",
//              "curve"}], "scale": [{"time", "x", "y", "curve"}]}},
//       rotate and translate add to the setup values, scale multiplies them;
//     "slots": {SLOT: {"attachment": [{"time", "name" (null: none)}],
//                      "color": [{"time", "color", "curve"}]}},
//     "drawOrder": [{"time", "offsets": [{"slot", "offset"}]}] (absent offsets: the setup order),
//     "events": [{"time", "name", "int", "float", "string"}]}}               (over the defaults)
// }
// "curve" shapes the way to the next key: absent or "linear", "stepped" (holds until the next
// key), or [cx1, cy1, cx2, cy2], a cubic Bezier from (0,0) to (1,1) of time against value.
// Before its first key a timeline holds the first key's value, after its last the last's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/basedir.h"
#include "platform/displayobject.h"
#include "platform/geometry.h"
#include "platform/scope.h"

namespace pf {

// ---------------------------------------------------------------- atlas

struct AtlasPage {
  std::string name;
  std::string path;  // the images path + name, as given to the loader
  int width = 0, height = 0;
  bool linear = true;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;  // upright size
  int offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
  bool rotated = false;
  // Texture coordinates of the region's upright corners: top-left, top-right, bottom-right,
  // bottom-left (u, v pairs).
  float uvs[8] = {};
};

class Atlas {
 public:
  // Null (with a diagnostic naming `source`) when the text is malformed.
  static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& imagesPath,
                                      const std::string& source = "atlas");
  // Reads the file; null with a diagnostic when missing or malformed.
  static std::shared_ptr<Atlas> load(const std::string& file, BaseDir dir, const std::string& imagesPath);
  const AtlasRegion* findRegion(const std::string& name) const;
  std::vector<AtlasPage> pages;
  std::vector<AtlasRegion> regions;
};

// ---------------------------------------------------------------- data

struct BoneData {
  std::string name;
  int parent = -1;
  double length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // empty: none
  Color color;
  BlendMode blend = BlendMode::Normal;
};

enum class AttachmentType { Region, Mesh };

struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name, path;
  Color color;
  const AtlasRegion* region = nullptr;  // null: drawn as nothing
  int page = 0;
  // Region: the four corners in bone space (top-left, top-right, bottom-right, bottom-left).
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  double corners[8] = {};
  // Mesh.
  std::vector<float> uvs;       // page coordinates, two per vertex
  std::vector<float> vertices;  // unweighted: x, y per vertex; weighted: bone, x, y, weight runs
  std::vector<int> counts;      // weighted: bones per vertex (empty when unweighted)
  std::vector<int> triangles;
  int vertexCount() const { return static_cast<int>(uvs.size() / 2); }
};
using AttachmentPtr = std::shared_ptr<Attachment>;

struct Skin {
  std::string name;
  std::map<std::pair<int, std::string>, AttachmentPtr> attachments;  // (slot, name)
  const Attachment* find(int slot, const std::string& name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

struct Curve {
  enum Kind { Linear, Stepped, Bezier } kind = Linear;
  double cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
  double apply(double t) const;  // value fraction at time fraction t (0..1)
};

struct Timeline {
  enum Kind { Rotate, Translate, Scale, Attachment, Color, DrawOrder, Event } kind = Rotate;
  int target = -1;  // bone or slot index
  std::vector<double> times;
  std::vector<Curve> curves;
  std::vector<double> values;  // per key: 1 (rotate), 2 (translate, scale) or 4 (colour)
  std::vector<std::optional<std::string>> names;  // attachment keys
  std::vector<std::vector<int>> orders;           // draw order keys: slot indices (empty: setup)
  struct Fire {
    int event = 0;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
  };
  std::vector<Fire> fires;  // event keys
  int width() const { return kind == Rotate ? 1 : kind == Color ? 4 : 2; }
  // The keyed value(s) at time t, interpolated by the curves (numeric timelines).
  void valueAt(double t, double* out) const;
  // Index of the last key at or before t; -1 before the first.
  int keyAt(double t) const;
};

struct Animation {
  std::string name;
  double duration = 0;
  std::vector<Timeline> timelines;
};

class SkeletonData {
 public:
  // Reads skeleton JSON; attachments take their regions from the atlas (may be null: every
  // attachment is then drawn as nothing). Null with a diagnostic when the JSON is malformed;
  // recoverable faults (a region missing from the atlas, a timeline on a missing bone) are
  // reported and skipped.
  static std::shared_ptr<SkeletonData> parse(const std::string& json, const Atlas* atlas,
                                             const std::string& source = "skeleton");
  static std::shared_ptr<SkeletonData> load(const std::string& file, BaseDir dir, const Atlas* atlas);

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Animation* findAnimation(const std::string& name) const;
  int findEvent(const std::string& name) const;

  double width = 0, height = 0;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::shared_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<EventData> events;
  std::vector<Animation> animations;
  std::vector<AtlasPage> pages;  // of the atlas the data was read with
  std::shared_ptr<const Atlas> atlas;  // kept alive for the regions
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

// ---------------------------------------------------------------- skeleton

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Affine world;  // bone space to skeleton (output) space
  double worldX() const { return world.tx; }
  double worldY() const { return world.ty; }
  // The bone's x axis turned into output space, in degrees counterclockwise (y up).
  double worldRotation() const;
};

struct Slot {
  const SlotData* data = nullptr;
  int bone = 0;
  Color color;
  std::string attachmentName;
  const Attachment* attachment = nullptr;
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);
  const SkeletonData& data() const { return *data_; }
  SkeletonDataPtr dataPtr() const { return data_; }

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void updateWorldTransform();

  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);
  int findSlotIndex(const std::string& name) const { return data_->findSlot(name); }
  // From the current skin, else the default skin; null when neither has it.
  const Attachment* getAttachment(int slot, const std::string& name) const;
  const Attachment* getAttachment(const std::string& slot, const std::string& name) const;
  // Shows the named attachment in the slot (empty name: none); false when slot or attachment
  // is unknown.
  bool setAttachment(const std::string& slot, const std::string& name);
  // Puts on a skin by name (empty: none but the default); slots showing an attachment take
  // the new skin's attachment of that name. False when the data has no such skin.
  bool setSkin(const std::string& name);
  const Skin* skin() const { return skin_; }

  // Extent of the visible attachments in output space; empty when nothing shows.
  Bounds bounds() const;
  // Bumps whenever the pose or the attachments may have changed (for drawing caches).
  std::uint64_t version() const { return version_; }
  void touch() { ++version_; }

  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<int> drawOrder;  // slot indices, back to front
  Color color;
  double x = 0, y = 0;
  // Flips around the skeleton's origin; flipY turns y-up data into a y-down screen.
  bool flipX = false, flipY = false;

  // World vertices of a slot's attachment (two floats per vertex); false when none.
  bool worldVertices(const Slot& slot, std::vector<float>& out) const;

 private:
  SkeletonDataPtr data_;
  const Skin* skin_ = nullptr;
  std::uint64_t version_ = 1;
};

// ---------------------------------------------------------------- animation state

class AnimationStateData {
 public:
  explicit AnimationStateData(SkeletonDataPtr data) : data_(std::move(data)) {}
  // False (nothing set) when either animation is unknown.
  bool setMix(const std::string& from, const std::string& to, double seconds);
  double mix(const Animation* from, const Animation* to) const;
  double defaultMix = 0;
  const SkeletonData& data() const { return *data_; }

 private:
  SkeletonDataPtr data_;
  std::map<std::pair<const Animation*, const Animation*>, double> mixes_;
};

struct TrackEntry {
  int track = 0;
  const Animation* animation = nullptr;
  bool loop = false;
  double delay = 0;       // seconds before it starts: on an empty track counted from now, when
                          // queued counted from the end of the loop in progress of the one before
  double trackTime = 0;   // seconds since it started
  double startAt = 0;     // queued: the previous entry's track time at which this one starts
  double lastTime = -1;   // end of the last stepped window (events fire after it)
  double mixTime = 0, mixDuration = 0;
  bool started = false;
  std::shared_ptr<TrackEntry> mixingFrom, next;
  double animationTime() const;  // where in the animation the track stands
};

struct AnimationEvent {
  enum Type { Start, End, Complete, Event } type = Start;
  int track = 0;
  std::string animation;
  int loopCount = 0;  // complete: loops done so far
  // Event: the keyed event's data.
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
  double time = 0;  // the key's time in the animation
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<AnimationStateData> data);
  ~AnimationState();
  // Plays the animation on the track at once, replacing what plays there (mixing from it when
  // the mix table says so). Null when the data has no such animation (nothing changes).
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  // Queues it after the last entry of the track; on an empty track it starts after `delay`.
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, double delay = 0);
  void clearTrack(int track);  // "end" for what plays there
  void clearTracks();
  TrackEntry* current(int track) const;
  // Advances every track by dt seconds; events are delivered at the end of the call.
  void update(double dt);
  // Poses the skeleton: bones and slot colours from the setup pose plus every track, in track
  // order, mixing entries by their mix fraction; attachments and draw order from the keys.
  void apply(Skeleton& skeleton) const;

  std::function<void(const AnimationEvent&)> listener;
  AnimationStateData& data() { return *data_; }

 private:
  void advance(TrackEntry& e, double dt, bool events);
  void queueEvent(AnimationEvent e) { pending_.push_back(std::move(e)); }
  void startEntry(TrackEntry& e);
  std::shared_ptr<AnimationStateData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<AnimationEvent> pending_;
  pf::Scope scope_;  // its guards deliver nothing once a listener has let go of the state
};

}  // namespace pf
