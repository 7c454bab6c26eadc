/*
 * A horizontal slider for values from 0 to 100, built from five sprite frames and an unseen touch
 * rectangle. Drags become a value through valueAt(), and place() turns the stored value back into
 * sprite positions; setValue() also ends in place() but does not call onChange. init() must follow
 * construction, as in newSlider(), because it creates the parts.
 */
#include "platform/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/sprite.h"
#include "platform/storage.h"

namespace pf {

namespace {

// The finite check comes first because clamp would let NaN through.
double held(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 100.0) : 0.0; }

}  // namespace

Slider::Slider(SliderOptions options) : Group(), options_(std::move(options)) {
  // At least 1, as valueAt() divides by it.
  options_.width = std::max(1.0, std::isfinite(options_.width) ? options_.width : 1.0);
  value_ = held(options_.value);
}

void Slider::init() {
  // The sheet's five square frames; without the picture the slider still works, unseen.
  auto sheet = std::make_shared<ImageSheet>();
  sheet->file = options_.sheet;
  sheet->dir = options_.dir;
  if (auto path = engine().storage().safePath(options_.sheet, options_.dir)) {
    sheet->path = *path;
    const ImageSize sz = readImageSize(sheet->path);
    sheet->sheetWidth = sz.width;
    sheet->sheetHeight = sz.height;
  }
  // Without a known height 12 stands in, because place() divides by the frame size.
  const int side = sheet->sheetHeight > 0 ? sheet->sheetHeight : 12;
  frame_ = side;
  for (int i = 0; i < 5; ++i) sheet->frames.push_back({i * side, 0, side, side});
  auto part = [&](int frame) -> std::shared_ptr<DisplayObject> {
    SpriteSequence seq;
    seq.name = "frame";
    seq.start = frame;
    seq.count = 1;
    auto s = newSprite(this, sheet, {seq});
    s->setSize(side, side);
    return s;
  };
  left_ = part(1);
  middle_ = part(2);
  fill_ = part(3);
  right_ = part(4);
  handle_ = part(5);
  // The whole track takes the finger, a little taller than the pictures.
  hit_ = newRect(this, 0, 0, options_.width + frame_, frame_ * 2);
  hit_->alpha = 0;
  hit_->isHitTestable = true;
  DragSpec spec;
  spec.follow = false;
  spec.moves = hit_;
  auto moveTo = [this](const Event& e) {
    const Point l = contentToLocal(e.x, e.y);
    const double v = valueAt(l.x - childOffset().x);
    // Dragging on past an end keeps giving 0 or 100, so onChange is not repeated there.
    if (v == value_) return;
    value_ = v;
    place();
    if (options_.onChange) options_.onChange(value_);
  };
  spec.began = moveTo;
  spec.moved = [moveTo](const Event& e, Point) { moveTo(e); };
  scope_.drag(hit_, std::move(spec));
  place();
}

void Slider::setValue(double v) {
  value_ = held(v);
  place();
}

double Slider::valueAt(double localX) const {
  // With width 200, localX 50 gives (50 + 100) / 200 * 100 = 75.
  return held((localX + options_.width / 2) / options_.width * 100);
}

Bounds Slider::localBounds() const {
  Bounds b;
  b.add(-options_.width / 2 - frame_ / 2, -frame_);
  b.add(options_.width / 2 + frame_ / 2, frame_);
  return b;
}

void Slider::place() {
  // Before init() setValue() only stores the value; init() places it later.
  if (!handle_) return;
  const double w = options_.width, l = -w / 2, cap = frame_ / 2;
  // Ends sit on the track's ends; the middle spans what lies between them.
  left_->x = l + cap / 2;
  left_->xScale = 0.5;
  right_->x = -l - cap / 2;
  right_->xScale = 0.5;
  middle_->x = 0;
  middle_->xScale = std::max(0.0, (w - frame_) / frame_);
  const double hx = l + w * value_ / 100;
  // Width 200, frame 20, value 50: hx is 0 and fillW is 0 - (-100 + 10) = 90, so the fill is
  // centred at -45 with scale 4.5. Up to value 5 it has no width and is hidden.
  const double fillW = std::max(0.0, hx - (l + cap));
  fill_->x = l + cap + fillW / 2;
  fill_->xScale = fillW / frame_;
  fill_->isVisible = fillW > 0;
  handle_->x = hx;
}

void Slider::onDestroy() {
  // The drag callbacks capture this, so they are let go before the group is torn down.
  scope_.clear();
  Group::onDestroy();
}

std::shared_ptr<Slider> newSlider(Group* parent, double x, double y, SliderOptions options) {
  auto s = std::make_shared<Slider>(std::move(options));
  s->init();
  s->x = x;
  s->y = y;
  if (parent) parent->insert(s);
  return s;
}

}  // namespace pf
