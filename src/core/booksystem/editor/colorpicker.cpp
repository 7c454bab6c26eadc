/*
 * Converts between an RGB colour and positions on a hue bar and a saturation-brightness square,
 * and runs the modal panel that shows them. show() closes an open picker, build() creates the
 * display and setControls() places the markers from the starting colour. Touches go the other way:
 * touchSquare() moves the ring, touchBar() picks a hue, and recompute() turns ring and hue back
 * into the colour. close() fades the panel out and hands the colour to the callback, whereas
 * dismiss() drops display and callback at once.
 */
#include "core/booksystem/editor/colorpicker.h"

#include <algorithm>
#include <cmath>

#include "platform/backdrop.h"
#include "platform/displayobject.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/mesh.h"
#include "platform/names.h"
#include "platform/scenemanager.h"

namespace nolu {

namespace colorpicker {

namespace {
// NaN and infinities become 0 here, so they never reach a cast to int further on.
double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }
bool nearOne(double v) { return std::abs(v - 1) <= 0.001; }
Rgb3 blend(const Rgb3& a, const Rgb3& b, double t) {
  return {(1 - t) * a[0] + t * b[0], (1 - t) * a[1] + t * b[1], (1 - t) * a[2] + t * b[2]};
}
}  // namespace

Controls controlsFor(const Rgb3& in) {
  const Rgb3 c{clamp01(in[0]), clamp01(in[1]), clamp01(in[2])};
  Controls out;
  // A grey has no hue, and its zero range would be a divisor below, so it leaves early with the
  // default red.
  if (c[0] == c[1] && c[1] == c[2]) {
    out.brightness = c[0];
    return out;
  }
  // On a tie the earlier of red, green, blue counts as the largest or the smallest.
  int hi = 0, lo = 0;
  for (int i = 1; i < 3; ++i) {
    if (c[i] > c[hi]) hi = i;
    if (c[i] < c[lo]) lo = i;
  }
  // The three indices add up to 3, so this is the remaining one; hi and lo differ because greys
  // have already returned.
  const int mid = 3 - hi - lo;
  const double range = c[hi] - c[lo];
  // c[hi] is above 0 here: the components are clamped and not all equal.
  out.saturation = range / c[hi];
  out.brightness = c[hi];
  Rgb3 n{};
  n[hi] = 1;
  n[lo] = 0;
  // Stretches the colour to full saturation and brightness: {0.8, 0.6, 0.4} has range 0.4 and
  // becomes {1, 0.5, 0}.
  n[mid] = (c[mid] - c[lo]) / range;
  const double r = n[0], g = n[1], b = n[2];
  double h;
  // The full component and the other non-zero one tell which sixth of the ramp the hue is in. For
  // {1, 0.5, 0} that is yellow to red, (5 + 0.5) / 6 = 0.917. Pure red could be either end of the
  // ramp and gets 0, the top.
  if (nearOne(r)) h = g > 0 ? (5 + (1 - g)) / 6 : b / 6;
  else if (nearOne(g)) h = b > 0 ? (3 + (1 - b)) / 6 : (4 + r) / 6;
  else h = r > 0 ? (1 + (1 - r)) / 6 : (2 + g) / 6;
  out.huePosition = clamp01(h);
  out.hue = rampColor(out.huePosition);
  return out;
}

Rgb3 rampColor(double position) {
  const double p = clamp01(position) * 6;
  const int k = std::min(static_cast<int>(std::floor(p)), 6);
  // Position 1 is the last stop itself, with no following stop to blend towards.
  if (k >= 6) return kHueRamp[6];
  return blend(kHueRamp[static_cast<std::size_t>(k)], kHueRamp[static_cast<std::size_t>(k + 1)], p - k);
}

std::optional<Rgb3> barHue(double distance, double s) {
  // Written as a negation so that a NaN height is refused as well.
  if (!(s > 0)) return std::nullopt;
  const double d = std::isfinite(distance) ? std::clamp(distance, 0.0, s) : 0.0;
  const double sixth = s / 6;
  const int k = std::min(static_cast<int>(std::floor(d / sixth)), 6);
  if (k >= 6) return std::nullopt;
  // For a bar of height 120 and a distance of 30, a sixth is 20, k is 1 and t is 0.5: halfway from
  // magenta to blue, {0.5, 0, 1}.
  const double t = std::clamp((d - k * sixth) / sixth, 0.0, 1.0);
  return blend(kHueRamp[static_cast<std::size_t>(k)], kHueRamp[static_cast<std::size_t>(k + 1)], t);
}

// Undoes controlsFor() when u is the saturation and v the brightness: u 0.5 and v 1 on red give
// {1, 0.5, 0.5}.
Rgb3 squareColor(double u, double v, const Rgb3& hue) {
  u = clamp01(u);
  v = clamp01(v);
  Rgb3 out{};
  for (std::size_t i = 0; i < 3; ++i) out[i] = std::min(1.0, v * ((1 - u) + u * clamp01(hue[i])));
  return out;
}

}  // namespace colorpicker

namespace {

using colorpicker::Rgb3;

pf::Color colorOf(const Rgb3& c, double a = 1) {
  return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), static_cast<float>(a)};
}

// A rectangle of w by h centred on the origin, its left-hand (or top) corners in one colour
// and the others in another.
pf::MeshBatch blendQuad(double w, double h, pf::Color from, pf::Color to, bool vertical) {
  pf::MeshBatch b;
  const float x0 = static_cast<float>(-w / 2), x1 = static_cast<float>(w / 2);
  const float y0 = static_cast<float>(-h / 2), y1 = static_cast<float>(h / 2);
  // Corners run top left, top right, bottom right, bottom left; the colour lists below and the
  // recolouring of corners 1 and 2 in setControls() and touchBar() depend on this order.
  b.xy = {x0, y0, x1, y0, x1, y1, x0, y1};
  if (vertical) b.colors = {from, from, to, to};
  else b.colors = {from, to, to, from};
  b.indices = {0, 1, 2, 0, 2, 3};
  return b;
}

std::shared_ptr<pf::Mesh> newMesh(pf::Group* parent, double x, double y, pf::MeshBatch batch) {
  auto m = std::make_shared<pf::Mesh>();
  m->x = x;
  m->y = y;
  m->editBatches().push_back(std::move(batch));
  if (parent) parent->insert(m);
  return m;
}

// A touch area that shows nothing.
std::shared_ptr<pf::Rect> newArea(pf::Group* parent, double x, double y, double w, double h) {
  auto r = pf::newRect(parent, x, y, w, h);
  r->fill = {1, 1, 1, 0};
  r->isHitTestable = true;
  return r;
}

const pf::Color kPanelGrey{0.85f, 0.85f, 0.85f, 1};

}  // namespace

ColorPicker*& ColorPicker::slot() {
  // Module-wide, made once, kept for the program's life (reachable, so never a leak).
  static ColorPicker* picker = nullptr;
  return picker;
}

ColorPicker* ColorPicker::open() {
  ColorPicker* p = slot();
  // The root is checked too, since its group can be destroyed while open_ is still set. A picker
  // that is fading out no longer counts as open.
  return p && p->open_ && p->root && !p->root->isDestroyed() ? p : nullptr;
}

void ColorPicker::show(Closed onClose, double r, double g, double b, double a) {
  if (!pf::hasEngine()) return;
  // Has to happen before onClose_ is replaced, so that the earlier opener gets its own colour
  // back.
  if (ColorPicker* already = open()) already->close();
  if (!slot()) slot() = new ColorPicker();
  ColorPicker& p = *slot();
  // Also removes a panel that is still fading out after close().
  p.clearDisplay();
  p.onClose_ = std::move(onClose);
  p.build(r, g, b, a);
}

void ColorPicker::dismiss() {
  if (ColorPicker* p = slot()) {
    p->onClose_ = nullptr;
    p->clearDisplay();
  }
}

void ColorPicker::clearDisplay() {
  // The listeners and drags use the members reset below, so they go first.
  scope_.clear();
  open_ = false;
  if (root && !root->isDestroyed()) root->removeSelf();
  root.reset();
  pDisplayGroup.reset();
  backdrop.reset();
  background.reset();
  square.reset();
  shading.reset();
  bar.reset();
  squareArea.reset();
  barArea.reset();
  ring.reset();
  barNode.reset();
  preview.reset();
}

void ColorPicker::build(double r, double g, double b, double a) {
  auto clamp01 = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  color = {clamp01(r), clamp01(g), clamp01(b)};
  alpha = clamp01(a);
  open_ = true;

  pf::Engine& eng = pf::engine();
  const auto& d = eng.display();
  s = 0.4 * std::min(d.actualContentWidth, d.actualContentHeight);
  const double cx = d.contentWidth / 2, cy = d.contentHeight / 2;

  root = pf::newGroup(eng.scenes().topLayer());
  root->name = "colorpicker";
  backdrop = pf::newBackdrop(*root, 1, [this] { close(); });
  backdrop->alpha = 0;

  pDisplayGroup = pf::newGroup(root.get());
  pDisplayGroup->name = "colorpickerpanel";
  // The background's centre lies 0.075 s right of and below the square's centre; this shift, and
  // the same one in the final y, centre the whole panel on the screen.
  pDisplayGroup->x = cx - 0.075 * s;
  pDisplayGroup->y = cy + d.actualContentHeight;
  pDisplayGroup->alpha = 0;
  pf::Group* panel = pDisplayGroup.get();

  background = pf::newRoundedRect(panel, 0.075 * s, 0.075 * s, 1.75 * s, 1.65 * s, s / 5);
  background->fill = kPanelGrey;
  background->stroke = {0, 0, 0, 0.6f};
  background->strokeWidth = 0.04 * s;
  // Otherwise a tap on the grey between the controls could reach the backdrop and close the
  // picker.
  pf::swallowTouches(scope_, background);

  square = newMesh(panel, 0, 0, blendQuad(s, s, {1, 1, 1, 1}, colorOf(hue), false));
  shading = newMesh(panel, 0, 0, blendQuad(s, s, {1, 1, 1, 1}, {0, 0, 0, 1}, true));
  // White-to-black multiplied over white-to-hue shows on screen the same product that
  // squareColor() computes.
  shading->editBatches()[0].blend = pf::BlendMode::Multiply;

  pf::MeshBatch ramp;
  const float bx0 = static_cast<float>(-0.075 * s), bx1 = static_cast<float>(0.075 * s);
  // Each stop adds a left and a right vertex, so stop i starts at vertex 2i. The first segment
  // uses vertices 0 to 3 as the triangles 0, 1, 3 and 0, 3, 2.
  for (std::size_t i = 0; i < colorpicker::kHueRamp.size(); ++i) {
    const float y = static_cast<float>(-s / 2 + s * static_cast<double>(i) / 6);
    ramp.xy.insert(ramp.xy.end(), {bx0, y, bx1, y});
    ramp.colors.insert(ramp.colors.end(), {colorOf(colorpicker::kHueRamp[i]), colorOf(colorpicker::kHueRamp[i])});
    if (i + 1 < colorpicker::kHueRamp.size()) {
      const int v = static_cast<int>(2 * i);
      ramp.indices.insert(ramp.indices.end(), {v, v + 1, v + 3, v, v + 3, v + 2});
    }
  }
  bar = newMesh(panel, 0.65 * s, 0, std::move(ramp));

  ring = pf::newCircle(panel, 0, 0, s / 30);
  ring->fill = {1, 1, 1, 0};
  ring->stroke = kPanelGrey;
  ring->strokeWidth = s / 80;

  barNode = pf::newRect(panel, 0.65 * s, 0, 0.16 * s, 0.03 * s);
  barNode->fill = {1, 1, 1, 0.5f};
  barNode->stroke = {1, 1, 1, 1};
  barNode->strokeWidth = s / 80;

  preview = pf::newCircle(panel, 0.65 * s, 0.65 * s, s / 12);

  // Over everything drawn: the touch areas of the square and the bar.
  squareArea = newArea(panel, 0, 0, s, s);
  squareArea->name = "pickersquare";
  barArea = newArea(panel, 0.65 * s, 0, 0.15 * s, s);
  barArea->name = "pickerbar";
  for (const auto& area : {squareArea, barArea})
    scope_.addEventListener(area, "tap", [](pf::Event&) { return true; });

  pf::DragSpec sq;
  // The touch area stays in place under the finger; only the ring or the marker moves.
  sq.follow = false;
  sq.began = [this](const pf::Event& e) { touchSquare(e, true); };
  sq.moved = [this](const pf::Event& e, pf::Point) { touchSquare(e, true); };
  sq.ended = [this](const pf::Event& e) { touchSquare(e, false); };
  scope_.drag(squareArea, sq);
  pf::DragSpec hb;
  hb.follow = false;
  hb.began = [this](const pf::Event& e) { touchBar(e, true); };
  hb.moved = [this](const pf::Event& e, pf::Point) { touchBar(e, true); };
  hb.ended = [this](const pf::Event& e) { touchBar(e, false); };
  scope_.drag(barArea, hb);

  // Needs the square, ring and marker made above. It leaves color alone, so a picker closed
  // without a touch returns the clamped colour it was opened with.
  setControls();
  preview->fill = colorOf(color, alpha);

  pf::TweenSpec in;
  in.time = 1;
  in.set(pf::prop::alpha, 0.7);
  scope_.transitionTo(backdrop, in);
  pf::TweenSpec up;
  up.time = 1;
  up.set(pf::prop::y, cy - 0.075 * s).set(pf::prop::alpha, 1);
  scope_.transitionTo(pDisplayGroup, up);
}

void ColorPicker::setControls() {
  const auto c = colorpicker::controlsFor(color);
  hue = c.hue;
  auto& colors = square->editBatches()[0].colors;
  colors[1] = colors[2] = colorOf(hue);
  const double half = 0.015 * s;  // the marker's half height: it stays within the bar
  // With s 120 and the colour {1, 0.5, 0}, the marker goes to -60 + 110 = 50, and the ring to x
  // 60, y -60, the top right corner.
  barNode->y = std::clamp(-s / 2 + c.huePosition * s, -s / 2 + half, s / 2 - half);
  ring->x = -s / 2 + c.saturation * s;
  ring->y = -s / 2 + (1 - c.brightness) * s;
}

void ColorPicker::touchSquare(const pf::Event& e, bool moveRing) {
  if (moveRing) {
    // The square sits at the panel's origin, so its local coordinates serve as the ring's as well.
    const pf::Point p = square->contentToLocal(e.x, e.y);
    ring->x = std::clamp(p.x, -s / 2, s / 2);
    ring->y = std::clamp(p.y, -s / 2, s / 2);
  }
  recompute();
}

void ColorPicker::touchBar(const pf::Event& e, bool pickHue) {
  const pf::Point p = bar->contentToLocal(e.x, e.y);
  const double half = 0.015 * s;
  barNode->y = std::clamp(p.y, -s / 2 + half, s / 2 - half);
  if (!pickHue) return;  // the lift moves the marker only
  // p.y counts from the bar's centre, so half the height is added to get the distance from the
  // top. The unclamped touch is used: the marker's margin does not narrow the range of hues.
  if (auto h = colorpicker::barHue(p.y + s / 2, s)) {
    hue = *h;
    auto& colors = square->editBatches()[0].colors;
    colors[1] = colors[2] = colorOf(hue);
  }
  recompute();
}

void ColorPicker::recompute() {
  // Turns the ring's centre-based position into 0..1 shares, with v flipped because y grows
  // downwards. With s 120, a ring at (0, -60) gives u 0.5 and v 1.
  const double u = (ring->x + s / 2) / s;
  const double v = 1 - (ring->y + s / 2) / s;
  color = colorpicker::squareColor(u, v, hue);
  preview->fill = colorOf(color, alpha);
}

void ColorPicker::close() {
  if (!open_) return;
  open_ = false;
  // Square and bar take no more touches; the backdrop (its own listeners) still swallows them
  // while both fade for a moment before they leave.
  scope_.clear();
  // The fade's end works on this copy, because root may be reset or belong to a newer picker by
  // then.
  auto gone = root;
  pf::TweenSpec out;
  out.time = 1;
  out.set(pf::prop::alpha, 0);
  out.onComplete = [gone] {
    if (!gone->isDestroyed()) gone->removeSelf();
  };
  scope_.transitionTo(backdrop, out);
  pf::TweenSpec down;
  down.time = 1;
  down.set(pf::prop::y, pf::engine().display().contentHeight / 2 + pf::engine().display().actualContentHeight);
  down.set(pf::prop::alpha, 0);
  scope_.transitionTo(pDisplayGroup, down);
  // Moved out before the call: the callback may call show() again, and the onClose_ stored there
  // must not be wiped afterwards.
  Closed cb = std::move(onClose_);
  onClose_ = nullptr;
  if (cb) cb(color[0], color[1], color[2], alpha);
}

}  // namespace nolu
