#include "core/booksystem/sceneitems/textitem.h"

#include <cctype>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/log.h"
#include "util/localize.h"

namespace nolu {

namespace {

// "#RRGGBB" to an opaque colour; anything else (an absent colour included) is transparent black,
// so a title or paragraph needs a colour to be seen.
pf::Color colorOf(const XmlNode& el) {
  const std::string_view* s = el.attr("color");
  pf::Color transparent{0, 0, 0, 0};
  if (!s || s->size() != 7 || (*s)[0] != '#') return transparent;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = hex((*s)[static_cast<std::size_t>(i) + 1]);
    if (v[i] < 0) return transparent;
  }
  return {static_cast<float>(v[0] * 16 + v[1]) / 255.f, static_cast<float>(v[2] * 16 + v[3]) / 255.f,
          static_cast<float>(v[4] * 16 + v[5]) / 255.f, 1.f};
}

std::string currentSceneId() {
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
  static Localize fallback;
  fallback.pCurrentLanguage = gConfig ? gConfig->getTextLanguage() : std::string("en");
  return fallback.getTranslationFromXML(el);
}

}  // namespace

TextItemContext& textItemContext() {
  static TextItemContext ctx;
  return ctx;
}

TextItem::TextItem() {
  pType = "textitem";
  pDisplayGroup = pf::newGroup();
}

TextItem::~TextItem() { destroy(); }

pf::GroupPtr TextItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                             pf::BaseDir baseDir, SceneItem* parent) {
  pId = id;
  pParentItem = parent;
  auto& ctx = textItemContext();
  pResourcesPath = ctx.bookPath ? ctx.bookPath() : resourcesPath;
  pBaseDir = ctx.bookStorage ? ctx.bookStorage() : baseDir;
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();
  if (xml) {
    if (auto pages = xml->child("pages"))
      for (auto& page : pages->childList("page")) createPage(page, pResourcesPath);
  }
  for (auto& p : pPages) {
    p.displayGroup->isVisible = false;
    p.displayGroup->alpha = 0;
  }
  if (!pPages.empty()) {
    pPages[0].displayGroup->isVisible = true;
    pPages[0].displayGroup->alpha = 1;
  }
  pCurrentPage = 1;
  if (xml) {
    pDisplayGroup->x = xml->attrNumber("left", 0);
    pDisplayGroup->y = xml->attrNumber("top", 0);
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
    const std::string file = resourcesPath + currentSceneId() + "/sound/" + narrationLanguage() + "/" + std::string(*voice);
    auto& ctx = textItemContext();
    if (ctx.preloadVoice) ctx.preloadVoice(std::string(*voice), file, pBaseDir);
    else if (gSoundManager) gSoundManager->preload(std::string(*voice), file, pBaseDir);
    rec.voiceoff = *voice;
  }
  if (auto icon = page->child("icon")) {
    auto img = pf::newImage(g, resourcesPath + icon->valueOr(), pBaseDir, icon->attrNumber("width", 0),
                            icon->attrNumber("height", 0));
    if (img) {
      img->x = icon->attrNumber("left", 0);
      img->y = icon->attrNumber("top", 0);
      rec.icon = img;
    }
  }
  if (auto title = page->child("title")) {
    // Made directly, not from an options record: the font substitution does not apply to it.
    auto t = std::make_shared<pf::Text>();
    t->setFont(title->attrOr("font", "system"), title->attrNumber("fontsize", 24));
    t->setText(translationOf(*title).value_or(""));
    t->setWrapWidth(title->attrNumber("width", 0));
    t->x = title->attrNumber("left", 0);
    t->y = title->attrNumber("top", 0);
    t->fill = colorOf(*title);
    g->insert(t);
    rec.title = t;
  }
  if (auto para = page->child("paragraph")) {
    pf::TextOptions o;
    o.text = translationOf(*para).value_or("");
    o.x = para->attrNumber("left", 0);
    o.y = para->attrNumber("top", 0);
    o.width = para->attrNumber("width", 0);
    o.font = para->attrOr("font", "system");
    o.fontSize = para->attrNumber("fontsize", 24);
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
  if (p.tween && pf::hasEngine()) pf::engine().cancelTween(p.tween);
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
  p.tween = 0;
  p.displayGroup->isVisible = false;
}

void TextItem::turnTo(int n) {
  const int c = pCurrentPage;
  auto& eng = pf::engine();
  std::weak_ptr<int> alive = pAlive;
  if (c >= 1 && c <= static_cast<int>(pPages.size()) && c != n) {
    Page& out = pPages[static_cast<std::size_t>(c) - 1];
    // A fade still running on this page (a quick turn back) would fight the new one and could
    // hide the page being shown; the newest turn wins.
    cancelFade(out);
    pf::TweenSpec spec;
    spec.set("alpha", 0);
    spec.time = kFadeMs;
    spec.onComplete = [this, alive, c] {
      if (alive.expired() || pDestroyed) return;
      onPageChanged(c);
    };
    out.tween = eng.transitionTo(out.displayGroup, spec);
  }
  Page& in = pPages[static_cast<std::size_t>(n) - 1];
  cancelFade(in);
  in.displayGroup->isVisible = true;
  pf::TweenSpec spec;
  spec.set("alpha", 1);
  spec.time = kFadeMs;
  const int idx = n;
  spec.onComplete = [this, alive, idx] {
    if (alive.expired() || pDestroyed) return;
    pPages[static_cast<std::size_t>(idx) - 1].tween = 0;
  };
  in.tween = eng.transitionTo(in.displayGroup, spec);
  playNarration(in);
  pCurrentPage = n;
}

void TextItem::nextParagraph(const ActionRecord* /*action*/, HostScene* host) {
  if (pDestroyed) return;
  const int n = pCurrentPage + 1;
  if (n > static_cast<int>(pPages.size())) {
    if (host) host->changePage(kTurnVelocity, true);
    return;
  }
  turnTo(n);
}

void TextItem::previousParagraph(const ActionRecord* /*action*/, HostScene* host) {
  if (pDestroyed) return;
  const int n = pCurrentPage - 1;
  if (n < 1 || pPages.empty()) {
    if (host) host->changePage(-kTurnVelocity, true);
    return;
  }
  turnTo(n);
}

void TextItem::reset() {
  if (pDestroyed || pPages.empty()) return;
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
  if (pDestroyed) return;
  pDestroyed = true;
  pAlive.reset();
  for (auto& p : pPages) {
    cancelFade(p);
    if (p.displayGroup) p.displayGroup->removeSelf();
  }
  pPages.clear();
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
