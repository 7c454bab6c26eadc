/*
 * Deals pairs of picture cards onto a grid and runs the turning of them as a small state machine.
 * newGame fades out the last cards and deals; a tap then goes through tapCard and faceTurned, and
 * through turnBack when the two pictures differ. Tweens, timers and tap listeners hold raw Card
 * pointers into cards_, so they all belong to scope, which must be cleared before the cards are
 * replaced or destroyed.
 */
#include "core/booksystem/scenes/memoryscene.h"

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/log.h"
#include "platform/names.h"
#include "util/tablehelper.h"

namespace nolu {

void MemoryScene::readGame(const XmlNodePtr& sceneXML) {
  auto memory = sceneXML->child("memory");
  // Without this element the grid keeps its size of 0 x 0, so deal finds no pair to make and
  // leaves the scene empty.
  if (!memory) {
    pf::print("[Memory] - Error: the scene has no memory element");
    return;
  }
  const SayLine say = [](const std::string& line) { pf::print("[Memory] - Error: " + line); };
  rows_ = countAttr(*memory, "rows", 0, 1, kMaxSide, say);
  columns_ = countAttr(*memory, "columns", 0, 1, kMaxSide, say);
  cardWidth_ = numberAttr(*memory, "cardwidth", 0);
  cardHeight_ = numberAttr(*memory, "cardheight", 0);
  left_ = numberAttr(*memory, "left", 0);
  top_ = numberAttr(*memory, "top", 0);
  pictures_ = itemsOf(memory->child("carditems"));
  frontXML_ = memory->child("cardfront");
  backXML_ = memory->child("cardback");
}

void MemoryScene::newGame() {
  state_ = State::AllDown;
  found_ = 0;
  first_ = second_ = nullptr;
  // Turns and timers of the last deal end here: none of them acts on the cards that follow.
  scope.clear();
  timer_ = 0;
  tapListeners_.clear();
  if (cards_.empty()) {
    deal();
    return;
  }
  for (auto& card : cards_) {
    // Cards on their way out ignore taps.
    card->listening = false;
    pf::TweenSpec out;
    out.set(pf::prop::alpha, 0);
    out.time = kFadeMs;
    if (card->face) scope.transitionTo(card->face, out);
    if (card->back && card->back->pDisplayGroup) scope.transitionTo(card->back->pDisplayGroup, out);
  }
  // The wait (500 ms) outlasts the fade (300 ms), so deal removes cards that can no longer be
  // seen.
  timer_ = scope.performWithDelay(kRedealMs, [this] {
    timer_ = 0;
    deal();
  });
}

void MemoryScene::removeCards() {
  for (auto& card : cards_) {
    for (auto* item : {&card->image, &card->front, &card->back})
      if (*item) (*item)->destroy();
    removeDisplayObject(card->face);
  }
  cards_.clear();
}

void MemoryScene::deal() {
  removeCards();
  const int cells = rows_ * columns_;
  // An odd grid leaves its last cell empty: 3 x 3 is 9 cells, so 4 pairs and 8 cards. Too few
  // pictures lower the count further below.
  pairs_ = cells / 2;
  if (cells % 2 != 0 || pairs_ < 1)
    pf::print("[Memory] - Error: a grid of " + std::to_string(rows_) + " x " + std::to_string(columns_) +
              " cannot hold pairs; dealing " + std::to_string(pairs_));
  if (static_cast<int>(pictures_.size()) < pairs_) {
    pf::print("[Memory] - Error: " + std::to_string(pairs_) + " pairs need as many pictures, the scene has " +
              std::to_string(pictures_.size()));
    pairs_ = static_cast<int>(pictures_.size());
  }
  if (pairs_ < 1) return;

  // Positions from 1, hence the - 1 at each use. When there are more pictures than pairs, the
  // order also decides which ones are in this deal.
  const std::vector<int> pictures = TableHelper::unsortedTable(static_cast<int>(pictures_.size()));
  dealt_.clear();
  for (int k = 1; k <= pairs_; ++k) {
    const XmlNodePtr& picture = pictures_[pictures[k - 1] - 1];
    dealt_.push_back(picture);
    const std::string n = std::to_string(k);
    for (int twice = 0; twice < 2; ++twice) {
      auto card = std::make_unique<Card>();
      card->pId = k;
      card->face = pf::newGroup(pieceParent());
      card->front = makePiece("cardfront" + n, frontXML_, card->face.get());
      card->image = makePiece("cardimage" + n, picture, card->face.get());
      card->back = makePiece("cardback" + n, backXML_);
      card->face->isVisible = false;
      // Almost flat, so that the first turn widens the face from its edge.
      card->face->xScale = kHiddenFace;
      if (card->back->pDisplayGroup) card->back->pDisplayGroup->alpha = 0;
      cards_.push_back(std::move(card));
    }
  }

  const std::vector<int> place = TableHelper::unsortedTable(2 * pairs_);
  for (int i = 1; i <= 2 * pairs_; ++i) {
    Card& card = *cards_[place[i - 1] - 1];
    // With 4 columns, i = 6 gives column 1 and row 1, the second card of the second row.
    const int column = (i - 1) % columns_, row = (i - 1) / columns_;
    const double x = left_ + column * cardWidth_, y = top_ + row * cardHeight_;
    card.face->x = x;
    card.face->y = y;
    // The back is not inside the face group, so it has to be placed separately.
    if (auto& g = card.back->pDisplayGroup) {
      g->x = x;
      g->y = y;
    }
  }
  for (auto& card : cards_) {
    listen(*card, true);
    pf::TweenSpec in;
    in.set(pf::prop::alpha, 1);
    in.time = kFadeMs;
    if (card->back->pDisplayGroup) scope.transitionTo(card->back->pDisplayGroup, in);
  }
}

void MemoryScene::listen(Card& card, bool on) {
  card.listening = on;
  // Turning off only clears the flag; the listener stays attached and checks the flag at each tap.
  if (!on || !card.back || !card.back->pDisplayGroup) return;
  tapListeners_.push_back(scope.addEventListener(card.back->pDisplayGroup, "tap", [this, c = &card](pf::Event&) {
    if (c->listening) tapCard(*c);
    return true;
  }));
}

void MemoryScene::turnGroup(const pf::ObjectPtr& obj, double xScale, std::function<void()> done) {
  // With no object, done is not called either, so a chain of turns stops here.
  if (!obj) return;
  pf::TweenSpec spec;
  spec.set(pf::prop::xScale, xScale).set(pf::prop::yScale, 1);
  spec.time = kTurnMs;
  spec.onComplete = std::move(done);
  scope.transitionTo(obj, std::move(spec));
}

void MemoryScene::tapCard(Card& card) {
  if (state_ == State::TwoUp || state_ == State::Finish || card.turning || card.found) return;
  // Set before the animation starts, so a second tap on the same card cannot make it its own
  // partner. TwoUp is likewise set at once, which shuts out a third card.
  card.turning = true;
  if (state_ == State::AllDown) {
    first_ = &card;
    state_ = State::OneUp;
  } else {
    second_ = &card;
    state_ = State::TwoUp;
  }
  playEffect("flip");
  Card* c = &card;
  // The back narrows to an edge, the two sides swap visibility there, and the face widens: 100 ms
  // each way.
  turnGroup(card.back->pDisplayGroup, kFlat, [this, c] {
    c->back->pDisplayGroup->isVisible = false;
    c->face->isVisible = true;
    turnGroup(c->face, 1, [this] { faceTurned(); });
  });
}

void MemoryScene::faceTurned() {
  // Each face that finishes turning calls this; a lone first card ends here, as the state is still
  // OneUp.
  if (state_ != State::TwoUp || !first_ || !second_) return;
  if (first_->pId == second_->pId) {
    first_->found = second_->found = true;
    first_->listening = second_->listening = false;
    state_ = State::AllDown;
    ++found_;
    first_ = second_ = nullptr;
    playEffect("pair");
    if (found_ == pairs_) {
      state_ = State::Finish;
      showGamePopup();
    }
    return;
  }
  // If the second card was tapped while the first was still turning, both faces get here in TwoUp.
  // Cancelling restarts the wait from the later one.
  scope.cancelTimer(timer_);
  timer_ = scope.performWithDelay(kMismatchMs, [this] {
    timer_ = 0;
    turnBack();
  });
}

void MemoryScene::turnBack() {
  Card* a = first_;
  Card* b = second_;
  if (!a || !b) return;
  turnGroup(b->face, kFlat, {});
  // One card's completion drives the next step for both, since their turns start together and last
  // equally long. The state stays TwoUp until the backs are full width again, so no tap gets in
  // between.
  turnGroup(a->face, kFlat, [this, a, b] {
    for (Card* c : {a, b}) {
      c->face->isVisible = false;
      c->back->pDisplayGroup->isVisible = true;
      c->back->pDisplayGroup->xScale = kFlat;
    }
    turnGroup(b->back->pDisplayGroup, 1, {});
    turnGroup(a->back->pDisplayGroup, 1, [this, a, b] {
      a->turning = b->turning = false;
      first_ = second_ = nullptr;
      state_ = State::AllDown;
    });
  });
}

void MemoryScene::stopGame() {
  // Only taps are shut off; a turn or a wait already under way runs on.
  for (auto& card : cards_) card->listening = false;
}

void MemoryScene::destroyGame() {
  // Must come before removeCards, as pending callbacks point at the cards.
  scope.clear();
  timer_ = 0;
  removeCards();
}

}  // namespace nolu
