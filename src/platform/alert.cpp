/*
 * Builds a modal box out of ordinary display objects and keeps one record of it: the engine, the
 * box, its texts and the callback. A press on a button and a call from a script both end in
 * dismissAlert, which checks the index, removes the box and then calls back. The record holds the
 * box weakly, so the display tree decides how long it lives, and each access first checks that it
 * is still there.
 */
#include "platform/alert.h"

#include <memory>

#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/text.h"

namespace pf {

namespace {

struct Shown {
  Engine* engine = nullptr;
  std::weak_ptr<DisplayObject> box;
  AlertInfo info;
  std::function<void(int)> onButton;
};

Shown& shown() {
  static Shown s;
  return s;
}

// The box on screen: still in the tree of the engine it was shown on.
GroupPtr liveBox() {
  auto& s = shown();
  auto box = s.box.lock();
  // A locked pointer is not enough: someone else may hold a box already destroyed, or the engine
  // may have been replaced. hasEngine() is asked before engine() is used.
  if (!box || box->isDestroyed() || !hasEngine() || &engine() != s.engine) return nullptr;
  return std::static_pointer_cast<Group>(box);
}

void closeBox() {
  if (auto box = liveBox()) box->removeSelf();
  // Resets the record even when no live box was found, which also drops the old callback without
  // running it.
  shown() = Shown{};
}

constexpr double kPanelW = 640, kButtonW = 200, kButtonH = 72;

}  // namespace

void showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
               std::function<void(int)> onButton) {
  if (!hasEngine()) return;
  closeBox();
  // Guarantees one button, so the unsigned size() - 1 in the row width below cannot wrap around.
  if (buttons.empty()) buttons.push_back("OK");
  Engine& eng = engine();
  const auto& d = eng.display();
  auto box = newGroup(eng.scenes().topLayer());
  box->name = "alert";
  const double cx = d.contentWidth / 2, cy = d.contentHeight / 2;

  // The dimmed screen takes every touch and tap: nothing under a native alert can be touched.
  newBackdrop(*box, 0.4);

  TextOptions to;
  to.text = title;
  to.fontSize = 34;
  to.width = kPanelW - 60;
  to.align = TextAlign::Center;
  auto titleText = newText(to);
  to.text = message;
  to.fontSize = 26;
  auto messageText = newText(to);
  const double textH = titleText->height() + 24 + messageText->height();
  // Top margin, texts, gap, button and bottom margin: the panel is textH + 180 high and grows with
  // the message.
  const double panelH = 40 + textH + 36 + kButtonH + 32;
  auto panel = newRoundedRect(box.get(), cx, cy, kPanelW, panelH, 24);
  panel->fill = {0.97f, 0.97f, 0.97f, 1};
  panel->stroke = {0.23f, 0.18f, 0.29f, 1};
  panel->strokeWidth = 3;

  const double top = cy - panelH / 2 + 40;
  box->insert(titleText);
  titleText->x = cx;
  titleText->y = top + titleText->height() / 2;
  titleText->fill = {0.1f, 0.1f, 0.1f, 1};
  box->insert(messageText);
  messageText->x = cx;
  messageText->y = top + titleText->height() + 24 + messageText->height() / 2;
  messageText->fill = {0.2f, 0.2f, 0.2f, 1};

  const double by = cy + panelH / 2 - 32 - kButtonH / 2;
  const double gap = 24;
  const double rowW = buttons.size() * kButtonW + (buttons.size() - 1) * gap;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Centres the row on cx: two buttons make it 424 wide, with centres at cx - 112 and cx + 112.
    const double bx = cx - rowW / 2 + kButtonW / 2 + i * (kButtonW + gap);
    auto button = newRoundedRect(box.get(), bx, by, kButtonW, kButtonH, kButtonH / 2);
    button->fill = {0.56f, 0.42f, 0.79f, 1};
    TextOptions bo;
    bo.text = buttons[i];
    bo.fontSize = 28;
    bo.align = TextAlign::Center;
    bo.x = bx;
    bo.y = by;
    bo.parent = box.get();
    newText(bo)->fill = {1, 1, 1, 1};
    const int index = static_cast<int>(i);
    swallowTouches(button, [index] { dismissAlert(index); });
  }

  auto& s = shown();
  s.engine = &eng;
  s.box = box;
  s.info = {title, message, std::move(buttons)};
  s.onButton = std::move(onButton);
}

std::optional<AlertInfo> currentAlert() {
  if (!liveBox()) {
    // The box went away without a press, so the leftover record and whatever its callback captured
    // are let go.
    if (shown().engine) shown() = Shown{};
    return std::nullopt;
  }
  return shown().info;
}

bool dismissAlert(int index) {
  if (!liveBox()) return false;
  auto& s = shown();
  if (index < 0 || index >= static_cast<int>(s.info.buttons.size())) return false;
  // Taken out before closeBox, which resets the record holding it.
  auto callback = std::move(s.onButton);
  // The box goes first: the callback may show the next alert.
  closeBox();
  if (callback) callback(index);
  return true;
}

}  // namespace pf
