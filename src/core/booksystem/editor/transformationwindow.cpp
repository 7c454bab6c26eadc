/*
 * Builds a floating editor panel that shows and edits the position, scale, rotation, opacity,
 * blend mode and anchor point of the selected scene item. selectItem, updateWindow and
 * changeCoordinates carry values into the controls, while the fields, sliders, blend list and
 * anchor grid send the user's changes to the host. A string key such as "scalex" ties a field to
 * its slider and to the branch that calls the host. Scale and opacity are percentages on screen
 * and fractions at the host, so 50 becomes 0.5. build has to run first, because the other methods
 * work on the controls it creates.
 */
#include "core/booksystem/editor/transformationwindow.h"

#include <cmath>

#include "core/booksystem/editor/editorvalues.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/stage.h"
#include "platform/alert.h"
#include "platform/display.h"
#include "platform/slider.h"
#include "platform/textfield.h"

namespace nolu {

namespace {

constexpr const char* kNoItem = "No item selected.";
constexpr const char* kInitialState = "initialstate";

// The result is null when the image can't be made, so callers either test it or put a plain
// rectangle in its place.
pf::ObjectPtr picture(pf::Group* parent, const std::string& file, double w, double h, double x, double y) {
  auto img = pf::newImage(parent, "resource/editor/" + file, pf::BaseDir::Resource, w, h);
  if (img) {
    img->x = x;
    img->y = y;
  }
  return img;
}

std::shared_ptr<pf::Text> label(pf::Group* parent, const std::string& text, double x, double y, double width,
                                pf::TextAlign align) {
  pf::TextOptions t;
  t.text = text;
  t.fontSize = 11;
  t.width = width;
  t.align = align;
  t.x = x;
  t.y = y;
  t.parent = parent;
  auto made = pf::newText(t);
  made->fill = {0, 0, 0, 1};
  return made;
}

// Blend modes outside the three named ones also read as "normal".
std::string blendName(pf::BlendMode m) {
  switch (m) {
    case pf::BlendMode::Add: return "add";
    case pf::BlendMode::Multiply: return "multiply";
    case pf::BlendMode::Screen: return "screen";
    default: return "normal";
  }
}

std::string wholeText(double v) { return numberText(roundHalfUp(v)); }

}  // namespace

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, whereas std::round would
// give -3.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

void TransformationWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = kName;
  pDisplayGroup->anchorChildren = true;
  pDisplayGroup->x = stage::visibleWidth() - 420;
  pDisplayGroup->y = 135;
  auto* g = pDisplayGroup.get();
  auto bg = picture(g, "transwindowbg.png", 284, 259, 0, 0);
  // The panel needs a background even without its picture, because dragByBackground takes it as
  // the handle for moving the window.
  if (!bg) {
    auto r = pf::newRect(g, 0, 0, 284, 259);
    r->fill = {1, 1, 1, 0.9f};
    bg = r;
  }
  dragByBackground(bg);

  struct Spec {
    const char* key;
    double x, y, w;
    std::size_t max;
  };
  // The key names the field here and selects the branch in fieldEnded. The last number is the
  // character limit that onField applies while the user types: four for coordinates, three for the
  // rest.
  for (const Spec& s : {Spec{"x", -97, -89, 38, 4}, Spec{"y", -39, -89, 38, 4}, Spec{"scalex", -40, -46, 33, 3},
                        Spec{"scaley", 109, -46, 33, 3}, Spec{"rotation", -40, 11, 33, 3}, Spec{"alpha", 109, 11, 33, 3}}) {
    auto f = pf::newTextField(g, s.x, s.y, s.w, 17);
    f->name = std::string(s.key) + "field";
    f->setFont("system", 11);
    f->setPlaceholder("0");
    f->setAlign(pf::TextAlign::Right);
    fields_.push_back({s.key, s.max, f});
  }
  // Each listener keeps an index rather than a reference, so growth of the vector can't leave it
  // dangling. The order of fields_ must therefore stay as it is after this loop.
  for (std::size_t i = 0; i < fields_.size(); ++i)
    scope.addEventListener(fields_[i].field, "userInput", [this, i](pf::Event& e) {
      onField(fields_[i], e);
      return true;
    });

  // Within build this lambda hides the member slider(). The callback copies the property name
  // because it outlives this call, and sliderMoved uses that name as the field key too.
  auto slider = [&](const std::string& property, double x, double y, double value) {
    pf::SliderOptions o;
    o.sheet = "resource/editor/slidersheet.png";
    o.width = 124;
    o.value = value;
    o.onChange = [this, property](double v) { sliderMoved(property, v); };
    auto s = pf::newSlider(g, x, y, std::move(o));
    s->name = property + "slider";
    return s;
  };
  pScaleXSlider = slider("scalex", -76, -22, 50);
  pScaleYSlider = slider("scaley", 73, -22, 50);
  pRotationSlider = slider("rotation", -76, 35, 50);
  pAlphaSlider = slider("alpha", 73, 35, 0);

  linkOff_ = picture(g, "scalelink.png", 35, 23, 0, -22);
  linkOn_ = picture(g, "scalelink_sel.png", 35, 23, 0, -22);
  // Both pictures lie on the same spot and share one handler, so a tap flips the link whichever of
  // them showLink has made visible.
  for (auto& l : {linkOff_, linkOn_})
    if (l) {
      l->name = "scalelink";
      scope.addEventListener(l, "tap", [this](pf::Event&) {
        toggleScaleLink();
        return true;
      });
    }
  showLink();

  pBlendModeText = label(g, "normal", 88, -88, 65, pf::TextAlign::Right);
  pBlendModeText->name = "blendmodetext";
  pBlendModeText->isHitTestable = true;
  scope.addEventListener(pBlendModeText, "tap", [this](pf::Event&) {
    toggleBlendList();
    return true;
  });
  pBlendModeOptions = pf::newGroup(g);
  pBlendModeOptions->name = "blendmodelist";
  pBlendModeOptions->x = 160;
  pBlendModeOptions->y = -98;
  for (int i = 0; i < 4; ++i) {
    const std::string mode = kBlendModes[i];
    // Rows are 17 high but only 16 apart (8.5, 24.5, 40.5, 56.5), so neighbours overlap by one
    // unit and their borders fall together.
    auto row = pf::newRect(pBlendModeOptions.get(), 0, 16 * i + 8.5, 65, 17);
    row->name = "blend_" + mode;
    row->fill = {1, 1, 1, 1};
    row->stroke = {0.56f, 0.56f, 0.56f, 1};
    row->strokeWidth = 1;
    label(pBlendModeOptions.get(), mode, 0, 16 * i + 8.5, 65, pf::TextAlign::Center);
    scope.addEventListener(row, "tap", [this, mode](pf::Event&) {
      chooseBlendMode(mode);
      return true;
    });
  }
  pBlendModeOptions->isVisible = false;

  anchorGrid_ = pf::newGroup(g);
  anchorGrid_->anchorChildren = true;
  anchorGrid_->x = -40;
  anchorGrid_->y = 90;
  for (int id = 1; id <= 9; ++id) {
    // Ids run from 1 to 9, left to right and then down. Id 6 gives column 2 and row 1, so its
    // button sits at 40, 20. anchorButtonTapped and selectItem rely on the same numbering.
    const int c = (id - 1) % 3, r = (id - 1) / 3;
    AnchorButton b{id, picture(anchorGrid_.get(), "anchorbutton.png", 20, 20, c * 20, r * 20),
                   picture(anchorGrid_.get(), "anchorbutton_sel.png", 20, 20, c * 20, r * 20)};
    if (!b.normal) {
      // Without the picture, a plain square keeps this anchor point tappable.
      auto hit = pf::newRect(anchorGrid_.get(), c * 20, r * 20, 20, 20);
      hit->fill = {1, 1, 1, 1};
      b.normal = hit;
    }
    b.normal->name = "anchorbutton" + std::to_string(id);
    for (auto& p : {b.normal, b.sel})
      if (p)
        scope.addEventListener(p, "tap", [this, id](pf::Event&) {
          anchorButtonTapped(id);
          return true;
        });
    if (b.sel) b.sel->isVisible = false;
    pAnchorButtons.push_back(b);
  }
  pSelectedItemText = label(g, "Empty", 20, 72, 100, pf::TextAlign::Left);
  pSelectedItemText->anchorX = 0;
  pSelectedItemText->name = "selecteditemtext";
  resetWindow();
}

void TransformationWindow::toggleTextFields(bool visible) {
  fieldsShown_ = visible;
  for (auto& f : fields_) {
    f.field->isVisible = visible;
    // A covered field takes no typing.
    if (!visible && pf::keyboardFocus() == f.field.get()) pf::setKeyboardFocus(nullptr);
  }
}

pf::TextField* TransformationWindow::field(const std::string& key) const {
  for (const auto& f : fields_)
    if (f.key == key) return f.field.get();
  return nullptr;
}

pf::Slider* TransformationWindow::slider(const std::string& property) const {
  if (property == "scalex") return pScaleXSlider.get();
  if (property == "scaley") return pScaleYSlider.get();
  if (property == "rotation") return pRotationSlider.get();
  if (property == "alpha") return pAlphaSlider.get();
  return nullptr;
}

void TransformationWindow::setField(const std::string& key, const std::string& text) {
  if (auto* f = field(key)) f->setText(text);
}

void TransformationWindow::setSlider(const std::string& property, double value) {
  if (auto* s = slider(property)) s->setValue(value);
}

// Returns def both for an unknown key and for text that doesn't parse as a number. Callers pass
// NaN when they must tell "no number" from a real value.
double TransformationWindow::fieldNumber(const std::string& key, double def) const {
  auto* f = field(key);
  auto v = f ? typedNumber(f->text()) : std::nullopt;
  return v ? *v : def;
}

std::string TransformationWindow::blendModeText() const { return pBlendModeText ? pBlendModeText->text() : ""; }
std::string TransformationWindow::selectedItemText() const {
  return pSelectedItemText ? pSelectedItemText->text() : "";
}
bool TransformationWindow::blendListShown() const { return pBlendModeOptions && pBlendModeOptions->isVisible; }

// The mark lives only in the visibility of the selected pictures; 0 means that none is shown.
int TransformationWindow::markedAnchor() const {
  for (const auto& b : pAnchorButtons)
    if (b.sel && b.sel->isVisible) return b.pId;
  return 0;
}

// Shows one mark and hides the others. An id that no button has, such as 0, clears the grid.
void TransformationWindow::markAnchor(int id) {
  for (auto& b : pAnchorButtons)
    if (b.sel) b.sel->isVisible = b.pId == id;
}

// Returns true when the caller must stop: nothing is selected and the user has been told so.
bool TransformationWindow::refuseWithoutItem(const char* message) {
  if (host_->getSelectedItem()) return false;
  pf::showAlert("Atention", message, {"Ok"});
  return true;
}

// Touches the controls only and makes no host call. The scale link keeps its state.
void TransformationWindow::resetWindow() {
  setField("x", "0");
  setField("y", "0");
  setField("scalex", "1");
  setField("scaley", "1");
  setField("rotation", "0");
  setField("alpha", "100");
  setSlider("scalex", 50);
  setSlider("scaley", 50);
  setSlider("rotation", 50);
  setSlider("alpha", 0);
  if (pBlendModeText) pBlendModeText->setText("normal");
  if (pSelectedItemText) pSelectedItemText->setText("Empty");
  markAnchor(0);
}

// Fills the whole panel from the item, including its name, blend mode and anchor, which
// updateWindow leaves alone. A null item, or one without a display group, resets the panel
// instead.
void TransformationWindow::selectItem(SceneItem* item) {
  if (!item || !item->pDisplayGroup) {
    resetWindow();
    return;
  }
  const auto& g = *item->pDisplayGroup;
  setField("x", numberText(g.x));
  setField("y", numberText(g.y));
  setField("scalex", numberText(g.xScale * 100));
  setField("scaley", numberText(g.yScale * 100));
  setField("rotation", numberText(g.rotation));
  setField("alpha", numberText(g.alpha * 100));
  setSlider("scalex", sliderscale::fromScalePercent(g.xScale * 100));
  setSlider("scaley", sliderscale::fromScalePercent(g.yScale * 100));
  setSlider("rotation", sliderscale::fromDegrees(g.rotation));
  setSlider("alpha", sliderscale::fromAlphaPercent(g.alpha * 100));
  // The blend mode is read from the group's first child, not from the group. With no child the
  // text stays as it was.
  if (auto first = g.childAt(0); first && pBlendModeText) pBlendModeText->setText(blendName(first->blendMode));
  if (pSelectedItemText) pSelectedItemText->setText(item->idOr(""));
  int id = 0;
  // Exact comparison works because 0, 0.5 and 1 have exact binary forms and are the values
  // anchorButtonTapped sends. Anchors 1 and 0.5 give column 2 and row 1, hence id 6; any other
  // anchor leaves the grid unmarked.
  auto step = [](double a) { return a == 0 ? 0 : a == 0.5 ? 1 : a == 1 ? 2 : -1; };
  const int c = step(g.anchorX), r = step(g.anchorY);
  if (c >= 0 && r >= 0) id = r * 3 + c + 1;
  markAnchor(id);
}

void TransformationWindow::changeCoordinates(double x, double y) {
  setField("x", numberText(x));
  setField("y", numberText(y));
}

// Refreshes the numbers after the item has changed, rounding scale, rotation and opacity to whole
// values, which selectItem doesn't do. Without a usable item the controls stay as they are.
void TransformationWindow::updateWindow() {
  SceneItem* item = host_->getSelectedItem();
  if (!item || !item->pDisplayGroup) return;
  const auto& g = *item->pDisplayGroup;
  changeCoordinates(g.x, g.y);
  const double sx = roundHalfUp(g.xScale * 100), sy = roundHalfUp(g.yScale * 100);
  setField("scalex", numberText(sx));
  setField("scaley", numberText(sy));
  setSlider("scalex", sliderscale::fromScalePercent(sx));
  setSlider("scaley", sliderscale::fromScalePercent(sy));
  const double rot = roundHalfUp(g.rotation);
  setField("rotation", numberText(rot));
  // Beyond a full turn either way the slider is set for 0 degrees, while the field still shows the
  // real angle: 400 stays 400 there.
  setSlider("rotation", sliderscale::fromDegrees(std::fabs(rot) > 360 ? 0 : rot));
  const double a = roundHalfUp(g.alpha * 100);
  setField("alpha", numberText(a));
  setSlider("alpha", a);
}

// Typing only filters the text; the item changes when the edit is submitted or ends.
void TransformationWindow::onField(Field& f, const pf::Event& e) {
  if (e.phase == pf::phase::began) {
    // Dropping the focus ends the attempt to type when there is no item to receive the value.
    if (refuseWithoutItem()) pf::setKeyboardFocus(nullptr);
    return;
  }
  if (!host_->getSelectedItem()) return;
  if (e.phase == pf::phase::editing) {
    const std::string kept = fieldNumberText(f.field->text(), f.maxChars);
    // The text is written back only if filtering changed it, which avoids needless resets of the
    // field during typing.
    if (kept != f.field->text()) f.field->setText(kept);
  } else if (e.phase == pf::phase::submitted || e.phase == pf::phase::ended) {
    fieldEnded(f.key);
  }
}

// Applies a finished edit to the item and brings the matching slider into line.
void TransformationWindow::fieldEnded(const std::string& key) {
  SceneItem* item = host_->getSelectedItem();
  if (!item || !item->pDisplayGroup) return;
  const auto& g = *item->pDisplayGroup;
  // NaN stands for "no value" in the host calls below, so an edit of x passes NaN for y and the
  // other way round.
  const double nan = std::nan("");
  if (key == "x" || key == "y") {
    const double v = fieldNumber(key, nan);
    if (key == "x") host_->transportSelectedItem(v, nan);
    else host_->transportSelectedItem(nan, v);
  } else if (key == "scalex" || key == "scaley") {
    const std::string other = key == "scalex" ? "scaley" : "scalex";
    const double v = fieldNumber(key, nan);
    if (!std::isfinite(v)) {
      // An emptied field shows the item's scale again and changes nothing.
      setField(key, wholeText((key == "scalex" ? g.xScale : g.yScale) * 100));
      return;
    }
    // With the link on, the other field takes the same text before it is read, so typing 50 sends
    // 0.5 for both axes. With the link off, the other field's own number goes along, or NaN if it
    // holds none.
    if (pIsLinked) setField(other, field(key)->text());
    const double o = fieldNumber(other, nan);
    setSlider(key, sliderscale::fromScalePercent(v));
    if (std::isfinite(o)) setSlider(other, sliderscale::fromScalePercent(o));
    const double sx = key == "scalex" ? v : o, sy = key == "scalex" ? o : v;
    host_->scaleSelectedItem(sx / 100, sy / 100);
  } else if (key == "rotation") {
    double d = fieldNumber(key, 0);
    // Angles past a full turn become 0 rather than wrapping, so 400 gives 0, not 40. Text that is
    // no number also counts as 0.
    if (d > 360 || d < -360) d = 0;
    setSlider("rotation", sliderscale::fromDegrees(d));
    host_->rotateSelectedItem(d);
  } else if (key == "alpha") {
    const double v = fieldNumber(key, nan);
    // This test must precede the clamp, which would let NaN through to the host.
    if (!std::isfinite(v)) {
      setField(key, wholeText(g.alpha * 100));
      return;
    }
    // Typing 150 gives 1.5, which is cut to 1, and the slider goes to 100.
    const double a = std::clamp(v / 100, 0.0, 1.0);
    setSlider("alpha", a * 100);
    host_->setAlphaSelectedItem(a);
  }
}

// The counterpart of fieldEnded: a slider position updates the field's text and goes to the host.
void TransformationWindow::sliderMoved(const std::string& property, double value) {
  if (refuseWithoutItem()) return;
  const double nan = std::nan("");
  if (property == "scalex" || property == "scaley") {
    const bool isX = property == "scalex";
    const std::string other = isX ? "scaley" : "scalex";
    const double p = sliderscale::scalePercent(value);
    setField(property, wholeText(p));
    // Stays NaN while the link is off, so the host call carries a value only for the axis being
    // moved.
    double linkedScale = nan;
    if (pIsLinked) {
      setField(other, wholeText(p));
      setSlider(other, value);
      // The linked axis gets the whole percentage, the moved one the unrounded value: at 123.4
      // percent they receive 1.23 and 1.234.
      linkedScale = roundHalfUp(p) / 100;
    }
    if (isX) host_->scaleSelectedItem(p / 100, linkedScale);
    else host_->scaleSelectedItem(linkedScale, p / 100);
  } else if (property == "rotation") {
    const double d = sliderscale::degrees(value);
    setField("rotation", wholeText(d));
    host_->rotateSelectedItem(d);
  } else if (property == "alpha") {
    setField("alpha", wholeText(value));
    host_->setAlphaSelectedItem(value / 100);
  }
}

// Switching the link on doesn't even out the two scales; it takes effect at the next scale edit.
void TransformationWindow::toggleScaleLink() {
  pIsLinked = !pIsLinked;
  showLink();
}

void TransformationWindow::showLink() {
  if (linkOn_) linkOn_->isVisible = pIsLinked;
  // If the "on" picture is missing, the "off" one stays visible in both states, so there is still
  // something to tap.
  if (linkOff_) linkOff_->isVisible = !pIsLinked || !linkOn_;
}

void TransformationWindow::toggleBlendList() {
  if (refuseWithoutItem()) return;
  pBlendModeOptions->isVisible = !pBlendModeOptions->isVisible;
  // Controls built after the list, such as the anchor grid, would otherwise be drawn over it.
  if (pBlendModeOptions->isVisible) pBlendModeOptions->parent()->toFront(pBlendModeOptions.get());
}

// The selection was checked when toggleBlendList opened the list, so the name goes straight to the
// host here.
void TransformationWindow::chooseBlendMode(const std::string& mode) {
  if (pBlendModeText) pBlendModeText->setText(mode);
  pBlendModeOptions->isVisible = false;
  host_->setBlendModeSelectedItem(mode);
}

void TransformationWindow::anchorButtonTapped(int id) {
  SceneItem* item = host_->getSelectedItem();
  if (!item) {
    pf::showAlert("Atention", "No item selected", {"Ok"});
    return;
  }
  // An item with no current transition counts as being at the initial state, so its anchor may be
  // changed.
  if (item->pCurrentTransition.value_or(kInitialState) != kInitialState) {
    pf::showAlert("Ops!", "Anchor Points can only be set at the initial position", {"Ok"});
    return;
  }
  if (id < 1 || id > 9) return;
  markAnchor(id);
  // The inner division is on integers and yields the row; dividing by 2.0 then gives 0, 0.5 or 1.
  // Id 6 becomes x 1 and y 0.5, the right edge at mid height.
  host_->changeSelectedItemAnchorPoints(((id - 1) % 3) / 2.0, ((id - 1) / 3) / 2.0);
}

}  // namespace nolu
