/*
 * Fills one fixed layout from the parameters of the scene event, so that callers can ask for a
 * plain message or a yes/no question. create() first ties the labels to their buttons, then sets
 * texts and positions, and wires the taps last. The caller's callback waits in pCallback until
 * onOkButton() runs it.
 */
#include "scenes/genericpopup.h"

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/audio.h"
#include "scenes/popupkit.h"

namespace nolu {

void GenericPopup::create(pf::SceneEvent& e) {
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({"resource/popups/genericpopup.xml", "resource/popups/", "genericpopup",
                   "[Login Scene] - Error: Login XML file doesn't exist"}))
    return;
  // Joined before the yes button may be moved below, so that its label moves along with it.
  joinLabel("yesbutton", "yesbuttontext");
  joinLabel("nobutton", "nobuttontext");
  const pf::Value& p = e.params;
  if (p["okbuttontext"].isString())
    if (auto* label = item<SimpleTextItem>("yesbuttontext")) label->changeText(p["okbuttontext"].asString());
  if (p["cancelbuttontext"].isString()) {
    if (auto* label = item<SimpleTextItem>("nobuttontext")) label->changeText(p["cancelbuttontext"].asString());
  } else {
    // Without a cancel text the no button is hidden and yes goes halfway towards its place: with
    // yes at 100 and no at 300, yes ends at 100 + 200 / 2 = 200.
    auto* no = item("nobutton");
    auto* yes = item("yesbutton");
    if (no && no->pDisplayGroup) no->pDisplayGroup->isVisible = false;
    if (yes && yes->pDisplayGroup && no && no->pDisplayGroup)
      yes->pDisplayGroup->x += (no->pDisplayGroup->x - yes->pDisplayGroup->x) / 2;
  }
  if (p["message"].isString())
    if (auto* message = item<SimpleTextItem>("message")) message->changeText(p["message"].asString());
  pCallback = p["callback"];
  // A loaded sound of the caller's: played once, and left playing when the popup closes.
  if (p["audioHandler"].isNumber()) {
    if (auto* audio = pf::engine().audio()) audio->play(static_cast<pf::SoundId>(p["audioHandler"].asNumber()));
  }
  wireButton("yesbutton", [this] { onOkButton(); });
  wireButton("nobutton", [] { screens::closeOverlay(); });
  wireButton("closebutton", [] { screens::closeOverlay(); });
}

void GenericPopup::joinLabel(const std::string& buttonId, const std::string& labelId) {
  auto* button = item(buttonId);
  auto* label = item(labelId);
  if (!button || !label || !button->pDisplayGroup || !label->pDisplayGroup) return;
  // Into the button's group at the same place on screen; the button's anchor must not move.
  pf::Group& g = *button->pDisplayGroup;
  // Anchoring shifts the children by an offset that a new child could change. The present offset
  // is written into the children as anchoring is switched off: with an offset of -50, a child at
  // 10 goes to -40 and stays put on screen.
  if (g.anchorChildren) {
    const pf::Point off = g.childOffset();
    g.anchorChildren = false;
    for (auto& child : g.children()) {
      child->x += off.x;
      child->y += off.y;
    }
  }
  g.insert(label->pDisplayGroup, true);
}

void GenericPopup::onOkButton() {
  // Called through a local copy, which stays valid whatever the callback does to this popup.
  pf::Value callback = pCallback;
  callback.call();
  screens::closeOverlay();
}

}  // namespace nolu
