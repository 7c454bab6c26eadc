/*
 * Shows a paragraph on a panel that grows out of an icon and shrinks back on a tap, with optional
 * speech. build makes the parts through createParagraph, and readingModeStep then picks the
 * opening state. After that each tap goes through toggleText to show or hide, which start a scale
 * tween that ends in onUnfolded or onFolded. pAnimating is set for the whole tween and blocks a
 * second one, while the folded icon's visibility records which state the item is in.
 */
#include "core/booksystem/sceneitems/foldabletext.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/itemtext.h"
#include "core/booksystem/soundmanager.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

// The search resumes one past the match, just behind the newline put there, so "a{linebreak}b"
// becomes "a\nb" and the loop moves on through the rest.
std::string withLineBreaks(std::string s) {
  const std::string mark = "{linebreak}";
  for (std::size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1)) s.replace(at, mark.size(), "\n");
  return s;
}

pf::TextAlign alignOf(const std::string& a) {
  if (a == "center") return pf::TextAlign::Center;
  if (a == "right") return pf::TextAlign::Right;
  return pf::TextAlign::Left;
}

// An icon, or a plain disc in its place when the picture is missing, so the note still folds.
pf::ObjectPtr icon(pf::Group* parent, const char* file, double size) {
  if (auto img = pf::newImage(parent, file, pf::BaseDir::Resource, size, size)) return img;
  auto disc = pf::newCircle(parent, 0, 0, size / 2);
  disc->fill = pf::Color{1, 0.96f, 0.9f, 1};
  return disc;
}

// Without a configuration the answer is false, so the text unfolds by itself.
bool readToMe() { return gConfig && gConfig->pReadingMode == "readtome"; }

}  // namespace

FoldableText::FoldableText() : SceneItem("foldabletext") {}

FoldableText::~FoldableText() { destroy(); }

pf::GroupPtr FoldableText::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                                 SceneItem* parent) {
  beginBuild(id, xml, parent);
  createParagraph(xml.get());
  // Not consumed: a tap on the text may also mean something to what lies below.
  scope.addEventListener(pDisplayGroup, "tap", [this](pf::Event&) {
    toggleText();
    return false;
  });
  readingModeStep();
  return pDisplayGroup;
}

// In "readtome" the speech starts at once and the panel keeps its tiny built scale. Otherwise show
// runs with its delay, and as pAnimating is set from the start, taps are ignored for 1500 + 300 =
// 1800 ms.
void FoldableText::readingModeStep() {
  if (readToMe()) {
    playSpeech();
    if (folded) folded->isVisible = true;
    if (unfolded) unfolded->isVisible = false;
  } else {
    show(kIReadDelay);
  }
}

void FoldableText::playSpeech() {
  if (pSpeech && gSoundManager) gSoundManager->playVoiceOff(*pSpeech, false);
}

// Makes the panel, both icons and the speech entry under pDisplayGroup. It runs from build and
// again from rebuild, so the group must already exist and the old parts must be gone. A null
// element still gives the icons, with an empty panel group.
void FoldableText::createParagraph(const XmlNode* element) {
  const std::string resources = gBookManager ? gBookManager->pResourcesPath : std::string();
  const pf::BaseDir base = gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource;
  pFoldableGroup = pf::newGroup(pDisplayGroup.get());
  pFoldableGroup->name = "paragraph";
  pFoldableGroup->anchorChildren = true;
  // With the anchor at the top left corner, scaling opens the panel from that corner and not from
  // its middle.
  pFoldableGroup->anchorX = 0;
  pFoldableGroup->anchorY = 0;
  pFoldableGroup->x = kPanelOffset;
  pFoldableGroup->y = kPanelOffset;
  if (auto para = element ? element->child("paragraph") : nullptr) {
    const double width = numberAttr(*para, "width", 300), padding = numberAttr(*para, "padding", 20);
    pf::TextOptions o;
    o.text = withLineBreaks(itemTranslation(*para).value_or(""));
    o.font = para->attrOr("font", "Arial");
    o.fontSize = numberAttr(*para, "fontsize", 12);
    // Padding is taken off both sides: a width of 300 with padding 20 leaves 260 for the text.
    o.width = width - 2 * padding;
    o.align = alignOf(para->attrOr("align", "left"));
    pText = pf::newText(o);
    pText->fill = para->attr("color") ? hex2rgb(para->attr("color")).color() : kDefaultInk;
    // The height follows the wrapped text, so the text must exist first. One padding is shared
    // between top and bottom: text 100 high with padding 20 gives a panel of 120, with 10 above
    // and 10 below.
    const double panelH = pText->height() + padding;
    pf::Color panelColor{1, 1, 1, 1};
    double panelAlpha = 0.5;
    if (auto bg = element->child("textbackground")) {
      if (bg->attr("color")) panelColor = hex2rgb(bg->attr("color")).color();
      panelAlpha = numberAttr(*bg, "alpha", panelAlpha);
    }
    auto rect = pf::newRect(pFoldableGroup.get(), width / 2, panelH / 2, width, panelH);
    rect->fill = panelColor;
    rect->alpha = panelAlpha;
    panel = rect;
    pText->x = width / 2;
    pText->y = panelH / 2;
    // The text was made without a parent and goes in after the rectangle, so that it is drawn over
    // it.
    pFoldableGroup->insert(pText);
  }
  pFoldableGroup->xScale = pFoldableGroup->yScale = kBuiltScale;
  folded = icon(pDisplayGroup.get(), kFoldedIcon, kIconSize);
  folded->name = "foldedicon";
  unfolded = icon(pDisplayGroup.get(), kUnfoldedIcon, kIconSize);
  unfolded->name = "unfoldedicon";
  unfolded->isVisible = false;
  // A rebuild may find no speech in the element, and the earlier one must not stay behind.
  pSpeech.reset();
  if (const std::string_view* speech = element ? element->childValue("speech") : nullptr; speech && !speech->empty()) {
    pSpeech = std::string(*speech);
    const std::string voice = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    // The sound is registered under the speech's own name, which playSpeech later uses. With the
    // voice "en" the path ends in "speech/en/" plus that name.
    if (gSoundManager) gSoundManager->preload(*pSpeech, resources + "speech/" + voice + "/" + *pSpeech, base);
  }
}

void FoldableText::toggleText() {
  if (pAnimating) return;
  if (folded && !folded->isVisible) hide();
  else show();
}

// The icons swap immediately, even when the tween itself waits for the delay. isVisible has to be
// set again here because onFolded switches it off.
void FoldableText::show(double delay) {
  if (pAnimating || !pFoldableGroup) return;
  pAnimating = true;
  pFoldableGroup->isVisible = true;
  if (folded) folded->isVisible = false;
  if (unfolded) unfolded->isVisible = true;
  pf::TweenSpec t;
  t.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  t.time = kFoldMs;
  t.delay = delay;
  t.easing = "easeOut";
  t.onComplete = [this] { onUnfolded(); };
  scope.transitionTo(pFoldableGroup, std::move(t));
}

void FoldableText::onUnfolded() {
  // In "readtome" the speech is read again after each unfolding, once the panel is fully open.
  if (readToMe()) playSpeech();
  pAnimating = false;
}

void FoldableText::hide() {
  if (pAnimating || !pFoldableGroup) return;
  pAnimating = true;
  if (folded) folded->isVisible = true;
  if (unfolded) unfolded->isVisible = false;
  // Folding cuts the voice short, but only for an item that has speech of its own.
  if (pSpeech && gSoundManager) gSoundManager->stopVoiceOff();
  pf::TweenSpec t;
  t.set(pf::prop::xScale, kFoldedScale).set(pf::prop::yScale, kFoldedScale);
  t.time = kFoldMs;
  t.easing = "easeIn";
  t.onComplete = [this] { onFolded(); };
  scope.transitionTo(pFoldableGroup, std::move(t));
}

// The panel is hidden only now, so that its shrinking can be seen.
void FoldableText::onFolded() {
  if (pFoldableGroup) pFoldableGroup->isVisible = false;
  pAnimating = false;
}

// Changes the text object alone; a later rebuild reads the element again and replaces this text.
void FoldableText::changeText(const std::string& text) {
  if (pText) pText->setText(text);
}

// Makes the parts anew from the stored element. pAnimating is cleared first, or the show in
// readingModeStep would return at once. The tap listener stays, as it sits on pDisplayGroup, which
// is kept.
void FoldableText::rebuild() {
  pAnimating = false;
  if (pFoldableGroup) pf::engine().cancelTweens(pFoldableGroup.get());
  removeDisplayObject(folded);
  removeDisplayObject(unfolded);
  pText.reset();
  panel.reset();
  removeDisplayObject(pFoldableGroup);
  createParagraph(pItemXML.get());
  readingModeStep();
}

void FoldableText::destroy() {
  // The item may outlive the engine, so its presence is checked before the tween is cancelled.
  if (pFoldableGroup && pf::hasEngine()) pf::engine().cancelTweens(pFoldableGroup.get());
  scope.clear();
  pText.reset();
  panel.reset();
  folded.reset();
  unfolded.reset();
  pFoldableGroup.reset();
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
