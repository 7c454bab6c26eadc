/*
 * Tests a text item made of pages, each with an optional icon, title, paragraph and narration.
 * Turning a page cross-fades to its neighbour and asks for that page's narration; turning past
 * either end asks the host scene to change page instead. Scene id, language, translation and sound
 * come from hooks in the global textItemContext(), which most tests replace with recorders, while
 * the last one lets a real sound manager answer. Fades run as the tests advance the engine's
 * clock.
 */
#include "core/booksystem/sceneitems/textitem.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/soundtestkit.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "util/localize.h"
#include "support/png.h"
#include "support/tempfolders.h"
#include "util/xmlparser.h"
#include "support/xml.h"

namespace nolu {
namespace {

// Records each request to change page as velocity and goOnAtEnd, so a test can compare the whole
// list, including its order.
struct FakeHost : HostScene {
  std::vector<std::pair<double, bool>> calls;
  void changePage(double velocity, bool goOnAtEnd) override { calls.emplace_back(velocity, goOnAtEnd); }
  TriggersManager* getTriggersManager() override { return nullptr; }
};

struct Preload {
  std::string id, file;
  pf::BaseDir dir;
};

class TextItemTest : public ::testing::Test {
 protected:
  testing::TempEngine env;
  FakeHost host;
  std::vector<std::string> played;
  std::vector<Preload> preloads;

  void SetUp() override {
    auto& ctx = textItemContext();
    // The context is global, so it is emptied first; a hook that is not set below then stays unset
    // and the item uses its own fallback.
    ctx = {};
    ctx.sceneId = [] { return std::string("scene3"); };
    ctx.language = [] { return std::string("es"); };
    ctx.preloadVoice = [this](const std::string& id, const std::string& file, pf::BaseDir dir) {
      preloads.push_back({id, file, dir});
    };
    ctx.playVoiceOff = [this](const std::string& id) { played.push_back(id); };
  }
  // The hooks capture the fixture, so they must not outlive it.
  void TearDown() override { textItemContext() = {}; }

  static XmlNodePtr parse(const std::string& text) { return nolu::testing::xml(text); }
  // n pages; voiced pages have the narration "v<number>.mp3".
  static XmlNodePtr pagesXml(const std::vector<bool>& voiced) {
    std::string s = "<item type=\"text\" left=\"10\" top=\"20\"><pages>";
    for (std::size_t i = 0; i < voiced.size(); ++i) {
      s += "<page>";
      // Narration names count from 1 like pCurrentPage, so page 2 has v2.mp3.
      if (voiced[i]) s += "<voiceoff>v" + std::to_string(i + 1) + ".mp3</voiceoff>";
      s += "<paragraph color=\"#000000\" width=\"300\"><translation lang=\"en\">p" + std::to_string(i + 1) +
           "</translation></paragraph></page>";
    }
    return parse(s + "</pages></item>");
  }
  std::unique_ptr<TextItem> make(const XmlNodePtr& xml) {
    auto t = std::make_unique<TextItem>();
    t->build("story", xml, "books/b1/", pf::BaseDir::Documents, nullptr);
    return t;
  }
  // Pages are numbered from 1 here and stored from 0. In the middle of a fade a page is neither
  // shown nor hidden, so both checks are false then.
  static bool shown(const TextItem& t, int page) {
    auto& g = t.pPages[static_cast<std::size_t>(page) - 1].displayGroup;
    return g->isVisible && g->alpha > 0.999;
  }
  static bool hidden(const TextItem& t, int page) {
    auto& g = t.pPages[static_cast<std::size_t>(page) - 1].displayGroup;
    return !g->isVisible && g->alpha < 0.001;
  }
};

TEST_F(TextItemTest, TurnsPagesWithTheirNarrationsAndHandsOverPastEitherEnd) {
  using Calls = std::vector<std::pair<double, bool>>;
  // With three pages "nnn" goes to 2 and to 3, and the third turn goes to the host as (1400, true)
  // while the page stays 3. Going back past the first page gives -1400. A turn handed to the host
  // plays no narration, and an item with an empty pages element stays at page 1.
  struct Case {
    const char* name;
    std::vector<bool> voiced;
    const char* turns;  // n: next, p: previous
    std::vector<std::string> played;
    Calls host;
    int page;
  } cases[] = {
      {"three voiced, forward past the end", {true, true, true}, "nnn", {"v2.mp3", "v3.mp3"}, {{1400, true}}, 3},
      {"three silent, forward past the end", {false, false, false}, "nnn", {}, {{1400, true}}, 3},
      {"back from the first", {true, true, true}, "p", {}, {{-1400, true}}, 1},
      {"there and back again", {true, true, true}, "nnpp", {"v2.mp3", "v3.mp3", "v2.mp3", "v1.mp3"}, {}, 1},
      {"mixed, back past the start", {false, true}, "npp", {"v2.mp3"}, {{-1400, true}}, 1},
      {"no pages", {}, "np", {}, {{1400, true}, {-1400, true}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both recorders are shared by the cases, so each case starts with empty lists.
    played.clear();
    host.calls.clear();
    auto t = make(pagesXml(c.voiced));
    EXPECT_TRUE(played.empty()) << "the build is silent";
    for (const char* p = c.turns; *p; ++p) {
      if (*p == 'n') t->nextParagraph(nullptr, &host);
      else t->previousParagraph(nullptr, &host);
      // Longer than the 300 ms fade, so each turn starts from a settled page.
      pf::engine().advance(400);
    }
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(host.calls, c.host);
    EXPECT_EQ(t->pCurrentPage, c.page);
    for (int i = 1; i <= static_cast<int>(t->pPages.size()); ++i) {
      if (i == c.page) EXPECT_TRUE(shown(*t, i)) << i;
      else EXPECT_TRUE(hidden(*t, i)) << i;
    }
    t->destroy();
  }
}

TEST_F(TextItemTest, WithoutPagesElementTurningAsksTheHostAndResetDoesNothing) {
  auto t = make(parse("<item type=\"text\"/>"));
  t->nextParagraph(nullptr, &host);
  t->previousParagraph(nullptr, nullptr);  // a host without pages: nothing
  t->reset();
  // The list holds the forward turn alone, as the backward one was given no host to call.
  EXPECT_EQ(host.calls, (std::vector<std::pair<double, bool>>{{1400, true}}));
  EXPECT_TRUE(played.empty());
}

TEST_F(TextItemTest, CrossFadeTakes300MsLinearAndHidesTheOldPage) {
  auto t = make(pagesXml({false, false}));
  auto& g1 = t->pPages[0].displayGroup;
  auto& g2 = t->pPages[1].displayGroup;
  EXPECT_TRUE(shown(*t, 1));
  EXPECT_TRUE(hidden(*t, 2));
  t->nextParagraph(nullptr, &host);
  // The new page is made visible when the fade starts, or its growing alpha would not be seen.
  EXPECT_TRUE(g2->isVisible);
  pf::engine().advance(150);
  // Halfway through a linear fade of 300 ms both pages stand near 0.5. The margin allows for time
  // moving in frames.
  EXPECT_NEAR(g1->alpha, 0.5, 0.12);
  EXPECT_NEAR(g2->alpha, 0.5, 0.12);
  EXPECT_TRUE(g1->isVisible) << "hidden only when its fade ends";
  pf::engine().advance(170);
  EXPECT_TRUE(hidden(*t, 1));
  EXPECT_TRUE(shown(*t, 2));
}

TEST_F(TextItemTest, TurningBackDuringAFadeLeavesTheNewPageShown) {
  auto t = make(pagesXml({false, false}));
  t->nextParagraph(nullptr, &host);
  pf::engine().advance(100);
  // Page 1 is still fading out, and the end of that fade would hide it. The turn back has to
  // cancel this, or page 1 would vanish while it is the current page.
  t->previousParagraph(nullptr, &host);
  // Outlasts both fades, so a late hiding would show in the checks.
  pf::engine().advance(600);
  EXPECT_EQ(t->pCurrentPage, 1);
  EXPECT_TRUE(shown(*t, 1));
  EXPECT_TRUE(hidden(*t, 2));
}

TEST_F(TextItemTest, ResetShowsTheFirstPageAtOnceWithItsNarration) {
  auto t = make(pagesXml({true, true, true}));
  t->nextParagraph(nullptr, &host);
  pf::engine().advance(400);
  t->nextParagraph(nullptr, &host);
  pf::engine().advance(100);  // mid-fade: the reset must win over the running fades
  // Drops the narrations of the two turns, so the list holds what reset() asks for.
  played.clear();
  t->reset();
  // Checked before any time passes: reset() switches the pages directly and does not fade.
  EXPECT_EQ(t->pCurrentPage, 1);
  EXPECT_TRUE(shown(*t, 1));
  EXPECT_TRUE(hidden(*t, 2));
  EXPECT_TRUE(hidden(*t, 3));
  EXPECT_EQ(played, std::vector<std::string>{"v1.mp3"});
  // Had the interrupted fade from page 2 to page 3 gone on, it would have ended by now and changed
  // the result.
  pf::engine().advance(500);
  EXPECT_TRUE(shown(*t, 1));
  EXPECT_TRUE(hidden(*t, 3));
}

TEST_F(TextItemTest, NarrationIsPreloadedFromTheScenesSoundFolderInTheLanguage) {
  auto t = make(pagesXml({false, true}));
  ASSERT_EQ(preloads.size(), 1u);
  EXPECT_EQ(preloads[0].id, "v2.mp3");
  // The path is the book folder, the scene, "sound", the language and the file name. The id is the
  // file name alone.
  EXPECT_EQ(preloads[0].file, "books/b1/scene3/sound/es/v2.mp3");
  EXPECT_EQ(preloads[0].dir, pf::BaseDir::Documents);
  EXPECT_EQ(t->pPages[1].voiceoff, std::optional<std::string>("v2.mp3"));
  EXPECT_FALSE(t->pPages[0].voiceoff);

  // Without a scene hook the scene id is the book manager's.
  BookManager bm;
  bm.pSceneId = "forest";
  gBookManager = &bm;
  // With no hook the item asks the global book manager, whose scene is "forest".
  textItemContext().sceneId = nullptr;
  preloads.clear();
  auto t2 = make(pagesXml({true}));
  // The book manager is a local, so the global is cleared as soon as the build has read it.
  gBookManager = nullptr;
  ASSERT_EQ(preloads.size(), 1u);
  EXPECT_EQ(preloads[0].file, "books/b1/forest/sound/es/v1.mp3");
}

TEST_F(TextItemTest, PageHoldsIconTitleAndParagraphInOrder) {
  // The picture is 40 by 30 while the XML asks for 80 by 60, so the width checked below shows that
  // the layout's size wins.
  testing::writePngHeader(env.dir("documents") / "books/b1/icons/owl.png", 40, 30);
  auto xml = parse(
      "<item type=\"text\" left=\"100\" top=\"200\"><pages><page>"
      "<icon width=\"80\" height=\"60\" left=\"-50\" top=\"5\">icons/owl.png</icon>"
      "<title left=\"0\" top=\"-40\" width=\"400\" height=\"50\" font=\"Serif\" fontsize=\"40\" color=\"#FF8000\">"
      "<translation lang=\"en\">The Owl</translation><translation lang=\"es\">El b\xC3\xBAho</translation></title>"
      "<paragraph left=\"0\" top=\"60\" width=\"500\" font=\"Sans\" fontsize=\"20\">"
      "<translation lang=\"en\">Once upon a time</translation></paragraph>"
      "</page></pages></item>");
  // Picks the Spanish text, else the first translation, else none. The title has both languages
  // and becomes Spanish; the paragraph has only English and keeps it.
  textItemContext().translate = [](const XmlNode& el) -> std::optional<std::string> {
    for (auto& tr : el.childList("translation"))
      if (tr->attrOr("lang") == "es") return tr->valueOr();
    return el.childList("translation").empty() ? std::nullopt
                                               : std::optional<std::string>(el.childList("translation")[0]->valueOr());
  };
  // Stands in as the parent whose pointer the item must store; its build is never called.
  struct Parent : SceneItem {
    pf::GroupPtr build(const std::string&, const XmlNodePtr&, const std::string&, pf::BaseDir, SceneItem*) override {
      return nullptr;
    }
  } parent;
  auto t = std::make_unique<TextItem>();
  auto group = t->build("story", xml, "books/b1/", pf::BaseDir::Documents, &parent);
  ASSERT_EQ(group, t->pDisplayGroup);
  EXPECT_EQ(t->pType, "textitem");
  EXPECT_EQ(t->pParentItem, &parent);
  EXPECT_EQ(t->pId, std::optional<std::string>("story"));
  EXPECT_FALSE(t->pItemXML);
  EXPECT_TRUE(group->anchorChildren);
  EXPECT_DOUBLE_EQ(group->x, 100);
  EXPECT_DOUBLE_EQ(group->y, 200);

  ASSERT_EQ(t->pPages.size(), 1u);
  const auto& p = t->pPages[0];
  EXPECT_TRUE(p.displayGroup->anchorChildren);
  ASSERT_EQ(p.displayGroup->numChildren(), 3u);
  // Children are drawn in this order, so the icon lies below the title and the paragraph.
  EXPECT_EQ(p.displayGroup->childAt(0), p.icon);
  EXPECT_EQ(p.displayGroup->childAt(1), p.title);
  EXPECT_EQ(p.displayGroup->childAt(2), p.paragraph);
  EXPECT_DOUBLE_EQ(p.icon->width(), 80);
  EXPECT_DOUBLE_EQ(p.icon->x, -50);
  EXPECT_EQ(p.title->text(), "El b\xC3\xBAho");
  EXPECT_EQ(p.title->font(), "Serif");
  EXPECT_DOUBLE_EQ(p.title->fontSize(), 40);
  EXPECT_EQ(p.title->fill, (pf::Color{1.f, 128.f / 255.f, 0.f, 1.f}));
  EXPECT_EQ(p.paragraph->text(), "Once upon a time");
  EXPECT_DOUBLE_EQ(p.paragraph->wrapWidth(), 500);
  EXPECT_EQ(p.paragraph->align(), pf::TextAlign::Left);
  EXPECT_DOUBLE_EQ(p.paragraph->y, 60);
  EXPECT_EQ(p.paragraph->fill.a, 0.f) << "no colour: transparent black";
}

// Numbers of a hostile layout come out finite and in range, or as the defaults.
TEST_F(TextItemTest, LayoutNumbersAreFiniteAndInRange) {
  auto xml = parse(
      "<item type=\"text\" left=\"1e400\" top=\"-1e300\"><pages><page>"
      "<title left=\"nan\" top=\"inf\" width=\"1e30\" fontsize=\"1e9\"><translation lang=\"en\">T</translation></title>"
      "<paragraph left=\"3px\" width=\"-5\" fontsize=\"nan\"><translation lang=\"en\">P</translation></paragraph>"
      "</page></pages></item>");
  auto t = std::make_unique<TextItem>();
  auto group = t->build("story", xml, "books/b1/", pf::BaseDir::Documents, nullptr);
  // 1e400 is too large for a double, yet it is written as a number and ends at the upper limit of
  // 1e6. The word "inf" in the title is no number and gives 0.
  EXPECT_DOUBLE_EQ(group->x, 1e6);
  EXPECT_DOUBLE_EQ(group->y, -1e6);
  ASSERT_EQ(t->pPages.size(), 1u);
  const auto& p = t->pPages[0];
  EXPECT_DOUBLE_EQ(p.title->x, 0);
  EXPECT_DOUBLE_EQ(p.title->y, 0);
  // Widths are held between 0 and 100000 and font sizes to at most 1000, so 1e30 and 1e9 end at
  // the top and a width of -5 at 0.
  EXPECT_DOUBLE_EQ(p.title->wrapWidth(), 100000);
  EXPECT_DOUBLE_EQ(p.title->fontSize(), 1000);
  // "3px" has text after its number and counts as missing, so the position is 0. In the same way a
  // font size of "nan" gives the default of 24.
  EXPECT_DOUBLE_EQ(p.paragraph->x, 0);
  EXPECT_DOUBLE_EQ(p.paragraph->wrapWidth(), 0);
  EXPECT_DOUBLE_EQ(p.paragraph->fontSize(), 24);
}

TEST_F(TextItemTest, TitleKeepsItsFontWhileParagraphsGoThroughTheSubstitution) {
  // The hook is global and is removed right after the build, before the checks, so that it does
  // not change the texts of later tests.
  pf::setTextOptionsHook([](pf::TextOptions& o) { o.font = "Substitute"; });
  auto t = make(parse(
      "<item type=\"text\"><pages><page><title font=\"Serif\"><translation>T</translation></title>"
      "<paragraph font=\"Serif\"><translation>P</translation></paragraph></page></pages></item>"));
  pf::setTextOptionsHook(nullptr);
  EXPECT_EQ(t->pPages[0].title->font(), "Serif");
  EXPECT_EQ(t->pPages[0].paragraph->font(), "Substitute");
}

TEST_F(TextItemTest, DestroyDuringAFadeReleasesEverything) {
  auto t = make(pagesXml({true, true}));
  // A pointer of its own is needed, because destroy() empties the list of pages.
  auto page = t->pPages[1].displayGroup;
  t->nextParagraph(nullptr, &host);
  t->destroy();
  EXPECT_TRUE(t->pPages.empty());
  EXPECT_FALSE(t->pDisplayGroup);
  EXPECT_TRUE(page->isDestroyed());
  // The fade was running when the item was destroyed; this is where it would touch the released
  // pages.
  pf::engine().advance(1000);
  t->nextParagraph(nullptr, &host);
  t->reset();
  t->destroy();
  // A destroyed item does not pass turns to the host, unlike an item that was built without pages.
  EXPECT_TRUE(host.calls.empty());
}

// Colours are read as every other colour text of a book is (hex2rgb): "#" optional, digits
// after the sixth ignored, only an absent colour transparent.
TEST_F(TextItemTest, ColoursReadAsBookColourTexts) {
  struct Case {
    const char* attr;
    pf::Color want;
  };
  // "#FFF" is not widened to six digits. It is read in pairs: "FF" is 255, the single "F" is 15
  // and the missing pair is 0. A pair that is not hexadecimal, such as "zz", gives 0.
  const float h80 = 128.f / 255.f, hF = 15.f / 255.f;
  for (const Case& c : {Case{"color=\"#FF8000\"", {1, h80, 0, 1}}, Case{"color=\"FF8000\"", {1, h80, 0, 1}},
                        Case{"color=\"#ff8000ff\"", {1, h80, 0, 1}}, Case{"color=\"#FFF\"", {1, hF, 0, 1}},
                        Case{"color=\"#zz8000\"", {0, h80, 0, 1}}, Case{"", {0, 0, 0, 0}}}) {
    auto t = make(parse(std::string("<item><pages><page><title ") + c.attr + "><translation>T</translation></title>" +
                        "<paragraph " + c.attr + "><translation>P</translation></paragraph></page></pages></item>"));
    ASSERT_EQ(t->pPages.size(), 1u);
    EXPECT_EQ(t->pPages[0].title->fill, c.want) << c.attr;
    EXPECT_EQ(t->pPages[0].paragraph->fill, c.want) << c.attr;
  }
}

// Without a hook the app's localiser picks the translation: its language, then its fallback.
TEST_F(TextItemTest, TranslationsComeFromTheAppsLocaliser) {
  Localize app;
  app.pDefaultLanguage = "es";
  setLocalizer(&app);
  const auto xml = parse(
      "<item><pages><page><paragraph><translation lang=\"en\">Owl</translation>"
      "<translation lang=\"es\">B\xC3\xBAho</translation><translation lang=\"fr\">Hibou</translation>"
      "</paragraph></page></pages></item>");
  app.pCurrentLanguage = "fr";
  auto fr = make(xml);
  // None of the translations is German, so the default language decides and the Spanish text is
  // taken.
  app.pCurrentLanguage = "de";
  auto fallback = make(xml);
  // The localiser is a local, so the global pointer is cleared; the texts were already chosen
  // during the two builds.
  setLocalizer(nullptr);
  EXPECT_EQ(fr->pPages[0].paragraph->text(), "Hibou");
  EXPECT_EQ(fallback->pPages[0].paragraph->text(), "B\xC3\xBAho");
}

// A title fills the box it is given, so the text page keeps its layout whatever the title's
// length: the paragraph below it stays where it is.
TEST_F(TextItemTest, TitleFillsItsBoxAndThePageDoesNotShift) {
  // The two pages differ in the title alone, so any shift of the paragraph must come from the
  // title's length.
  auto page = [&](const std::string& title) {
    return make(parse("<item><pages><page><title left=\"0\" top=\"-100\" width=\"400\" height=\"200\" "
                      "fontsize=\"24\" color=\"#000000\"><translation>" +
                      title +
                      "</translation></title><paragraph left=\"0\" top=\"150\" width=\"400\" color=\"#000000\">"
                      "<translation>Below</translation></paragraph></page></pages></item>"));
  };
  auto shortTitle = page("Owl");
  auto longTitle = page("The owl who would not sleep at night and sang to the moon");
  for (auto* t : {shortTitle.get(), longTitle.get()}) {
    EXPECT_DOUBLE_EQ(t->pPages[0].title->width(), 400);
    EXPECT_DOUBLE_EQ(t->pPages[0].title->height(), 200);
  }
  const auto a = shortTitle->pPages[0].paragraph->contentBounds();
  const auto b = longTitle->pPages[0].paragraph->contentBounds();
  EXPECT_DOUBLE_EQ(a.yMin, b.yMin);
  EXPECT_DOUBLE_EQ(a.xMin, b.xMin);
  // The page is centred on the title's box and the paragraph together.
  EXPECT_DOUBLE_EQ(shortTitle->pPages[0].displayGroup->height(), 150 + b.height() / 2 + 200);
}

// Through the real sound manager: a turn during a narration shows the page without its own.
TEST(TextItemNarration, TurnDuringANarrationShowsTheNewPageSilently) {
  testing::AudioEngine env;
  SoundManager sm;
  sm.init();
  gSoundManager = &sm;
  // The sound hooks stay unset here, so the item turns to the global sound manager for preloading
  // and playing.
  textItemContext() = {};
  textItemContext().sceneId = [] { return std::string("scene3"); };
  textItemContext().language = [] { return std::string("es"); };
  for (const char* f : {"v1.wav", "v2.wav"}) env.wav(std::string("books/b1/scene3/sound/es/") + f, 1000);
  auto xml = XmlParser().ParseXmlText(
      "<item><pages><page><voiceoff>v1.wav</voiceoff></page><page><voiceoff>v2.wav</voiceoff></page></pages>"
      "</item>");
  FakeHost host;
  TextItem t;
  // The WAV files were written under the resource folder, so the item must be built with the same
  // base folder to find them.
  t.build("story", xml->child("item"), "books/b1/", pf::BaseDir::Resource, nullptr);
  EXPECT_NE(sm.getHandlerById("v1.wav"), 0u);
  EXPECT_NE(sm.getHandlerById("v2.wav"), 0u);
  EXPECT_FALSE(env.audio().isActive(SoundManager::pVoiceOffChannel)) << "the build is silent";
  t.reset();
  EXPECT_EQ(env.audio().soundOn(SoundManager::pVoiceOffChannel), sm.getHandlerById("v1.wav"));
  pf::engine().advance(200);
  // v1 is 200 ms into its second. The page turns at once, but v2 is not forced onto the channel
  // and is dropped; it does not wait for its turn.
  t.nextParagraph(nullptr, &host);
  EXPECT_EQ(t.pCurrentPage, 2);
  EXPECT_EQ(env.audio().soundOn(SoundManager::pVoiceOffChannel), sm.getHandlerById("v1.wav"));
  // Now 1200 ms after the reset, v1 has ended and the channel is free, so the turn back can start
  // it again.
  pf::engine().advance(1000);
  t.previousParagraph(nullptr, &host);
  t.nextParagraph(nullptr, &host);  // v1 now plays again and keeps the channel
  EXPECT_EQ(env.audio().soundOn(SoundManager::pVoiceOffChannel), sm.getHandlerById("v1.wav"));
  // The item goes first, then the manager it used, and the globals are cleared last, because they
  // point at or refer to locals of this test.
  t.destroy();
  sm.destroy();
  gSoundManager = nullptr;
  textItemContext() = {};
}

}  // namespace
}  // namespace nolu
