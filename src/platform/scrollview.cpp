/*
 * Moves a content group inside a clipped rectangle by finger, by fling and by timed ease, with
 * mode_ telling which of them is in charge. A touch starts a drag that samples the finger; lifting
 * it turns the recent samples into a velocity, and step() carries the fling on frame by frame
 * until it is slow. Content left past an end is then eased back. Scrolls asked for by the owner
 * share that ease and its one frame listener, so each new motion takes over the state of the last.
 */
#include "platform/scrollview.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace pf {

namespace {

// Fast at first, slowing to a stop at t = 1: half the time (0.5) covers 0.75 of the way.
double outQuad(double t) { return t * (2 - t); }

// A fling past an end loses most of its speed each frame before the bounce brings it back.
constexpr double kOverscrollFriction = 0.6;

}  // namespace

ScrollViewPtr newScrollView(ScrollViewOptions opts) {
  // Read before opts is moved from on the next line.
  Group* parent = opts.parent;
  auto view = std::make_shared<ScrollView>(std::move(opts));
  if (parent) parent->insert(view);
  return view;
}

ScrollView::ScrollView(ScrollViewOptions opts) : opts_(std::move(opts)) {
  x = opts_.left;
  y = opts_.top;
  anchorX = anchorY = 0;
  clip = Bounds{0, 0, opts_.width, opts_.height, false};
  // An invisible pane under the content: the view takes touches where no content lies.
  auto pane = newRect(this, 0, 0, opts_.width, opts_.height);
  // With the anchor at its corner, the pane placed at 0, 0 covers exactly the clip rectangle.
  pane->anchorX = pane->anchorY = 0;
  pane->isVisible = false;
  pane->isHitTestable = true;
  pane->name = "scrollview.pane";
  content_ = newGroup(this);
  content_->name = "scrollview.content";
  // The start position equals maxX()/maxY(), the content's near end; a disabled axis ignores its
  // padding and stays where it is put.
  content_->x = opts_.horizontalScrollDisabled ? 0 : opts_.leftPadding;
  content_->y = opts_.verticalScrollDisabled ? 0 : opts_.topPadding;
  addEventListener("touch", [this](Event& e) { return onTouch(e); });
}

ScrollView::~ScrollView() = default;

// Drops a pending completion callback without calling it. The frame listener belongs to scope_, so
// its id is zeroed once the scope is cleared.
void ScrollView::onDestroy() {
  scope_.clear();
  frameListener_ = 0;
  easeDone_ = nullptr;
  mode_ = Mode::Idle;
  Group::onDestroy();
}

// ---- bounds ----

double ScrollView::maxX() const { return opts_.horizontalScrollDisabled ? content_->x : opts_.leftPadding; }
// The content's x when scrolled fully to its far end. Width 320, paddings of 10 and content 500
// wide give 320 - 10 - 500 = -190. Content 100 wide would give 210, so the min holds it at maxX()
// = 10 and there is nothing to scroll. It also keeps minX() <= maxX(), which std::clamp in step()
// needs.
double ScrollView::minX() const {
  if (opts_.horizontalScrollDisabled) return content_->x;
  double w = opts_.scrollWidth > 0 ? opts_.scrollWidth : std::max(0.0, content_->localBounds().xMax);
  return std::min(maxX(), opts_.width - opts_.rightPadding - w);
}
double ScrollView::maxY() const { return opts_.verticalScrollDisabled ? content_->y : opts_.topPadding; }
double ScrollView::minY() const {
  if (opts_.verticalScrollDisabled) return content_->y;
  double h = opts_.scrollHeight > 0 ? opts_.scrollHeight : std::max(0.0, content_->localBounds().yMax);
  return std::min(maxY(), opts_.height - opts_.bottomPadding - h);
}

// ---- moves asked for by the owner ----

void ScrollView::scrollToPosition(std::optional<double> tx, std::optional<double> ty, double time,
                                  std::function<void()> onComplete) {
  // An axis without a target keeps its current position. Targets are not clamped here, so a caller
  // can place the content past an end.
  const double toX = tx.value_or(content_->x), toY = ty.value_or(content_->y);
  // The owner's move wins over the finger: focus is released, and later moves of that finger are
  // ignored because the mode is no longer Drag.
  if (mode_ == Mode::Drag) engine().setFocus(nullptr, finger_);
  if (time <= 0) {
    listenFrames(false);
    mode_ = Mode::Idle;
    // A replaced ease loses its callback uncalled; the new one runs before this call returns.
    easeDone_ = nullptr;
    content_->x = toX;
    content_->y = toY;
    if (onComplete) onComplete();
    return;
  }
  startEase(toX, toY, time, std::move(onComplete));
}

void ScrollView::scrollTo(Edge edge, double time, std::function<void()> onComplete) {
  switch (edge) {
    case Edge::Top: scrollToPosition(std::nullopt, maxY(), time, std::move(onComplete)); break;
    case Edge::Bottom: scrollToPosition(std::nullopt, minY(), time, std::move(onComplete)); break;
    case Edge::Left: scrollToPosition(maxX(), std::nullopt, time, std::move(onComplete)); break;
    case Edge::Right: scrollToPosition(minX(), std::nullopt, time, std::move(onComplete)); break;
  }
}

// ---- touches ----

void ScrollView::notify(const Event& touch) {
  if (!opts_.listener) return;
  Event e = touch;
  e.name = "scroll";
  // The listener gets a copy with the touch's phase and position kept, so changing it does not
  // affect the touch being handled.
  e.target = shared_from_this();
  opts_.listener(e);
}

// Takes over from a running ease or fling where the content stands, dropping the ease's callback.
// Finger and content origins are stored because each move is computed from them, not from the
// previous move.
void ScrollView::beginDrag(const Event& e) {
  auto& eng = engine();
  eng.setFocus(shared_from_this(), e.id);
  listenFrames(false);
  easeDone_ = nullptr;
  mode_ = Mode::Drag;
  finger_ = e.id;
  fingerX0_ = e.xStart;
  fingerY0_ = e.yStart;
  dragX0_ = content_->x;
  dragY0_ = content_->y;
  vx_ = vy_ = 0;
  samples_.clear();
  samples_.push_back({eng.now(), e.xStart, e.yStart});
}

// Lets the view take over a touch that began elsewhere, by replaying it as a "began" at its start
// point and, if it has travelled, a "moved" to where it is now.
void ScrollView::takeFocus(const Event& touch) {
  if (isDestroyed() || locked_) return;
  Event began = touch;
  began.phase = "began";
  beginDrag(began);
  notify(began);
  // Where the finger is now counts as a move from where it went down.
  if (touch.x != touch.xStart || touch.y != touch.yStart) {
    Event moved = touch;
    moved.phase = "moved";
    onTouch(moved);
  }
}

bool ScrollView::onTouch(Event& e) {
  if (e.phase == "began") {
    // A locked view still consumes the touch but starts no drag.
    if (locked_) return true;
    Event began = e;
    // beginDrag reads the start point, which for a fresh touch is the current one.
    began.xStart = e.x, began.yStart = e.y;
    beginDrag(began);
    notify(e);
    return true;
  }
  // Other fingers, and a finger whose drag was cut short by a scroll, are swallowed without
  // effect.
  if (mode_ != Mode::Drag || e.id != finger_) return true;
  auto& eng = engine();
  if (e.phase == "moved") {
    // Past an end the content follows at a share of the finger's move; a drag that starts
    // out there (during a bounce) goes on from where the content is, without a jump.
    auto follow = [this](double start, double delta, double lo, double hi) {
      // Without bounce k is 0, which pins the content at the end. With k = 0.5 and hi = 10, a pull
      // of 40 from 10 gives raw 50 and shows 30; a new drag from 30 undoes the scaling, 10 + 20 /
      // 0.5 = 50, and so goes on smoothly.
      const double k = opts_.isBounceEnabled ? kOverscrollDrag : 0;
      double raw = start;
      if (k > 0 && start > hi) raw = hi + (start - hi) / k;
      if (k > 0 && start < lo) raw = lo + (start - lo) / k;
      raw += delta;
      if (raw > hi) return hi + (raw - hi) * k;
      if (raw < lo) return lo + (raw - lo) * k;
      return raw;
    };
    if (!opts_.horizontalScrollDisabled) content_->x = follow(dragX0_, e.x - fingerX0_, minX(), maxX());
    if (!opts_.verticalScrollDisabled) content_->y = follow(dragY0_, e.y - fingerY0_, minY(), maxY());
    samples_.push_back({eng.now(), e.x, e.y});
    while (samples_.size() > 2 && samples_.front().t < eng.now() - kVelocityWindowMs) samples_.erase(samples_.begin());
    notify(e);
    return true;
  }
  if (e.phase == "ended" || e.phase == "cancelled") {
    eng.setFocus(nullptr, e.id);
    // The finger's speed over its last moves; a finger held still before lifting has none.
    const double now = eng.now();
    // The oldest sample still inside the window; none leaves the speed at zero.
    const Sample* ref = nullptr;
    for (const auto& s : samples_)
      if (s.t >= now - kVelocityWindowMs) {
        ref = &s;
        break;
      }
    vx_ = vy_ = 0;
    if (ref && now > ref->t) {
      vx_ = opts_.horizontalScrollDisabled ? 0 : (e.x - ref->x) / (now - ref->t);
      vy_ = opts_.verticalScrollDisabled ? 0 : (e.y - ref->y) / (now - ref->t);
      const double speed = std::hypot(vx_, vy_);
      // Scales both axes alike so the direction is kept: (3, 4) has speed 5, and a limit of 2.5
      // makes it (1.5, 2).
      if (speed > opts_.maxVelocity) {
        vx_ *= opts_.maxVelocity / speed;
        vy_ *= opts_.maxVelocity / speed;
      }
    }
    samples_.clear();
    // Set before notifying, so that an ease started by the listener shows as a changed mode and is
    // not overwritten by a fling.
    mode_ = Mode::Idle;
    notify(e);
    if (mode_ == Mode::Idle && !isDestroyed()) startFling();  // the listener may have moved it
    return true;
  }
  return true;
}

// ---- motion ----

void ScrollView::startFling() {
  const bool outside = content_->x > maxX() || content_->x < minX() || content_->y > maxY() || content_->y < minY();
  // Too slow to fling, or out of range with bounce off: go straight to the ease back. When that
  // starts, it sets the mode itself.
  if (std::hypot(vx_, vy_) < kStopSpeed || (outside && !opts_.isBounceEnabled)) {
    vx_ = vy_ = 0;
    if (!bounceIfOut()) mode_ = Mode::Idle;
    return;
  }
  mode_ = Mode::Fling;
  // The first step's time is counted from the lift.
  lastStep_ = engine().now();
  listenFrames(true);
}

void ScrollView::startEase(double toX, double toY, double time, std::function<void()> done) {
  if (mode_ == Mode::Drag) engine().setFocus(nullptr, finger_);
  mode_ = Mode::Ease;
  vx_ = vy_ = 0;
  easeFromX_ = content_->x;
  easeFromY_ = content_->y;
  easeToX_ = toX;
  easeToY_ = toY;
  easeStart_ = engine().now();
  easeTime_ = time;
  easeDone_ = std::move(done);
  listenFrames(true);
}

bool ScrollView::bounceIfOut() {
  const double tx = clampX(content_->x), ty = clampY(content_->y);
  if (tx == content_->x && ty == content_->y) return false;
  startEase(tx, ty, kBounceMs, nullptr);
  return true;
}

// Safe to call repeatedly: a nonzero frameListener_ means registered, so there is at most one
// listener.
void ScrollView::listenFrames(bool on) {
  if (on && !frameListener_) {
    frameListener_ = scope_.addRuntimeListener("enterFrame", [this](Event&) {
      step();
      return false;
    });
  } else if (!on && frameListener_) {
    scope_.removeRuntimeListener(frameListener_);
    frameListener_ = 0;
  }
}

void ScrollView::step() {
  const double now = engine().now();
  if (mode_ == Mode::Ease) {
    const double t = easeTime_ > 0 ? std::min(1.0, (now - easeStart_) / easeTime_) : 1;
    const double k = outQuad(t);
    content_->x = easeFromX_ + (easeToX_ - easeFromX_) * k;
    content_->y = easeFromY_ + (easeToY_ - easeFromY_) * k;
    if (t >= 1) {
      // Lands on the exact target, which the interpolation may miss by rounding.
      content_->x = easeToX_;
      content_->y = easeToY_;
      mode_ = Mode::Idle;
      listenFrames(false);
      // Mode and listener are already reset and the callback is held in a local, so it may start
      // another scroll; no member is touched after it returns.
      if (auto done = std::move(easeDone_)) {
        easeDone_ = nullptr;
        done();  // may destroy the view
      }
    }
    return;
  }
  if (mode_ != Mode::Fling) {
    listenFrames(false);
    return;
  }
  const double dt = now - lastStep_;
  lastStep_ = now;
  // Friction is per nominal frame, so raising it to the elapsed frames makes the slowdown follow
  // time: two frames past an end leave 0.6 * 0.6 = 0.36 of the speed.
  const double frames = dt / kFrameMs;
  auto advance = [&](double pos, double& v, double lo, double hi) {
    pos += v * dt;
    const bool out = pos > hi || pos < lo;
    if (out && !opts_.isBounceEnabled) {
      v = 0;
      return std::clamp(pos, lo, hi);
    }
    v *= std::pow(out ? kOverscrollFriction : opts_.friction, frames);
    return pos;
  };
  if (!opts_.horizontalScrollDisabled) content_->x = advance(content_->x, vx_, minX(), maxX());
  if (!opts_.verticalScrollDisabled) content_->y = advance(content_->y, vy_, minY(), maxY());
  if (std::hypot(vx_, vy_) < kStopSpeed) {
    vx_ = vy_ = 0;
    mode_ = Mode::Idle;
    // Must come before bounceIfOut(), which sets the mode to Ease and listens again when the
    // content is past an end.
    listenFrames(false);
    bounceIfOut();
  }
}

}  // namespace pf
