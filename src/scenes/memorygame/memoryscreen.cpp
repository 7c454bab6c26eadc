/*
 * Deals, draws and animates the memory card game, while turns_ keeps the state of play and is told
 * of taps and of cards turned back down. A new deal has two stages: startGame() shrinks the old
 * cards, then startGame2() replaces them and grows the new ones, with turns_ marked busy until the
 * growth ends. deal_ numbers the deals; tap handlers and card turns remember the number they began
 * with and do nothing once it has changed. Both popups receive a callback that leads back into
 * startGame().
 */
#include "scenes/memorygame/memoryscreen.h"

#include <algorithm>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "platform/easing.h"
#include "platform/particleloader.h"
#include "scenes/memorygame/memoryfinishedpopup.h"
#include "scenes/memorygame/memorylevelpopup.h"
#include "scenes/memorygame/memorylevels.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/booknumber.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {
constexpr const char* kStars = "resource/memorygame/stars.json";

// Both popups read their callback from the "callback" entry of these parameters, so the key has to
// stay the same on each side.
void showOverlay(const char* name, pf::Value callback) {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{{"callback", std::move(callback)}};
  pf::engine().scenes().showOverlay(name, o);
}
}  // namespace

MemoryScreen::MemoryScreen() : turns_(*this) {}
MemoryScreen::~MemoryScreen() = default;

double MemoryScreen::pictureScale(double width, double height) {
  // Only shrinks, and keeps the proportions: a picture twice kPictureMax on its longer side gets
  // 0.5, while a smaller one keeps its own size.
  const double longer = std::max(width, height);
  return longer > kPictureMax ? kPictureMax / longer : 1;
}

// Entries without a file name are skipped, and a layer without "memoryitems" gives an empty list.
std::vector<MemoryScreen::Picture> MemoryScreen::readPictures(const XmlNode& layer) {
  std::vector<Picture> out;
  if (auto items = layer.child("memoryitems")) {
    for (const auto& item : items->childList("item")) {
      const std::string file = item->valueOr();
      if (file.empty()) continue;
      // A picture of any size is fitted onto its card; sizes are bounded so one cannot blow up.
      out.push_back({file, numberAttrIn(*item, "width", kPictureMax, 1, 4096),
                     numberAttrIn(*item, "height", kPictureMax, 1, 4096)});
    }
  }
  // Only a diagnostic: the short list is still returned, and buildCards() deals as many pairs as
  // it can fill.
  if (static_cast<int>(out.size()) < kWantedPictures)
    pf::print("[Memory] - memoryitems holds " + std::to_string(out.size()) + " pictures, fewer than " +
              std::to_string(kWantedPictures) + ": the large levels deal fewer cards");
  return out;
}

void MemoryScreen::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  auto* layer = loadLayout({kLayout, kFolder, "mainmenu", "Error: Login XML file doesn't exist"});
  if (!layer) return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  wireButton("restartbutton", [this] { openLevelPopup(); });
  // The layout file is parsed a second time here, as plain XML, to get at its list of pictures.
  if (auto doc = XmlParser().loadFile(kLayout, pf::BaseDir::Resource); doc && doc->numChildren() > 0) {
    XmlNodePtr root = doc->children()[0];
    // The list may stand directly under the root or inside a scene's layer.
    if (root->name() == "scene" && root->child("layer")) root = root->child("layer");
    pictures_ = readPictures(*root);
  }
  if (auto* audio = pf::engine().audio()) {
    sparkle_ = audio->load("resource/memorygame/sparkle.mp3", pf::BaseDir::Resource);
    flip_ = audio->load("resource/memorygame/flipcard.mp3", pf::BaseDir::Resource);
  }
  stopMainMusic();
  // This deal lies under the level popup and is not logged, as the player has not chosen a level
  // yet.
  startGame(1, true);
}

void MemoryScreen::show(pf::SceneEvent& e) {
  if (layoutMissing()) return;
  // Opened as the screen comes in, over the first deal; not again on a later showing.
  if (e.phase == pf::phase::will && !popupOpened_) {
    popupOpened_ = true;
    openLevelPopup();
  }
  if (e.phase == pf::phase::did) screens::removePreviousScreen(*this);
}

void MemoryScreen::hide(pf::SceneEvent& e) {
  // Left: no pair turns back and no finished popup opens over the next screen.
  if (e.phase == pf::phase::will) stopAll();
}

// Stops whatever is under way and leaves turns_ busy. During a new deal, startGame2() is what
// frees it again, once the cards have grown.
void MemoryScreen::stopAll() {
  turns_.cancel();
  turns_.setBusy(true);
  for (auto id : dealTweens_) scope.cancelTween(id);
  dealTweens_.clear();
  for (auto& c : cards_) scope.cancelTween(c.turn);
}

void MemoryScreen::destroy(pf::SceneEvent& e) {
  // Tweens and listeners are dropped before the cards they act on are removed.
  stopAll();
  scope.clear();
  removeCards();
  if (auto* audio = pf::engine().audio()) {
    audio->release(sparkle_);
    audio->release(flip_);
  }
  sparkle_ = flip_ = 0;
  LayoutScreen::destroy(e);
}

pf::Value MemoryScreen::dealCallback() {
  // A popup keeps this callback, and the finished popup even hands it on to the level popup, so it
  // is wrapped by the scope's guard. Deals begun through it are logged.
  return pf::Callback(scope.guard([this](const pf::Value& level) { startGame(level.asInt(1), false); }));
}

void MemoryScreen::openLevelPopup() { showOverlay(MemoryLevelPopup::kName, dealCallback()); }

void MemoryScreen::playSound(pf::SoundId id) {
  // A zero id, which destroy() leaves behind, plays nothing.
  if (auto* audio = pf::engine().audio(); audio && id) audio->play(id);
}

void MemoryScreen::startGame(int level, bool noAnalytics) {
  // Levels out of range count as the nearest: 0 becomes 1 and 9 becomes 4.
  level_ = std::clamp(level, memory::kMinLevel, memory::kMaxLevel);
  turns_.setBusy(true);
  if (!noAnalytics && gAnalytics)
    gAnalytics->logEvent("start_memory", {{"number_of_cards", static_cast<double>(memory::cardCount(level_))}});
  // Empties the list in turns_ before the old cards shrink, so it no longer refers to cards about
  // to go.
  turns_.deal({});
  stopAll();
  // From here on, taps and turns begun under the earlier number are ignored.
  ++deal_;
  // The first deal has nothing to shrink and goes straight to the second stage.
  if (cards_.empty()) {
    startGame2(level_);
    return;
  }
  const int target = level_;
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    pf::TweenSpec shrink;
    shrink.set(pf::prop::xScale, kFlat).set(pf::prop::yScale, kFlat);
    shrink.time = kDealMs;
    shrink.easing = "inCubic";
    // All the shrinks last equally long, so the first card speaks for the rest. If every card
    // called on, a deal of 20 would be rebuilt 20 times.
    if (i == 0) shrink.onComplete = [this, target] { startGame2(target); };
    dealTweens_.push_back(scope.transitionTo(cards_[i].group, std::move(shrink)));
  }
}

void MemoryScreen::startGame2(int level) {
  dealTweens_.clear();
  removeCards();
  buildCards(level);
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    auto& g = cards_[i].group;
    g->xScale = g->yScale = kFlat;
    pf::TweenSpec grow;
    grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    grow.time = kDealMs;
    grow.easing = "outCubic";
    if (i == 0) grow.onComplete = [this] { turns_.setBusy(false); };
    dealTweens_.push_back(scope.transitionTo(g, std::move(grow)));
  }
  // Without cards there is no tween to end the busy state, so it ends here.
  if (cards_.empty()) turns_.setBusy(false);
}

void MemoryScreen::removeCards() {
  cards_.clear();
  // The star emitters are children of the cards group, so these pointers are dropped along with
  // it.
  stars_[0] = stars_[1] = nullptr;
  if (cardsGroup_) cardsGroup_->removeSelf();
  cardsGroup_ = nullptr;
}

MemoryScreen::Card MemoryScreen::makeCard(int pair, char side, const Picture& picture) {
  Card c;
  c.pId = pair;
  c.picture = picture.file;
  c.group = pf::newGroup(cardsGroup_.get());
  // The name, such as "card3a", is how the memory-pairs command finds the card.
  c.group->name = "card" + std::to_string(pair) + side;
  c.pBack = pf::newImage(c.group.get(), std::string(kFolder) + "cardback.png", pf::BaseDir::Resource, kCardSize, kCardSize);
  c.pFront = pf::newGroup(c.group.get());
  pf::newImage(c.pFront.get(), std::string(kFolder) + "cardfront.png", pf::BaseDir::Resource, kCardSize, kCardSize);
  const double k = pictureScale(picture.width, picture.height);
  pf::newImage(c.pFront.get(), std::string(kFolder) + picture.file, pf::BaseDir::Resource, picture.width * k,
               picture.height * k);
  // Cards start face down; the front lies over the back and halfTurns() shows one or the other.
  c.pFront->isVisible = false;
  return c;
}

void MemoryScreen::buildCards(int level) {
  // In the layout's frame, over its pictures: the stage point (666, 480) is the layout's.
  cardsGroup_ = pf::newGroup(layers().empty() ? view.get() : layers().front()->pDisplayGroup.get());
  cardsGroup_->name = "cards";
  // Loaded anew for each deal and kept stopped until a pair is found. One that fails to load stays
  // null, which stars() allows for.
  for (auto& s : stars_) {
    s = pf::loadEmitter(cardsGroup_.get(), kStars);
    if (s) s->stop();
  }
  // Never the file's order of pictures, nor the order the cards are made in.
  const std::vector<Picture> order = TableHelper::unsortTable(pictures_);
  // Too few pictures mean fewer pairs: level 4 asks for 20 / 2 = 10, but with 7 pictures it deals
  // 7 pairs.
  const int pairs = std::min(memory::cardCount(level) / 2, static_cast<int>(order.size()));
  std::vector<Card> made;
  made.reserve(static_cast<std::size_t>(pairs) * 2);
  std::vector<Card> placed;
  for (int i = 1; i <= pairs; ++i)
    for (char side : {'a', 'b'}) made.push_back(makeCard(i, side, order[static_cast<std::size_t>(i - 1)]));
  // Rows follow from the cards really made: 14 cards at level 4 fill 3 rows of 5 columns, 648 high
  // at full scale, while 20 cards take 4 rows, 864 high, scaled to about 0.81.
  const memory::Grid grid = memory::gridFor(level, static_cast<int>(made.size()));
  std::vector<int> pairIds;
  // The shuffled numbers run from 1, hence the n - 1. Each may come only once, since its card is
  // moved out of the list.
  for (int n : TableHelper::unsortedTable(static_cast<int>(made.size()))) {
    Card& c = made[static_cast<std::size_t>(n - 1)];
    const pf::Point at = grid.cardCentre(static_cast<int>(placed.size()));
    c.group->x = at.x;
    c.group->y = at.y;
    // Kept in step with placed, so that an index in turns_ means the same card in cards_.
    pairIds.push_back(c.pId);
    placed.push_back(std::move(c));
  }
  cards_ = std::move(placed);
  const unsigned deal = deal_;
  for (std::size_t i = 0; i < cards_.size(); ++i)
    scope.addEventListener(cards_[i].group, "tap", [this, i, deal](pf::Event&) {
      if (deal == deal_) turns_.tap(static_cast<int>(i));
      return true;
    });
  const pf::Point origin = grid.groupPosition();
  cardsGroup_->x = origin.x;
  cardsGroup_->y = origin.y;
  cardsGroup_->xScale = cardsGroup_->yScale = grid.scale;
  turns_.deal(std::move(pairIds));
}

// Turns a card by narrowing it to kFlat, swapping its faces there and widening it again. done may
// be null; otherwise it runs after the second half, provided the deal is still the same.
void MemoryScreen::halfTurns(int card, bool faceUp, std::function<void()> done) {
  Card& c = cards_[static_cast<std::size_t>(card)];
  const unsigned deal = deal_;
  pf::TweenSpec flatten;
  flatten.set(pf::prop::xScale, kFlat);
  flatten.time = kHalfTurnMs;
  flatten.onComplete = [this, card, faceUp, deal, done = std::move(done)] {
    // Checked before indexing, because a newer deal may be smaller: card 19 of a deal of 20 does
    // not exist in a deal of 8.
    if (deal != deal_) return;
    Card& c = cards_[static_cast<std::size_t>(card)];
    c.pFront->isVisible = faceUp;
    c.pBack->isVisible = !faceUp;
    pf::TweenSpec widen;
    widen.set(pf::prop::xScale, 1);
    widen.time = kHalfTurnMs;
    widen.onComplete = [this, deal, done] {
      if (deal == deal_ && done) done();
    };
    // Replaces the first half's id, so stopAll() cancels whichever half is running.
    c.turn = scope.transitionTo(c.group, std::move(widen));
  };
  c.turn = scope.transitionTo(c.group, std::move(flatten));
}

void MemoryScreen::turnUp(int card) {
  playSound(flip_);
  halfTurns(card, true, nullptr);
}

void MemoryScreen::turnBack(int first, int second) {
  playSound(flip_);
  for (int card : {first, second}) {
    // A card whose pair has been found stays face up.
    if (turns_.cards()[static_cast<std::size_t>(card)].pIsOK) continue;
    // Each card reports for itself, when its own turn has ended.
    halfTurns(card, false, [this, card] { turns_.cardDown(card); });
  }
}

void MemoryScreen::stars(int first, int second) {
  playSound(sparkle_);
  const int cards[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    auto& s = stars_[i];
    // A missing emitter costs only the stars on that card; the sound has already been started.
    if (!s || s->isDestroyed()) continue;
    const auto& g = cards_[static_cast<std::size_t>(cards[i])].group;
    // Cards and emitters share the cards group, so the position is copied without conversion.
    s->x = g->x;
    s->y = g->y;
    // Raised above the cards, which were added to the group after the emitters.
    cardsGroup_->toFront(s.get());
    s->start();
  }
}

// The finished popup's restart passes this callback to the level popup, whose play button then
// starts the new deal here.
void MemoryScreen::finished() { showOverlay(MemoryFinishedPopup::kName, dealCallback()); }

}  // namespace nolu
