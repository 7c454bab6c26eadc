#pragma once
// A scroll view: a clipped window of a given size onto a content group that the finger drags,
// flings and bounces back at the ends, along one axis or both. Its motion runs on the engine
// clock (per-frame steps), so it plays the same at any frame rate and in tests.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/scope.h"

namespace pf {

struct ScrollViewOptions {
  double left = 0, top = 0;  // the view's top-left corner in its parent
  double width = 0, height = 0;
  bool horizontalScrollDisabled = false, verticalScrollDisabled = false;
  // Room kept between the view's edges and the content at rest at either end.
  double topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
  // Scrollable extent of the content from its origin; 0: its children's bounds.
  double scrollWidth = 0, scrollHeight = 0;
  bool isBounceEnabled = true;
  double friction = 0.972;   // kept of a fling's speed per frame
  double maxVelocity = 2;    // units per ms, for a fling
  // Gets the view's touches as "scroll" events with phase "began", "moved" and "ended"
  // (x, y the finger, xStart, yStart where it went down, target the view). The view takes
  // the touch whatever the listener answers, so nothing below it sees a touch that began on it.
  Listener listener;
  Group* parent = nullptr;
};

class ScrollView : public Group {
 public:
  // Motion constants, for tests and owners that time things on them.
  static constexpr double kBounceMs = 400;      // back to the end after an overscroll
  static constexpr double kVelocityWindowMs = 100;  // of finger moves that make a fling
  static constexpr double kStopSpeed = 0.02;    // units per ms: a fling below it is over
  static constexpr double kOverscrollDrag = 0.5;  // share of the finger's move past an end

  explicit ScrollView(ScrollViewOptions opts);
  ~ScrollView() override;

  Group& content() { return *content_; }
  // Puts an object into the content (its coordinates are the content's).
  void insertContent(ObjectPtr obj) { content_->insert(std::move(obj)); }

  // The content's position: its origin in the view's space (padding included at rest).
  Point getContentPosition() const { return {content_->x, content_->y}; }
  // Moves the content's origin to the given position, at once (time 0) or eased over time.
  // The position is taken as it is (no limits); an axis left out keeps its place. A later
  // touch or scroll stops a timed move, and its onComplete does not run then.
  void scrollToPosition(std::optional<double> x, std::optional<double> y, double time = 0,
                        std::function<void()> onComplete = nullptr);
  enum class Edge { Top, Bottom, Left, Right };
  void scrollTo(Edge edge, double time = 0, std::function<void()> onComplete = nullptr);

  // Resting bounds of the content position on each axis (min <= max).
  double minX() const;
  double maxX() const;
  double minY() const;
  double maxY() const;

  // Hands a touch that began on a child to the view, which drags from where it began.
  void takeFocus(const Event& touch);
  // The scrollable height from the content's origin (0: its children's bounds), for an owner
  // whose content changes while it is shown.
  void setScrollHeight(double h) { opts_.scrollHeight = h; }
  // A locked view ignores touches (a motion under way goes on).
  void setIsLocked(bool locked) { locked_ = locked; }

  bool isMoving() const { return mode_ != Mode::Idle; }
  bool isDragging() const { return mode_ == Mode::Drag; }
  Point velocity() const { return {vx_, vy_}; }  // units per ms, while flinging

  Bounds localBounds() const override { return *clip; }
  const ScrollViewOptions& options() const { return opts_; }

 protected:
  void onDestroy() override;

 private:
  enum class Mode { Idle, Drag, Fling, Ease };
  bool onTouch(Event& e);
  void beginDrag(const Event& e);
  void notify(const Event& touch);
  void step();
  void startFling();
  void startEase(double toX, double toY, double time, std::function<void()> done);
  bool bounceIfOut();  // eases back inside the bounds; false when already inside
  void listenFrames(bool on);
  double clampX(double v) const { return v < minX() ? minX() : v > maxX() ? maxX() : v; }
  double clampY(double v) const { return v < minY() ? minY() : v > maxY() ? maxY() : v; }

  ScrollViewOptions opts_;
  GroupPtr content_;
  Mode mode_ = Mode::Idle;
  bool locked_ = false;
  int finger_ = 0;
  double dragX0_ = 0, dragY0_ = 0, fingerX0_ = 0, fingerY0_ = 0;
  struct Sample {
    double t, x, y;
  };
  std::vector<Sample> samples_;
  double vx_ = 0, vy_ = 0, lastStep_ = 0;
  double easeFromX_ = 0, easeFromY_ = 0, easeToX_ = 0, easeToY_ = 0, easeStart_ = 0, easeTime_ = 0;
  std::function<void()> easeDone_;
  ListenerId frameListener_ = 0;
  Scope scope_;  // the frame handler while it moves
};

using ScrollViewPtr = std::shared_ptr<ScrollView>;
ScrollViewPtr newScrollView(ScrollViewOptions opts);

}  // namespace pf
