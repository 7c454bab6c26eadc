/*
 * Runs a push button as a group made of an unseen hit box, up to two pictures and a label. Touches
 * drive it: began takes the focus for the finger, moved compares its position with the box, and
 * ended or cancelled gives the focus back. The pressed look is switched in setPressed, which
 * disabling calls as well. The constructor only stores the options, so init has to run before the
 * button is used.
 */
#include "platform/pushbutton.h"

#include "platform/engine.h"

namespace pf {

PushButton::PushButton(const PushButtonOptions& options) : options_(options) {}

void PushButton::init() {
  const double w = options_.width, h = options_.height;
  // Children are laid out around the box's centre, which sits at (left + w/2, top + h/2).
  x = options_.left + w / 2;
  y = options_.top + h / 2;
  hitArea_ = newRect(this, 0, 0, w, h);
  hitArea_->isVisible = false;
  hitArea_->isHitTestable = true;
  if (!options_.textOnly) {
    if (!options_.defaultFile.empty()) default_ = newImage(this, options_.defaultFile, options_.baseDir, w, h);
    if (!options_.overFile.empty()) {
      over_ = newImage(this, options_.overFile, options_.baseDir, w, h);
      if (over_) over_->isVisible = false;
    }
  }
  TextOptions t;
  t.text = options_.label;
  t.font = options_.font;
  t.fontSize = options_.fontSize;
  t.align = options_.labelAlign;
  t.parent = this;
  label_ = newText(t);
  // Anchor and position go together: on a box 100 wide, a left-aligned label has anchor 0 at x
  // -50, so its text starts at the box's edge.
  label_->anchorX = options_.labelAlign == TextAlign::Left ? 0 : options_.labelAlign == TextAlign::Right ? 1 : 0.5;
  label_->x = options_.labelAlign == TextAlign::Left ? -w / 2 : options_.labelAlign == TextAlign::Right ? w / 2 : 0;
  label_->fill = options_.labelColor;
  addEventListener("touch", [this](Event& e) { return onTouch(e); });
  // Enabled: the tap goes on to the owner's listeners; disabled: nobody sees it.
  addEventListener("tap", [this](Event&) { return !enabled_; });
}

// Tests in the hit box's own space, so the button's place within its parents is taken into
// account.
bool PushButton::inside(double cx, double cy) const {
  const Point l = hitArea_->contentToLocal(cx, cy);
  return hitArea_->hitTestLocal(l.x, l.y);
}

bool PushButton::onTouch(Event& e) {
  if (!enabled_) return true;
  auto& eng = engine();
  if (e.phase == pf::phase::began) {
    // With the focus held, the finger's later events still come here after it slides off the
    // button.
    eng.setFocus(shared_from_this(), e.id);
    touchId_ = e.id;
    setPressed(true);
  } else if (e.phase == pf::phase::moved) {
    // Sliding off releases the look and sliding back restores it, as long as this button holds the
    // finger's focus.
    if (eng.focus(e.id) == this) setPressed(inside(e.x, e.y));
  } else if (e.phase == pf::phase::ended || e.phase == pf::phase::cancelled) {
    if (eng.focus(e.id) == this) eng.setFocus(nullptr, e.id);
    touchId_ = -1;
    setPressed(false);
  }
  return true;
}

void PushButton::setPressed(bool pressed) {
  pressed_ = pressed;
  if (over_) {
    // The normal picture is hidden only when there is a pressed one to replace it.
    over_->isVisible = pressed;
    if (default_) default_->isVisible = !pressed;
  }
  if (label_) label_->fill = pressed ? options_.labelOverColor : options_.labelColor;
}

void PushButton::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!enabled) {
    // A finger still down must not leave the pressed look behind or release later.
    if (touchId_ >= 0 && hasEngine() && engine().focus(touchId_) == this) engine().setFocus(nullptr, touchId_);
    touchId_ = -1;
    setPressed(false);
  }
  alpha = enabled ? 1 : kDisabledAlpha;
}

void PushButton::setLabel(const std::string& text) {
  if (label_) label_->setText(text);
}

const std::string& PushButton::label() const {
  // The result is a reference, so the empty answer needs storage that outlives the call.
  static const std::string none;
  return label_ ? label_->text() : none;
}

std::shared_ptr<PushButton> newPushButton(Group* parent, const PushButtonOptions& options) {
  auto b = std::make_shared<PushButton>(options);
  b->init();
  if (parent) parent->insert(b);
  return b;
}

}  // namespace pf
