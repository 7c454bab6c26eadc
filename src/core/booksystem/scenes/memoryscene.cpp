#include "core/booksystem/scenes/memoryscene.h"

#include "platform/log.h"
#include "util/tablehelper.h"

namespace nolu {

void MemoryScene::readGame(const XmlNodePtr& sceneXML) {
  auto memory = sceneXML->child("memory");
  if (!memory) {
    pf::print("[Memory] - Error: the scene has no memory element");
    return;
  }
  pRows = static_cast<int>(memory->attrNumber("rows", 0));
  pColumns = static_cast<int>(memory->attrNumber("columns", 0));
  pCardWidth = memory->attrNumber("cardwidth", 0);
  pCardHeight = memory->attrNumber("cardheight", 0);
  pLeft = memory->attrNumber("left", 0);
  pTop = memory->attrNumber("top", 0);
  pPictures = itemsOf(memory->child("carditems"));
  pFrontXML = memory->child("cardfront");
  pBackXML = memory->child("cardback");
}

void MemoryScene::newGame() {
  pState = State::AllDown;
  pFound = 0;
  pFirst = pSecond = nullptr;
  // Turns and timers of the last deal end here: none of them acts on the cards that follow.
  scope.clear();
  pTimer = 0;
  pTapListeners.clear();
  if (pCards.empty()) {
    deal();
    return;
  }
  for (auto& card : pCards) {
    card->listening = false;
    pf::TweenSpec out;
    out.set("alpha", 0);
    out.time = kFadeMs;
    if (card->face) scope.transitionTo(card->face, out);
    if (card->back && card->back->pDisplayGroup) scope.transitionTo(card->back->pDisplayGroup, out);
  }
  pTimer = scope.performWithDelay(kRedealMs, [this] {
    pTimer = 0;
    deal();
  });
}

void MemoryScene::removeCards() {
  for (auto& card : pCards) {
    for (auto* item : {&card->image, &card->front, &card->back})
      if (*item) (*item)->destroy();
    removeDisplayObject(card->face);
  }
  pCards.clear();
}

void MemoryScene::deal() {
  removeCards();
  const int cells = pRows * pColumns;
  pPairs = cells / 2;
  if (cells % 2 != 0 || pPairs < 1)
    pf::print("[Memory] - Error: a grid of " + std::to_string(pRows) + " x " + std::to_string(pColumns) +
              " cannot hold pairs; dealing " + std::to_string(pPairs));
  if (static_cast<int>(pPictures.size()) < pPairs) {
    pf::print("[Memory] - Error: " + std::to_string(pPairs) + " pairs need as many pictures, the scene has " +
              std::to_string(pPictures.size()));
    pPairs = static_cast<int>(pPictures.size());
  }
  if (pPairs < 1) return;

  const std::vector<int> pictures = TableHelper::unsortedTable(static_cast<int>(pPictures.size()));
  pDealt.clear();
  for (int k = 1; k <= pPairs; ++k) {
    const XmlNodePtr& picture = pPictures[pictures[k - 1] - 1];
    pDealt.push_back(picture);
    const std::string n = std::to_string(k);
    for (int twice = 0; twice < 2; ++twice) {
      auto card = std::make_unique<Card>();
      card->pId = k;
      card->face = pf::newGroup(pieceParent());
      card->front = makePiece("cardfront" + n, pFrontXML, card->face.get());
      card->image = makePiece("cardimage" + n, picture, card->face.get());
      card->back = makePiece("cardback" + n, pBackXML);
      card->face->isVisible = false;
      card->face->xScale = kHiddenFace;
      if (card->back->pDisplayGroup) card->back->pDisplayGroup->alpha = 0;
      pCards.push_back(std::move(card));
    }
  }

  const std::vector<int> place = TableHelper::unsortedTable(2 * pPairs);
  for (int i = 1; i <= 2 * pPairs; ++i) {
    Card& card = *pCards[place[i - 1] - 1];
    const int column = (i - 1) % pColumns, row = (i - 1) / pColumns;
    const double x = pLeft + column * pCardWidth, y = pTop + row * pCardHeight;
    card.face->x = x;
    card.face->y = y;
    if (auto& g = card.back->pDisplayGroup) {
      g->x = x;
      g->y = y;
    }
  }
  for (auto& card : pCards) {
    listen(*card, true);
    pf::TweenSpec in;
    in.set("alpha", 1);
    in.time = kFadeMs;
    if (card->back->pDisplayGroup) scope.transitionTo(card->back->pDisplayGroup, in);
  }
}

void MemoryScene::listen(Card& card, bool on) {
  card.listening = on;
  if (!on || !card.back || !card.back->pDisplayGroup) return;
  pTapListeners.push_back(scope.addEventListener(card.back->pDisplayGroup, "tap", [this, c = &card](pf::Event&) {
    if (c->listening) tapCard(*c);
    return true;
  }));
}

void MemoryScene::turnGroup(const pf::ObjectPtr& obj, double xScale, std::function<void()> done) {
  if (!obj) return;
  pf::TweenSpec spec;
  spec.set("xScale", xScale).set("yScale", 1);
  spec.time = kTurnMs;
  spec.onComplete = std::move(done);
  scope.transitionTo(obj, std::move(spec));
}

void MemoryScene::tapCard(Card& card) {
  if (pState == State::TwoUp || pState == State::Finish || card.turning || card.found) return;
  card.turning = true;
  if (pState == State::AllDown) {
    pFirst = &card;
    pState = State::OneUp;
  } else {
    pSecond = &card;
    pState = State::TwoUp;
  }
  playEffect("flip");
  Card* c = &card;
  turnGroup(card.back->pDisplayGroup, kFlat, [this, c] {
    c->back->pDisplayGroup->isVisible = false;
    c->face->isVisible = true;
    turnGroup(c->face, 1, [this] { faceTurned(); });
  });
}

void MemoryScene::faceTurned() {
  if (pState != State::TwoUp || !pFirst || !pSecond) return;
  if (pFirst->pId == pSecond->pId) {
    pFirst->found = pSecond->found = true;
    pFirst->listening = pSecond->listening = false;
    pState = State::AllDown;
    ++pFound;
    pFirst = pSecond = nullptr;
    playEffect("pair");
    if (pFound == pPairs) {
      pState = State::Finish;
      showGamePopup();
    }
    return;
  }
  scope.cancelTimer(pTimer);
  pTimer = scope.performWithDelay(kMismatchMs, [this] {
    pTimer = 0;
    turnBack();
  });
}

void MemoryScene::turnBack() {
  Card* a = pFirst;
  Card* b = pSecond;
  if (!a || !b) return;
  turnGroup(b->face, kFlat, {});
  turnGroup(a->face, kFlat, [this, a, b] {
    for (Card* c : {a, b}) {
      c->face->isVisible = false;
      c->back->pDisplayGroup->isVisible = true;
      c->back->pDisplayGroup->xScale = kFlat;
    }
    turnGroup(b->back->pDisplayGroup, 1, {});
    turnGroup(a->back->pDisplayGroup, 1, [this, a, b] {
      a->turning = b->turning = false;
      pFirst = pSecond = nullptr;
      pState = State::AllDown;
    });
  });
}

void MemoryScene::stopGame() {
  for (auto& card : pCards) card->listening = false;
}

void MemoryScene::destroyGame() {
  scope.clear();
  pTimer = 0;
  removeCards();
}

}  // namespace nolu
