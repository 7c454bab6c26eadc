/*
 * Builds the home screen from its layout and runs two characters through a chain. create() notes
 * where each rests and moves it aside, show() slides it back, and the end of each slide adds a
 * floater, which the frame listener sways from then on. Leaving the screen breaks the chain: the
 * scope is cleared and the floaters are dropped. The buttons go to other screens, except the
 * language button, which opens an overlay over the menu.
 */
#include "scenes/mainmenu.h"

#include <cmath>
#include <numbers>

#include "core/ads/adsmanager.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "platform/random.h"
#include "platform/text.h"
#include "scenes/lib/moreappsbutton.h"
#include "scenes/screenkit.h"
#include "scenes/shellrules.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {

namespace {

// A button the menu sends somewhere: its spoken prompt (none for an empty name) and its screen.
struct MenuButton {
  const char* id;
  const char* prompt;
  const char* screen;
};
// A button without a prompt has an empty string here, not null, because wireButtons() reads the
// prompt's first character.
constexpr MenuButton kButtons[] = {
    {"bookbutton", "titlebook1.mp3", "scenes.bookcover"},
    {"paintbutton", "pintacreacolorea.mp3", "scenes.paintgame.paint"},
    {"puzzlesbutton", "puzzles.mp3", "scenes.puzzlegame.choosepuzzle"},
    {"memorybutton", "memory.mp3", "scenes.memorygame.memory"},
    {"boardgamesbutton", "", "scenes.boardgamesmenu"},
};

// Each call makes a new mask object, so no two buttons share one.
std::shared_ptr<pf::Mask> menuMask() {
  auto m = std::make_shared<pf::Mask>();
  m->file = MainMenuScene::kMask;
  return m;
}

}  // namespace

MainMenuScene::MainMenuScene() = default;
MainMenuScene::~MainMenuScene() = default;

pf::Value MainMenuScene::bookIdFor(int number) {
  // The id is text for book 1 and a number otherwise: 1 gives "1b", 2 gives 2.0. Whoever reads
  // "bookId" has to accept both kinds.
  if (number == 1) return pf::Value(std::string("1b"));
  return pf::Value(static_cast<double>(number));
}

void MainMenuScene::startReadingBook(int number) {
  screens::goTo("scenes.bookactivities", 300, pf::Record{{"bookId", bookIdFor(number)}});
}

void MainMenuScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  if (!loadLayout({"resource/mainmenu/mainmenusinglebook.xml", "resource/mainmenu/", "mainmenu",
                   "Error: Login XML file doesn't exist"}))
    return;
  addTitle();
  wireButtons();
  addMasksAndRibbon();
  if (gAnalytics) gAnalytics->logEvent("enter_main_menu");
  if (auto* nolu = item("nolu")) {
    // The resting place is read before the shift, as slideIn() later returns to it: a layout x of
    // 700 is kept as 700 while the character waits at 1040.
    noluFinalX_ = nolu->pDisplayGroup->x;
    nolu->pDisplayGroup->x += kNoluShift;
  }
  if (auto* tovik = item("tovik")) {
    tovikFinalX_ = tovik->pDisplayGroup->x;
    tovik->pDisplayGroup->x += kTovikShift;
  }
  // None on "OEM" or with ads off.
  pMoreAppsButton = MoreAppsButton::create(*layers().front()->pDisplayGroup);
}

void MainMenuScene::addTitle() {
  auto* layer = layers().front()->pDisplayGroup.get();
  auto title = pf::newImage(layer, "resource/mainmenu/title_" + screens::interfaceLanguage() + ".png",
                            pf::BaseDir::Resource, 516, 235);
  // Without a picture for this language the menu goes on with no title.
  if (!title) return;
  title->x = 666;
  title->y = 220;
  title->name = "title";
}

void MainMenuScene::wireButtons() {
  wireButton("budgebook1", [] { startReadingBook(1); });
  wireButton("budgebook2", [] { startReadingBook(2); });
  for (const auto& b : kButtons) {
    // The entry is captured by value, because the loop's reference must not be relied on when the
    // tap comes. Its pointers are to string literals, so the copy stays valid.
    wireButton(b.id, [b] {
      // The prompt goes on over the fade.
      if (*b.prompt) screens::playPrompt(b.prompt);
      screens::goTo(b.screen, 300);
    });
  }
  wireButton("languagebutton", [] {
    pf::SceneOptions opts;
    opts.effect = "fade";
    opts.time = 300;
    opts.isModal = true;
    pf::engine().scenes().showOverlay("scenes.lib.chooselanguage", opts);
  });
}

void MainMenuScene::addMasksAndRibbon() {
  for (const char* id : {"paintbutton", "puzzlesbutton", "memorybutton"})
    if (auto* b = item<ElasticButton>(id)) b->pDisplayGroup->mask = menuMask();
  auto* board = item<ElasticButton>("boardgamesbutton");
  if (!board || !board->pMainImage) return;
  // Only the picture is masked, so the ribbon over the button's corner shows whole.
  board->pMainImage->mask = menuMask();
  pf::Group& button = *board->pDisplayGroup;
  // Done before the ribbon joins the group and changes its bounds.
  freezeAnchor(button);
  ribbon_ = pf::newGroup(&button);
  ribbon_->name = "ribbon";
  // Placed relative to the picture, so the ribbon follows it when the layout moves the button.
  ribbon_->x = board->pMainImage->x - 50;
  ribbon_->y = board->pMainImage->y - 70;
  pf::newImage(ribbon_.get(), "resource/mainmenu/ribbon.png", pf::BaseDir::Resource, 157, 105);
  pf::TextOptions t;
  t.text = _().t("NEW");
  t.font = "CoopBlack";
  t.fontSize = 24;
  t.align = pf::TextAlign::Center;
  t.x = -11;
  t.y = -15;
  t.parent = ribbon_.get();
  pf::newText(t)->rotation = -30;  // anticlockwise
  // Decided once from the clock as the menu is built; it does not change while the menu stays
  // open.
  ribbon_->isVisible = shell::showNewRibbon(pf::engine().wallClock());
}

void MainMenuScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  if (gAdsManager) gAdsManager->show("interstitial", "mainmenu", nullptr);
  slideIn("nolu", kNoluDelayMs);
  slideIn("tovik", kTovikDelayMs);
  // Runs from the first frame, before any character floats; until a slide ends the list is simply
  // empty.
  scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onEnterFrame();
    return false;
  });
  playMainMusic();
}

void MainMenuScene::slideIn(const char* id, double delayMs) {
  if (layoutMissing()) return;
  auto* character = item(id);
  if (!character) return;
  pf::GroupPtr g = character->pDisplayGroup;
  pf::TweenSpec slide;
  // Any id other than "nolu" gets tovik's resting place, so a third character would need its own
  // field and case here.
  slide.set(pf::prop::x, std::string(id) == "nolu" ? noluFinalX_ : tovikFinalX_);
  slide.time = kSlideMs;
  slide.delay = delayMs;
  slide.easing = "easeOut";
  // The lambda holds its own reference to the group, which keeps it alive for the length of the
  // slide.
  slide.onComplete = [this, g] { startFloating(g); };
  scope.transitionTo(g, std::move(slide));
}

void MainMenuScene::startFloating(const pf::GroupPtr& group) {
  Floater f;
  f.group = group;
  f.xOriginal = group->x;
  f.yOriginal = group->y;
  auto& rnd = pf::random();
  // Each axis draws its own amplitude and speed, so the two axes drift out of step and the two
  // characters rarely move alike.
  f.xAmplitude = rnd.integer(4, 6);
  f.yAmplitude = rnd.integer(4, 6);
  f.xSpeed = rnd.integer(3, 5);
  f.ySpeed = rnd.integer(3, 5);
  floaters_.push_back(std::move(f));
}

void MainMenuScene::onEnterFrame() {
  constexpr double kRad = std::numbers::pi / 180;
  for (auto& f : floaters_) {
    // On the first frame with speeds of 4 and amplitudes of 5, the angles become 94 and 4 degrees,
    // which puts the character about 0.35 left of and 0.35 below its resting point.
    f.xAngle += f.xSpeed;
    f.yAngle += f.ySpeed;
    f.group->x = f.xOriginal + f.xAmplitude * std::cos(f.xAngle * kRad);
    f.group->y = f.yOriginal + f.yAmplitude * std::sin(f.yAngle * kRad);
  }
}

void MainMenuScene::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) leave();
}

// A menu removed without being left (the app stops) still takes its button with it.
void MainMenuScene::destroy(pf::SceneEvent& e) {
  // Already null when hide() has run leave(), so the button is destroyed just once.
  if (pMoreAppsButton) pMoreAppsButton->destroy();
  pMoreAppsButton.reset();
  LayoutScreen::destroy(e);
}

// The slides, the floating and the buttons' spring-back stop as the menu is left.
void MainMenuScene::leave() {
  if (pMoreAppsButton) pMoreAppsButton->destroy();
  pMoreAppsButton.reset();
  // Drops the slides as well, whose completion would otherwise add floaters to the list emptied
  // next.
  scope.clear();
  floaters_.clear();
  // Cancels by group, whoever started the tween, so tweens begun outside this scope stop too.
  for (auto& layer : layers())
    for (auto& it : layer->pItems)
      if (it->pDisplayGroup) pf::engine().cancelTweens(it->pDisplayGroup.get());
}

}  // namespace nolu
