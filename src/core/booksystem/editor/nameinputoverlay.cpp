/*
 * Asks for one name and hands it to the caller's callback. While the user types, the field is held
 * to its character limit; OK leads to confirm, which strips white space and checks the rest. A
 * refused name leaves the overlay open for another try, while an accepted one closes it and then
 * calls back.
 */
#include "core/booksystem/editor/nameinputoverlay.h"

#include <cctype>

#include "platform/alert.h"
#include "platform/backdrop.h"
#include "platform/display.h"
#include "platform/textfield.h"

namespace nolu {

namespace {

// The first n characters of a UTF-8 text.
std::string firstChars(const std::string& text, std::size_t n) {
  std::size_t i = 0, count = 0;
  while (i < text.size() && count < n) {
    // Steps over one lead byte and then its continuation bytes (10xxxxxx), so the two bytes C3 A9
    // count as one character and are never split.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++count;
  }
  return text.substr(0, i);
}

}  // namespace

// The cast matters: isspace is undefined for the negative values a plain char can hold.
std::string withoutWhiteSpace(const std::string& text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

std::string transitionNameRefusal(const std::string& name) {
  if (name == "initialstate") return "The name initialstate is kept for the initial state.";
  if (name.find_first_of("()[]|,:;") != std::string::npos) return "A transition name cannot hold ( ) [ ] | , : or ;";
  return {};
}

void NameInputOverlay::create(pf::SceneEvent& e) {
  callback_ = e.params["callback"];
  transitionName_ = e.params["transitionName"].asBool(false);
  const std::string title = e.params["title"].asString("");
  const auto& d = pf::engine().display();
  const double cx = d.contentWidth / 2, cy = d.contentHeight / 2;
  pf::newBackdrop(*view, 0.8, [] { pf::engine().scenes().hideOverlay(); });
  auto box = pf::newRect(view.get(), cx, cy, 400, 200);
  box->name = "nameinputbox";
  box->fill = {0.27f, 0.27f, 0.27f, 1};
  box->stroke = {0, 0, 0, 1};
  box->strokeWidth = 1;
  // Without this a tap on the box would reach the backdrop, which closes the overlay.
  pf::swallowTouches(scope, box);
  pf::TextOptions t;
  t.text = title;
  t.fontSize = 25;
  t.width = 360;
  t.align = pf::TextAlign::Left;
  t.x = cx;
  t.y = cy - 60;
  t.parent = view.get();
  auto titleText = pf::newText(t);
  titleText->name = "nameinputtitle";
  field_ = pf::newTextField(view.get(), cx, cy, 360, 40);
  field_->name = "namefield";
  field_->setFont("system", 18);
  field_->setPlaceholder("name");
  field_->setAlign(pf::TextAlign::Left);
  scope.addEventListener(field_, "userInput", [this](pf::Event& ev) {
    if (ev.phase == pf::phase::editing && field_) {
      const std::string cut = firstChars(field_->text(), kMaxChars);
      // Written back only when something was cut, so ordinary typing leaves the field untouched.
      if (cut != field_->text()) field_->setText(cut);
    }
    return true;
  });
  pf::ObjectPtr ok = pf::newImage(view.get(), "resource/okbutton.png", pf::BaseDir::Resource, 76, 40);
  if (!ok) {
    auto r = pf::newRect(view.get(), 0, 0, 76, 40);
    r->fill = {0.48f, 0.79f, 0.44f, 1};
    ok = r;
  }
  ok->name = "okbutton";
  ok->x = cx;
  ok->y = cy + 65;
  scope.addEventListener(ok, "tap", [this](pf::Event&) {
    confirm();
    return true;
  });
}

void NameInputOverlay::confirm() {
  // A second OK after an accepted name must not call back again.
  if (answered_ || !field_) return;
  // Stripping comes first, so a text of spaces alone is refused as empty.
  const std::string name = withoutWhiteSpace(field_->text());
  if (name.empty()) {
    pf::showAlert("Ops!", "You have to write some text.", {"Ok"});
    return;
  }
  if (transitionName_) {
    if (auto why = transitionNameRefusal(name); !why.empty()) {
      pf::showAlert("Ops!", why, {"Ok"});
      return;
    }
  }
  answered_ = true;
  // The caller's next step may open another overlay: this one is gone first.
  const pf::Value callback = callback_;
  // Hiding may end this overlay's life, so from here on only the local name and callback are used,
  // no members.
  pf::engine().scenes().hideOverlay();
  callback.call(pf::Value(name));
}

void NameInputOverlay::destroy(pf::SceneEvent& e) {
  // The focus is given up while the field still exists.
  if (field_ && pf::keyboardFocus() == field_.get()) pf::setKeyboardFocus(nullptr);
  field_.reset();
  LayoutScreen::destroy(e);
}

}  // namespace nolu
