/*
 * Keeps a scene's text pages stacked in one group and swaps them by fading their alpha. build
 * makes them all up front through createPage and shows the first; nextParagraph and
 * previousParagraph work out the wanted number and either hand it to turnTo, which starts the
 * fades and the narration, or ask the host when it lies outside the pages. Page numbers count from
 * 1, so an index into pPages is one less. Each page holds the id of its running fade in tween, 0
 * meaning none, and cancelFade clears it before another fade starts.
 */
#include "core/booksystem/sceneitems/textitem.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/log.h"
#include "platform/names.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {

namespace {

// Numbers of the layout, within the ranges every book number keeps.
double position(const XmlNode& el, std::string_view name) {
  return numberAttrIn(el, name, 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
}
double extent(const XmlNode& el, std::string_view name) { return numberAttrIn(el, name, 0, 0, booklimits::kMaxSize); }
double fontSize(const XmlNode& el) { return numberAttrIn(el, "fontsize", 24, 1, booklimits::kMaxFontSize); }

// The book's colour text; an absent colour is transparent black, so a title or paragraph needs
// a colour to be seen.
pf::Color colorOf(const XmlNode& el) { return hex2rgb(el.attr("color")).color(); }

std::string currentSceneId() {
  // An installed hook wins over the book manager. With neither, the id is empty and the narration
  // path simply has no scene folder.
  auto& h = textItemContext().sceneId;
  if (h) return h();
  return gBookManager ? gBookManager->pSceneId : std::string();
}

std::string narrationLanguage() {
  auto& h = textItemContext().language;
  if (h) return h();
  return gConfig ? gConfig->getVoiceLanguage() : std::string("en");
}

std::optional<std::string> translationOf(const XmlNode& el) {
  auto& h = textItemContext().translate;
  if (h) return h(el);
  return _().getTranslationFromXML(el);
}

}  // namespace

TextItemContext& textItemContext() {
  static TextItemContext ctx;
  return ctx;
}

TextItem::TextItem() : SceneItem("textitem") {}

TextItem::~TextItem() { destroy(); }

pf::GroupPtr TextItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                             pf::BaseDir baseDir, SceneItem* parent) {
  pId = id;
  pParentItem = parent;
  auto& ctx = textItemContext();
  // The hooks' folder and storage area replace the arguments. Both have to be settled before the
  // createPage calls below, which load icons and sounds from them.
  pResourcesPath = ctx.bookPath ? ctx.bookPath() : resourcesPath;
  baseDir_ = ctx.bookStorage ? ctx.bookStorage() : baseDir;
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();
  if (xml) {
    if (auto pages = xml->child("pages"))
      for (auto& page : pages->childList("page")) createPage(page, pResourcesPath);
  }
  for (auto& p : pPages) {
    p.displayGroup->isVisible = false;
    // Hidden pages also get alpha 0, so that their first fade-in starts from nothing and not from
    // full strength.
    p.displayGroup->alpha = 0;
  }
  if (!pPages.empty()) {
    pPages[0].displayGroup->isVisible = true;
    pPages[0].displayGroup->alpha = 1;
  }
  pCurrentPage = 1;
  if (xml) {
    pDisplayGroup->x = position(*xml, "left");
    pDisplayGroup->y = position(*xml, "top");
  }
  pDisplayGroup->anchorChildren = true;
  return pDisplayGroup;
}

void TextItem::createPage(const XmlNodePtr& page, const std::string& resourcesPath) {
  Page rec;
  rec.displayGroup = pf::newGroup();
  rec.displayGroup->anchorChildren = true;
  pf::Group* g = rec.displayGroup.get();

  if (const std::string_view* voice = page->childValue("voiceoff"); voice && !voice->empty()) {
    // No separator is put after resourcesPath, so it has to end with one. With "books/a/", scene
    // "s3", language "en" and a voiceoff of "p1.mp3", the file is "books/a/s3/sound/en/p1.mp3".
    const std::string file = resourcesPath + currentSceneId() + "/sound/" + narrationLanguage() + "/" + std::string(*voice);
    auto& ctx = textItemContext();
    if (ctx.preloadVoice) ctx.preloadVoice(std::string(*voice), file, baseDir_);
    else if (gSoundManager) gSoundManager->preload(std::string(*voice), file, baseDir_);
    // The bare voiceoff text is the id under which the sound was preloaded, and playNarration
    // plays it by that same id.
    rec.voiceoff = *voice;
  }
  if (auto icon = page->child("icon")) {
    auto img = pf::newImage(g, resourcesPath + icon->valueOr(), baseDir_, extent(*icon, "width"),
                            extent(*icon, "height"));
    if (img) {
      img->x = position(*icon, "left");
      img->y = position(*icon, "top");
      rec.icon = img;
    }
  }
  if (auto title = page->child("title")) {
    // Made directly, not from an options record: the font substitution does not apply to it.
    auto t = std::make_shared<pf::Text>();
    t->setFont(title->attrOr("font", "system"), fontSize(*title));
    t->setText(translationOf(*title).value_or(""));
    t->setWrapWidth(extent(*title, "width"));
    t->setBoxHeight(extent(*title, "height"));  // the title fills its box
    t->x = position(*title, "left");
    t->y = position(*title, "top");
    t->fill = colorOf(*title);
    g->insert(t);
    rec.title = t;
  }
  if (auto para = page->child("paragraph")) {
    pf::TextOptions o;
    o.text = translationOf(*para).value_or("");
    o.x = position(*para, "left");
    o.y = position(*para, "top");
    o.width = extent(*para, "width");
    o.font = para->attrOr("font", "system");
    o.fontSize = fontSize(*para);
    o.align = pf::TextAlign::Left;
    o.parent = g;
    auto t = pf::newText(o);
    t->fill = colorOf(*para);
    rec.paragraph = t;
  }
  pDisplayGroup->insert(rec.displayGroup);
  pPages.push_back(std::move(rec));
}

void TextItem::cancelFade(Page& p) {
  scope.cancelTween(p.tween);
  p.tween = 0;
}

void TextItem::playNarration(const Page& p) {
  if (!p.voiceoff) return;
  auto& ctx = textItemContext();
  if (ctx.playVoiceOff) ctx.playVoiceOff(*p.voiceoff);
  else if (gSoundManager) gSoundManager->playVoiceOff(*p.voiceoff);
}

void TextItem::onPageChanged(int pageNumber) {
  if (pageNumber < 1 || pageNumber > static_cast<int>(pPages.size())) return;
  Page& p = pPages[static_cast<std::size_t>(pageNumber) - 1];
  // The fade has just ended, so its id is dropped; a later cancelFade must not act on a finished
  // tween.
  p.tween = 0;
  p.displayGroup->isVisible = false;
}

void TextItem::turnTo(int n) {
  const int c = pCurrentPage;
  if (c >= 1 && c <= static_cast<int>(pPages.size()) && c != n) {
    Page& out = pPages[static_cast<std::size_t>(c) - 1];
    // A fade still running on this page (a quick turn back) would fight the new one and could
    // hide the page being shown; the newest turn wins.
    cancelFade(out);
    pf::TweenSpec spec;
    spec.set(pf::prop::alpha, 0);
    spec.time = kFadeMs;
    // The page number is captured, not the reference out, which would dangle once pPages grew or
    // was cleared.
    spec.onComplete = [this, c] { onPageChanged(c); };
    out.tween = scope.transitionTo(out.displayGroup, spec);
  }
  Page& in = pPages[static_cast<std::size_t>(n) - 1];
  cancelFade(in);
  // A finished fade-out leaves the page invisible, so raising alpha alone would not bring it back.
  in.displayGroup->isVisible = true;
  pf::TweenSpec spec;
  spec.set(pf::prop::alpha, 1);
  spec.time = kFadeMs;
  const int idx = n;
  spec.onComplete = [this, idx] { pPages[static_cast<std::size_t>(idx) - 1].tween = 0; };
  in.tween = scope.transitionTo(in.displayGroup, spec);
  playNarration(in);
  // Set at once, not when the fade ends, so that a second turn within the fade time counts from
  // the new page.
  pCurrentPage = n;
}

void TextItem::nextParagraph(const ActionRecord* /*action*/, HostScene* host) {
  if (!pDisplayGroup) return;  // destroyed: no page to leave
  // On page 3 of 3 this gives 4, which is past the end, so the host is asked to move forward
  // (positive velocity). The true lets it go on to another scene when it has no further page. An
  // item without pages gets 2 and goes straight to the host.
  const int n = pCurrentPage + 1;
  if (n > static_cast<int>(pPages.size())) {
    if (host) host->changePage(kTurnVelocity, true);
    return;
  }
  turnTo(n);
}

void TextItem::previousParagraph(const ActionRecord* /*action*/, HostScene* host) {
  if (!pDisplayGroup) return;
  const int n = pCurrentPage - 1;
  if (n < 1 || pPages.empty()) {
    if (host) host->changePage(-kTurnVelocity, true);
    return;
  }
  turnTo(n);
}

// Returns to page 1 without a fade and speaks its narration, which build does not do. Each page's
// fade is cancelled first, since a late fade-out of page 1 would hide it again.
void TextItem::reset() {
  if (pPages.empty()) return;
  pCurrentPage = 1;
  for (auto& p : pPages) {
    cancelFade(p);
    p.displayGroup->alpha = 0;
    p.displayGroup->isVisible = false;
  }
  pPages[0].displayGroup->isVisible = true;
  pPages[0].displayGroup->alpha = 1;
  playNarration(pPages[0]);
}

void TextItem::destroy() {
  // The fades stop before pPages is cleared, because their callbacks index into it. The destructor
  // calls destroy too, so it has to cope with an item already emptied.
  scope.clear();
  for (auto& p : pPages) {
    cancelFade(p);
    if (p.displayGroup) p.displayGroup->removeSelf();
  }
  pPages.clear();
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
