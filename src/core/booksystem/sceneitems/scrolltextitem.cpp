/*
 * Shows a paragraph in a scroll view and moves it at a constant speed worked out from the length
 * of the narration. build() measures the text and preloads the sound, reset() starts the voice and
 * the clock, and the frame listener then places the content and the knob. The AutoScroll state in
 * pMovementParameters decides who moves the text: a drag switches it to Off, lifting the finger to
 * ToRecover, and a short tween leads through Recovering back to On. Positions are computed from
 * elapsed time rather than added up, so the text can rejoin the narration after a drag.
 */
#include "core/booksystem/sceneitems/scrolltextitem.h"

#include <algorithm>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/scenemanager.h"
#include "platform/text.h"
#include "util/globalhelpers.h"
#include "util/localize.h"
#include "platform/names.h"

namespace nolu {

namespace {

std::string paragraphText(const XmlNode& para) {
  std::optional<std::string> lang;
  if (gConfig) lang = gConfig->getTextLanguage();
  std::string text = _().getTranslationFromXML(para, lang).value_or("");
  const std::string mark = "{linebreak}";
  // The mark shrinks to one character, so at + 1 is the first one after the new line:
  // "a{linebreak}b" is found at 1 and the search resumes at 2.
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) text.replace(at, mark.size(), "\n");
  return text;
}

const std::string& taleMode() {
  // The function returns a reference, so the value used without a configuration has to outlive the
  // call.
  static const std::string none;
  return gConfig ? gConfig->pTaleMode : none;
}

}  // namespace

ScrollTextItem::ScrollTextItem() : SceneItem("scrolltext") {}

ScrollTextItem::~ScrollTextItem() { destroy(); }

pf::GroupPtr ScrollTextItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                   pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  if (!xml) return pDisplayGroup;
  using namespace booklimits;

  pf::ScrollViewOptions o;
  o.width = numberAttrIn(*xml, "width", 0, 0, kMaxSize);
  o.height = numberAttrIn(*xml, "height", 0, 0, kMaxSize);
  o.horizontalScrollDisabled = true;
  o.topPadding = o.bottomPadding = kPadding;
  o.listener = [this](pf::Event& e) { return scrollListener(e); };
  o.parent = pDisplayGroup.get();
  pScrollView = pf::newScrollView(o);

  if (auto speech = xml->child("speech")) {
    pSpeech = speech->valueOr();
    const std::string lang = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    // Preloaded under its own file name, the id that reset() later uses to play it and to ask for
    // its length.
    if (gSoundManager && !pSpeech.empty())
      gSoundManager->preload(pSpeech, resourcesPath + "sound/" + lang + "/" + pSpeech, baseDir);
  }

  if (auto para = xml->child("paragraph")) {
    pf::TextOptions t;
    t.text = paragraphText(*para);
    t.font = para->attrOr("font", "system");
    t.fontSize = numberAttrIn(*para, "fontsize", 24, 1, kMaxFontSize);
    t.width = numberAttrIn(*para, "width", 0, 0, kMaxSize);
    t.align = pf::TextAlign::Left;
    pText = pf::newText(t);
    // With the anchor at the top left corner, left and top place that corner whatever the text's
    // size.
    pText->anchorX = pText->anchorY = 0;
    pText->x = numberAttrIn(*para, "left", 0, -kMaxCoordinate, kMaxCoordinate) + kPadding;
    pText->y = numberAttrIn(*para, "top", 0, -kMaxCoordinate, kMaxCoordinate);
    pText->fill = hex2rgb(para->attr("color")).color();
    pScrollView->insertContent(pText);
    // The way stops short of the full height, so the last lines end up within the view: a text 900
    // high in a view 300 high moves 900 - 200 = 700. A short text gives a negative value, which
    // reset() and knobY() each handle.
    pMovementParameters.toMove = pText->height() - o.height / 1.5;
  }

  scrollLine = pf::newImage(pDisplayGroup.get(), kLineFile, pf::BaseDir::Resource, 5, 164);
  if (scrollLine) {
    scrollLine->x = kBarX;
    scrollLine->y = 85;
  }
  pScrollBar = pf::newImage(pDisplayGroup.get(), kKnobFile, pf::BaseDir::Resource, 11, 38);
  if (pScrollBar) {
    pScrollBar->x = kBarX;
    pScrollBar->y = kKnobTop;
  }
  pDisplayGroup->anchorChildren = true;
  pDisplayGroup->x = numberAttrIn(*xml, "left", 0, -kMaxCoordinate, kMaxCoordinate);
  pDisplayGroup->y = numberAttrIn(*xml, "top", 0, -kMaxCoordinate, kMaxCoordinate);
  return pDisplayGroup;
}

void ScrollTextItem::reset() {
  if (!pScrollView) return;
  // reset() may run again on the same item; the listener is added only once.
  if (!pEnterFrameCallback) {
    pEnterFrameCallback = scope_.addRuntimeListener("enterFrame", [this](pf::Event&) {
      onEnterFrame();
      return false;
    });
  }
  auto& m = pMovementParameters;
  m.finished = false;
  if (taleMode() == "readbymyself") {
    m.autoScroll = AutoScroll::Off;
    return;
  }
  if (gSoundManager && !pSpeech.empty()) gSoundManager->playVoiceOff(pSpeech);
  // Without a known narration length there is nothing to keep in step with: the text stays
  // for the reader to drag.
  m.duration = gSoundManager && !pSpeech.empty() ? gSoundManager->getDuration(pSpeech) : 0;
  if (m.duration <= 0) {
    m.autoScroll = AutoScroll::Off;
    m.pixelsPerMs = 0;
    return;
  }
  m.autoScroll = AutoScroll::On;
  // A text that fits the view's upper part has no way to go: it stays at the top while the
  // narration plays.
  m.pixelsPerMs = std::max(0.0, m.toMove) / m.duration;
  m.initialTime = pf::engine().now();
}

double ScrollTextItem::autoPosition(double now) const {
  const auto& m = pMovementParameters;
  // The content rests at kPadding and moves up into negative values. With 700 pixels over 70000
  // ms, it is at -100 + 20 = -80 after 10 seconds and never goes beyond -680, however late the
  // call.
  const double floor = -m.pixelsPerMs * m.duration + kPadding;
  return std::max(floor, -m.pixelsPerMs * (now - m.initialTime) + kPadding);
}

double ScrollTextItem::knobY() const {
  const double toMove = pMovementParameters.toMove;
  if (!pScrollView || toMove <= 0) return kKnobTop;  // nothing to scroll through
  // Maps the distance scrolled onto the knob's travel: content at -80 with a way of 700 has moved
  // 100, so the knob is at 16 + 0.22 * 100 = 38. The clamp keeps it on its line when the reader
  // drags past either end.
  const double y = kKnobTop + (kKnobTravel / toMove) * -(pScrollView->getContentPosition().y - kPadding);
  return std::clamp(y, kKnobTop, kKnobBottom);
}

void ScrollTextItem::onEnterFrame() {
  if (!pScrollView) return;
  auto& m = pMovementParameters;
  const double now = pf::engine().now();
  if (m.autoScroll == AutoScroll::On) {
    const bool atEnd = now - m.initialTime >= m.duration;
    // Placed before the end is handled, so the last frame still brings the text to its final
    // position.
    pScrollView->scrollToPosition(std::nullopt, autoPosition(now));
    if (atEnd && !m.finished) {
      m.finished = true;
      m.autoScroll = AutoScroll::Off;
      if (taleMode() == "autoplay" && gBookManager) gBookManager->gotoNextScene();  // may destroy this item
      // Nothing may touch the members after the scene change, so the knob update below is skipped.
      return;
    }
  } else if (m.autoScroll == AutoScroll::ToRecover) {
    // Leaving ToRecover at once makes this tween start on one frame only; while Recovering, no
    // frame sets the position against it.
    m.autoScroll = AutoScroll::Recovering;
    pScrollView->scrollToPosition(std::nullopt, autoPosition(now), kRecoverMs, [this] {
      // A new drag during the tween has set Off, and that must win over the end of the tween.
      if (pMovementParameters.autoScroll == AutoScroll::Recovering) pMovementParameters.autoScroll = AutoScroll::On;
    });
  }
  if (pScrollBar) pScrollBar->y = knobY();
}

bool ScrollTextItem::scrollListener(const pf::Event& e) {
  auto& m = pMovementParameters;
  if (e.phase == pf::phase::began) {
    m.autoScroll = AutoScroll::Off;
  } else if (e.phase == pf::phase::ended) {
    // Without a narration, or once it has finished, there is no position to return to and the text
    // stays where the reader left it.
    if (!m.finished && started() && taleMode() != "readbymyself") m.autoScroll = AutoScroll::ToRecover;
  }
  return true;
}

void ScrollTextItem::stop() {
  if (gSoundManager) gSoundManager->stopVoiceOff();
  pMovementParameters.finished = true;
  pMovementParameters.autoScroll = AutoScroll::Off;
}

void ScrollTextItem::destroy() {
  // The frame listener holds this item's pointer, so it goes first; clearing the id lets reset()
  // add a new one after another build().
  scope_.clear();
  pEnterFrameCallback = 0;
  pText.reset();
  pScrollView.reset();
  scrollLine.reset();
  pScrollBar.reset();
  if (pDisplayGroup) {
    pDisplayGroup->removeAllChildren();
    removeDisplayObject(pDisplayGroup);
  }
}

}  // namespace nolu
