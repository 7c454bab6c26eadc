/*
 * Builds two button menus from layout files and turns a tap into a jump to a game scene. Each
 * derived create() tags its button groups with a book id and a game id and leaves them shrunk; the
 * shared show() then loads the book and grows them. A tap reaches playGame(), which reads the tags
 * back through the virtual setReturnTarget() and sceneOf(). create() has to run first, because the
 * activity menu's loadBook() depends on the id text stored there. The target left in gBackTo is
 * what the game popup later uses for its way back.
 */
#include "scenes/gamemenus.h"

#include <cmath>

#include "core/ads/adsmanager.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "core/purchases/library.h"
#include "platform/displayobject.h"
#include "platform/names.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

constexpr const char* kMedalName = "medal";

// The two menus differ just in the file name; folder, third string and error text are shared.
LayoutFile menuLayout(const std::string& file) {
  return {"resource/bookactivities/" + file, "resource/bookactivities/", "mainmenu",
          "Error: Login XML file doesn't exist"};
}

}  // namespace

// ---- both menus ---------------------------------------------------------------------------

SceneItem* GameMenuScreen::probe(const std::string& id) const {
  // Layers are searched in their own order and the first hit wins, so an id present in two layers
  // gives the item of the earlier one.
  for (auto& layer : layers())
    if (auto* found = layer->getItemById(id)) return found;
  return nullptr;
}

// The ids are stored on the group itself, so playGame() needs nothing but the group to know what
// to start. The tap listener holds the group by reference; the shared pointer added to pButtons
// keeps that group alive for as long as the list does.
pf::Group* GameMenuScreen::setUpButton(const std::string& itemId, const pf::Value& bookId, const pf::Value& gameId) {
  auto* it = item(itemId);
  if (!it || !it->pDisplayGroup) return nullptr;
  pf::Group& g = *it->pDisplayGroup;
  auto mask = std::make_shared<pf::Mask>();
  mask->file = kMask;
  g.mask = mask;
  g.data["pBookId"] = bookId;
  g.data["pGameId"] = gameId;
  pButtons.push_back(it->pDisplayGroup);
  scope.addEventListener(it->pDisplayGroup, "tap", [this, &g](pf::Event&) { return playGame(g); });
  return &g;
}

void GameMenuScreen::addMedal(pf::Group& button) {
  // The order matters: the anchor is fixed while the group still holds just its own children,
  // before the medal joins them.
  freezeAnchor(button);
  auto medal = pf::newImage(&button, kMedal, pf::BaseDir::Resource, kMedalW, kMedalH);
  // Without the picture the button stays as it is, and medalOf() then gives null for it.
  if (!medal) return;
  medal->name = kMedalName;
  medal->x = kMedalDx;
  medal->y = kMedalDy;
}

// The medal is recognised by its name alone, so no other child of a game button may be called
// "medal".
pf::ObjectPtr GameMenuScreen::medalOf(const pf::Group& button) {
  for (auto& child : button.children())
    if (child->name == kMedalName) return child;
  return nullptr;
}

// `last` is included: 12 probes the thirteen ids buttongame0 to buttongame12, and ids the layout
// lacks are skipped. The scale is 0.0001 instead of 0 because a scale of 0 has no inverse, which
// conversions from screen to group coordinates need.
void GameMenuScreen::hideButtons(int last) {
  for (int i = 0; i <= last; ++i) {
    if (auto* it = probe("buttongame" + std::to_string(i)); it && it->pDisplayGroup) {
      it->pDisplayGroup->xScale = kHiddenScale;
      it->pDisplayGroup->yScale = kHiddenScale;
    }
  }
}

// Acts in the "did" phase alone, so the buttons stay shrunk while the menu is still coming in. The
// book is loaded here and not in create(), ahead of the first tap that looks up a scene in it.
void GameMenuScreen::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  playMainMusic();
  loadBook();
  // All buttons grow together, also ones the menu does not use.
  for (int i = 0; i <= lastButtonNumber(); ++i) {
    auto* it = probe("buttongame" + std::to_string(i));
    if (!it || !it->pDisplayGroup) continue;
    // Set again although create() has already shrunk the buttons: a menu shown a second time would
    // otherwise start the tween at full size and show no growth.
    it->pDisplayGroup->xScale = kHiddenScale;
    it->pDisplayGroup->yScale = kHiddenScale;
    pf::TweenSpec grow;
    grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    grow.time = kGrowMs;
    grow.easing = "easeOutCubic";
    scope.transitionTo(it->pDisplayGroup, std::move(grow));
  }
}

// The return target is set before the jump, so it is already in place when the game scene opens.
// Without a book manager the music still stops and the tap is still consumed, but no scene change
// follows.
bool GameMenuScreen::playGame(pf::Group& button) {
  stopMainMusic();
  playSoundHandler("tap");
  setReturnTarget(button);
  // The book manager reports a scene the book does not hold.
  if (gBookManager) gBookManager->gotoScene(sceneOf(button));
  return true;
}

// ---- the activity menus ----------------------------------------------------------------------

std::string BookActivitiesScene::bookIdText(const pf::Value& bookId) {
  // Strings pass unchanged ("1b"). A whole number loses its decimals: 2.0 passes the floor test
  // and becomes "2", where std::to_string on the double would give "2.000000" and break the file
  // and scene names. The 1e15 bound keeps the cast within long long. Values of other types fall
  // back to "1".
  if (bookId.isString()) return bookId.asString();
  if (bookId.isNumber()) {
    const double n = bookId.asNumber();
    if (std::floor(n) == n && std::fabs(n) < 1e15) return std::to_string(static_cast<long long>(n));
    return std::to_string(n);
  }
  return "1";
}

void BookActivitiesScene::create(pf::SceneEvent& e) {
  // A missing bookId opens book 1. The text form then drives the names: "1b" gives
  // activitiesbook1b.xml and the pack nolu001b.
  pBookId = e.params.has("bookId") ? e.params["bookId"] : pf::Value(1);
  bookIdText_ = bookIdText(pBookId);
  screens::useInterfaceLanguage();
  setBackScene("scenes.mainmenu", 300);
  // When the layout fails, no button is set up and no analytics event is logged.
  if (!loadLayout(menuLayout("activitiesbook" + bookIdText_ + ".xml"))) return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  const std::string pack = packOf(bookIdText_);
  const int n = gameCount(bookIdText_);
  // Book "1b" uses buttongame0 to buttongame9, other books go up to buttongame11. The index is
  // stored as a number and turned back into text by sceneOf().
  for (int i = 0; i < n; ++i) {
    auto* g = setUpButton("buttongame" + std::to_string(i), pBookId, pf::Value(i));
    if (!g || !gProgressManager) continue;
    // The scene id must be spelled as sceneOf() spells it, since completions are recorded under
    // that name. Medals are added just here, so a game completed later gets its medal when the
    // menu is created anew.
    if (gProgressManager->isGameCompleted(gProgressManager->user, pack, "gamescene" + std::to_string(i))) addMedal(*g);
  }
  // Runs to 12 whatever the game count, which also shrinks buttons of the layout that were given
  // no game.
  hideButtons(lastButtonNumber());
  if (gAnalytics) gAnalytics->logEvent("enter_book_menu", {{"bookId", pBookId}});
}

// The library decides which storage the pack is read from; without a library the app's own
// resources are used.
void BookActivitiesScene::loadBook() {
  if (!gBookManager) return;
  const std::string pack = packOf(bookIdText_);
  const pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(pack) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", pack + "/", dir);
}

// Stores the menu's name together with the book id, so that coming back opens the same book. A
// group without the field falls back to the menu's own id.
void BookActivitiesScene::setReturnTarget(const pf::Group& button) {
  auto it = button.data.find("pBookId");
  gBackTo = BackTo{"bookactivities", it != button.data.end() ? it->second : pBookId};
}

// A stored 3 gives "gamescene3"; a group without the field gives "gamescene0".
std::string BookActivitiesScene::sceneOf(const pf::Group& button) const {
  auto it = button.data.find("pGameId");
  return "gamescene" + (it != button.data.end() ? bookIdText(it->second) : std::string("0"));
}

// ---- the board-games menu ----------------------------------------------------------------------

const std::vector<std::string>& BoardGamesMenuScene::games() {
  // The position decides the button: "checkers" at index 2 belongs to buttongame3. A seventh entry
  // also needs lastButtonNumber() raised from 6, or its button is neither shrunk nor grown with
  // the others.
  static const std::vector<std::string> ids = {"mahjong", "tangramtetris", "checkers", "tictactoe", "bejeweled",
                                               "crossimages"};
  return ids;
}

// Sets its buttons up by hand instead of through setUpButton(), whose tap would start the game
// directly; here the ads manager comes in between.
void BoardGamesMenuScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  setBackScene("scenes.mainmenu", 300);
  if (!loadLayout(menuLayout("boardgamesmenu.xml"))) return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  for (std::size_t i = 0; i < games().size(); ++i) {
    const std::string id = "buttongame" + std::to_string(i + 1);
    auto* it = item(id);
    if (!it || !it->pDisplayGroup) continue;
    auto mask = std::make_shared<pf::Mask>();
    mask->file = kMask;
    it->pDisplayGroup->mask = mask;
    it->pDisplayGroup->data["pBookId"] = std::string(kBook);
    it->pDisplayGroup->data["pGameId"] = games()[i];
    pButtons.push_back(it->pDisplayGroup);
    std::weak_ptr<pf::Group> weak = it->pDisplayGroup;
    // The ads manager runs the callback whether or not it shows an ad; the menu may be gone
    // by then.
    scope.addEventListener(it->pDisplayGroup, "tap", [this, weak](pf::Event&) {
      auto next = [this, weak] {
        // `this` cannot be tested by itself, so the group is checked before playGame() is called
        // on the menu.
        if (auto g = weak.lock(); g && !g->isDestroyed()) playGame(*g);
      };
      if (gAdsManager) gAdsManager->show("interstitial", "startgame", next);
      else next();
      // The tap is consumed at once, even if the game starts later from the callback.
      return true;
    });
  }
  hideButtons(lastButtonNumber());
  if (gAnalytics) gAnalytics->logEvent("enter_book_menu", {{"bookId", std::string(kBook)}});
}

// This book is read straight from the app's resources, without asking the library as the activity
// menu does.
void BoardGamesMenuScene::loadBook() {
  if (gBookManager) gBookManager->loadFromFile("scenes.xml", std::string(kBook) + "/", pf::BaseDir::Resource);
}

void BoardGamesMenuScene::setReturnTarget(const pf::Group&) { gBackTo = BackTo{"bookactivities", std::string(kBook)}; }

// The stored id is already the scene's full name, so it gets no "gamescene" prefix.
std::string BoardGamesMenuScene::sceneOf(const pf::Group& button) const {
  auto it = button.data.find("pGameId");
  return it != button.data.end() ? it->second.asString() : std::string();
}

}  // namespace nolu
