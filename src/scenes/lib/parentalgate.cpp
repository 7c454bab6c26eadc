/*
 * Asks for four random digits spelt as words and checks the taps against them. create() builds the
 * gate hidden; show() stores the listener, arms the keys and calls reset(), which draws the digits
 * and sets pActive. A tap then goes to onTapButton(), which compares it with the digit that
 * pCurrentNumber points at and moves on, schedules a new question, or hides the gate and runs the
 * listener. Taps count only while pActive is set.
 */
#include "scenes/lib/parentalgate.h"

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/stage.h"
#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"
#include "util/localize.h"
#include "util/xmlparser.h"

namespace nolu {

namespace {

const char* const kNumberKeys[9] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

}  // namespace

std::unique_ptr<ParentalGate> ParentalGate::create(pf::Group& group) {
  auto doc = XmlParser().loadFile(kLayout, pf::BaseDir::Resource);
  XmlNodePtr scene = doc ? doc->child("scene") : nullptr;
  XmlNodePtr layerEl = scene ? scene->child("layer") : nullptr;
  if (!layerEl) {
    pf::print(kMissingMessage);
    return nullptr;
  }
  std::unique_ptr<ParentalGate> gate(new ParentalGate);
  gate->pSceneLayer = std::make_unique<SceneLayer>();
  auto g = gate->pSceneLayer->build(layerEl, scene->attrOr("id"), nullptr, kImages);
  // The screen's layer that holds the gate is centred already; the layer's own centring would
  // count twice.
  g->x -= stage::layerX();
  g->y -= stage::layerY();
  g->isVisible = false;
  group.insert(g);

  auto backdrop = pf::newRect(nullptr, stage::kWidth / 2, stage::kHeight / 2, kBackdropWidth, kBackdropHeight);
  backdrop->fill = {0, 0, 0, static_cast<float>(kBackdropAlpha)};
  backdrop->name = "parentalgatebackdrop";
  // Index 0 puts the backdrop behind the layout's own items, so the keys stay in front of it and
  // can be tapped.
  g->insertAt(0, backdrop);
  pf::swallowTouches(backdrop);  // nothing under the gate hears a touch or a tap

  gate->pTextNumbers = dynamic_cast<SimpleTextItem*>(gate->pSceneLayer->getItemById("textnumbers"));
  for (int i = 0; i < 4; ++i) {
    auto* slot = dynamic_cast<SimpleTextItem*>(gate->pSceneLayer->getItemById("number" + std::to_string(i + 1)));
    gate->pNumbers[i] = slot;
    if (slot && slot->pDisplayGroup) slot->pDisplayGroup->x += kSlotShift;
  }
  for (int i = 0; i < 9; ++i) gate->pStringNumbers[i] = _().t(kNumberKeys[i]);
  return gate;
}

// The timer and the tap listeners capture this, so both scopes are emptied before the layer they
// act on is destroyed.
ParentalGate::~ParentalGate() {
  scope_.clear();
  keys_.clear();
  if (pSceneLayer) pSceneLayer->destroy();
}

void ParentalGate::show(std::function<void()> listener) {
  pListener = std::move(listener);
  // Only this showing's listeners: no key answers twice, and an earlier listener never runs.
  keys_.clear();
  for (int digit = 1; digit <= 9; ++digit) {
    auto* key = pSceneLayer->getItemById("button" + std::to_string(digit));
    if (!key || !key->pDisplayGroup) continue;
    key->pDisplayGroup->data["pId"] = static_cast<double>(digit);
    keys_.addEventListener(key->pDisplayGroup, "tap", [this, digit](pf::Event&) {
      onTapButton(digit);
      return true;
    });
  }
  if (auto* close = pSceneLayer->getItemById("closebutton"); close && close->pDisplayGroup)
    keys_.addEventListener(close->pDisplayGroup, "tap", [this](pf::Event&) {
      hide();
      return true;
    });
  // The new question is set while the gate is still hidden, so the last showing's digits and
  // colours are not seen.
  reset();
  pSceneLayer->pDisplayGroup->isVisible = true;
}

void ParentalGate::reset() {
  std::string text;
  for (int i = 0; i < 4; ++i) {
    // Digits may repeat. A draw of 7, 1, 1, 3 takes words 6, 0, 0 and 2 of pStringNumbers; the
    // answer-gate script command relies on the commas between them.
    pSolution[i] = pf::random().integer(1, 9);
    if (i) text += ", ";
    text += pStringNumbers[pSolution[i] - 1];
  }
  if (pTextNumbers) pTextNumbers->changeText(text);
  for (auto* slot : pNumbers)
    if (slot) slot->changeText("");
  colourSlots(kAnswerColor);
  pCurrentNumber = 1;
  pActive = true;
}

void ParentalGate::onTapButton(int digit) {
  if (!pActive) {
    pf::print("returning");
    return;
  }
  // pCurrentNumber runs from 1 to 4, so slot stays within 0 to 3: the fourth right digit ends the
  // round instead of counting on.
  const int slot = pCurrentNumber - 1;
  if (auto* s = pNumbers[slot]) s->changeText(std::to_string(digit));
  if (digit != pSolution[slot]) {
    // Taps are ignored until reset() runs, so a second wrong tap can't start another timer.
    pActive = false;
    colourSlots(kWrongColor);
    playAppSound("wrong");
    pTimer = scope_.performWithDelay(kNewQuestionMs, [this] {
      pTimer = 0;
      reset();
    });
    return;
  }
  if (pCurrentNumber == 4) {
    pActive = false;
    hide();
    // The listener may leave the screen, and the screen takes the gate with it.
    if (auto listener = pListener) listener();
    return;
  }
  ++pCurrentNumber;
}

// Cancelling the timer matters: a pending reset() would make a hidden gate active again. The
// listener is kept, but nothing runs it until show() replaces it.
void ParentalGate::hide() {
  scope_.cancelTimer(pTimer);
  pTimer = 0;
  if (pSceneLayer && pSceneLayer->pDisplayGroup) pSceneLayer->pDisplayGroup->isVisible = false;
  pActive = false;
}

std::string ParentalGate::question() const { return pTextNumbers ? pTextNumbers->pTextAsString : std::string(); }

void ParentalGate::colourSlots(const char* hex) {
  const Rgb c = hex2rgb(std::optional<std::string>(hex));
  for (auto* slot : pNumbers)
    if (slot) slot->setTextColor(c.r, c.g, c.b);
}

}  // namespace nolu
