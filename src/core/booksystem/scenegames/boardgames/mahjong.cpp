/*
 * Deals picture tiles onto the board and lets the child clear them in matching pairs.
 * nextIteration builds a board through resetBoard, and hilightCandidates then gives each tile a
 * tap listener that suits its state. A matched pair leaves through onTapToken, and after a short
 * timer checkEndGame either starts another turn or reports completion. When no pair is left, a
 * message shows and a timer leads back to nextIteration. The steps share pTokens, where an empty
 * slot means a removed tile, and rounds.pTimer, which holds the pending step.
 */
#include "core/booksystem/scenegames/boardgames/mahjong.h"

#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {
using namespace tilesolitaire;
}

Mahjong::Mahjong() { pGameModule = kModule; }

// The call is made here because the base class's destructor could no longer reach this override.
Mahjong::~Mahjong() { destroy(); }

pf::GroupPtr Mahjong::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                            pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  // Has to be set before the first resetBoard, which walks the layout through this pointer.
  pMap = &tileLayout();
  pNoMoreMovementsScreen =
      newMessageScreen("nomoremovements", "nomoremovementstext", "No more movements", kBoardX, kBoardY);
  return pDisplayGroup;
}

void Mahjong::nextIteration() {
  if (!pDisplayGroup) return;
  if (pNoMoreMovementsScreen) pNoMoreMovementsScreen->isVisible = false;
  // The pending step may be a pair check, a completion or a redeal; left running, it would act on
  // the new board.
  if (rounds.pTimer) scope.cancelTimer(rounds.pTimer);
  rounds.pTimer = 0;
  beforeNextIteration();
  resetBoard();
}

void Mahjong::destroyBoard() {
  for (auto& t : pTokens) t.reset();
  pSelectedToken.reset();
  if (pBoardGroup) pBoardGroup->removeSelf();
  pBoardGroup.reset();
}

void Mahjong::resetBoard() {
  destroyBoard();
  // A prepared deal is used when it has exactly kTiles pictures; any other size falls back to a
  // shuffled one. It is cleared either way, so it serves a single deal.
  std::vector<int> deal = nextDeal.size() == static_cast<std::size_t>(kTiles) ? nextDeal : TableHelper::unsortTable(orderedPictures());
  nextDeal.clear();
  pBoardGroup = pf::newGroup(pGameGroup.get());
  pBoardGroup->name = "tiles";
  for (const TileRecord& rec : *pMap) {
    auto token = std::make_shared<Token>();
    token->pId = rec.id;
    // Ids count from 1 and the deal from 0, so tile 1 takes deal[0].
    token->pIcon = deal[static_cast<std::size_t>(rec.id - 1)];
    token->group = pf::newGroup(pBoardGroup.get());
    token->group->name = "tile" + std::to_string(rec.id);
    const auto [x, y] = tileCentre(rec);
    token->group->x = x;
    token->group->y = y;
    token->base = pf::newImage(token->group.get(), pResourcePath + "mahjong/token.png", pBasePath, kTileSize, kTileSize);
    token->picture = pf::newImage(token->group.get(), pResourcePath + "mahjong/token" + std::to_string(token->pIcon) + ".png",
                                  pBasePath, kIconWidth, kIconHeight);
    if (token->picture) {
      token->picture->x = -kIconShift;
      token->picture->y = -kIconShift;
    }
    if (!token->base) {
      // A missing picture still leaves a tile to tap.
      auto stand = pf::newRect(token->group.get(), 0, 0, kTileSize, kTileSize);
      stand->isHitTestable = true;
      stand->alpha = 0.01;
    }
    pTokens[static_cast<std::size_t>(rec.id)] = token;
  }
  // The middle of the tiles' bounds is put on the board point: bounds from 0 to 1000 across have
  // their middle at 500, so x becomes 666 - 500 = 166.
  const auto b = pBoardGroup->localBounds();
  pBoardGroup->x = kBoardX - (b.xMin + b.xMax) / 2;
  pBoardGroup->y = kBoardY - (b.yMin + b.yMax) / 2;
  pSelectedToken.reset();
  // Cleared before nextTurn, which sets it again when the fresh deal has no pair to offer.
  rounds.pGameFinished = false;
  nextTurn();
  if (pNoMoreMovementsScreen) pGameGroup->toFront(pNoMoreMovementsScreen.get());
}

OnBoard Mahjong::onBoard() const {
  OnBoard b{};
  // Slot 0 is never filled, so that an id can serve directly as the index.
  for (int id = 1; id <= kTiles; ++id) b[static_cast<std::size_t>(id)] = pTokens[static_cast<std::size_t>(id)] != nullptr;
  return b;
}

int Mahjong::tilesLeft() const {
  int n = 0;
  for (const auto& t : pTokens) n += t ? 1 : 0;
  return n;
}

std::array<int, kTiles + 1> Mahjong::pictures() const {
  std::array<int, kTiles + 1> p{};
  for (int id = 1; id <= kTiles; ++id)
    if (const auto& t = pTokens[static_cast<std::size_t>(id)]) p[static_cast<std::size_t>(id)] = t->pIcon;
  return p;
}

bool Mahjong::isCandidate(int id) const { return tilesolitaire::isCandidate(onBoard(), id); }

std::optional<std::pair<int, int>> Mahjong::checkPairs() const { return findPair(onBoard(), pictures()); }

void Mahjong::nextTurn() { hilightCandidates(); }

void Mahjong::resetListeners() {
  for (auto& t : pTokens)
    if (t && t->tap) {
      scope.removeEventListener(t->tap);
      t->tap = 0;
    }
}

void Mahjong::hilightCandidates() {
  resetListeners();
  const OnBoard board = onBoard();
  for (int id = 1; id <= kTiles; ++id) {
    auto& t = pTokens[static_cast<std::size_t>(id)];
    if (!t) continue;
    const bool free = tilesolitaire::isCandidate(board, id);
    if (free) changeTokenColor(id, pColors.normal);
    // Whether the tile is free is fixed when the listener is made, and onTapToken does not test it
    // again. The listeners must therefore be renewed after a removal, which can free other tiles.
    t->tap = scope.addEventListener(t->group, "tap", [this, id, free](pf::Event&) {
      if (free)
        onTapToken(id);
      else
        tapNotFree(id);
      return true;
    });
  }
  if (!checkPairs()) {
    rounds.pGameFinished = true;
    showNoMoreMovementsScreen();
  }
}

// Tints the tile as wrong at once and back to normal after kFlashMs. A blocked tap also gives up
// the current selection.
void Mahjong::tapNotFree(int id) {
  changeTokenColor(id, pColors.wrong);
  changeTokenColor(id, pColors.normal, kFlashMs);
  playSound("snap");
  if (pSelectedToken) {
    changeTokenColor(pSelectedToken->pId, pColors.normal, kFlashMs);
    pSelectedToken.reset();
  }
}

void Mahjong::onTapToken(int id) {
  if (rounds.pGameFinished) return;
  auto token = pTokens[static_cast<std::size_t>(id)];
  if (!token) return;
  if (!pSelectedToken) {
    playSound("snap");
    pSelectedToken = token;
    changeTokenColor(id, pColors.selected);
    return;
  }
  // Tapping the selected tile again fails this test and ends below as a plain deselection, as two
  // different pictures do.
  if (pSelectedToken != token && pSelectedToken->pIcon == token->pIcon) {
    for (const auto& t : {pSelectedToken, token}) {
      // Tiles are placed within the board group but the stars within the game group, so the two
      // offsets are added.
      const pf::Point at{pBoardGroup->x + t->group->x, pBoardGroup->y + t->group->y};
      stars.show(pGameGroup.get(), at);
    }
    playSound("snap");
    playSound("gameok");
    for (const auto& t : {pSelectedToken, token}) {
      if (t->tap) scope.removeEventListener(t->tap);
      t->tap = 0;
      t->group->removeSelf();
      pTokens[static_cast<std::size_t>(t->pId)].reset();
    }
    pSelectedToken.reset();
    // With the listeners gone no tile answers until checkEndGame runs after kCheckMs; nextTurn
    // then puts them back for the tiles that remain.
    resetListeners();
    rounds.pTimer = scope.performWithDelay(kCheckMs, [this] {
      rounds.pTimer = 0;
      checkEndGame();
    });
    return;
  }
  playSound("snap");
  changeTokenColor(pSelectedToken->pId, pColors.normal);
  changeTokenColor(id, pColors.normal);
  pSelectedToken.reset();
}

void Mahjong::checkEndGame() {
  // An empty board must not reach nextTurn, which would find no pair there and show the message
  // instead of completing the game.
  if (tilesLeft() > 0) return nextTurn();
  rounds.pGameFinished = true;
  rounds.pTimer = scope.performWithDelay(kCompletedMs, [this] {
    rounds.pTimer = 0;
    raise("gameCompleted");
  });
}

void Mahjong::showNoMoreMovementsScreen() {
  if (pNoMoreMovementsScreen) {
    pNoMoreMovementsScreen->isVisible = true;
    pGameGroup->toFront(pNoMoreMovementsScreen.get());
  }
  playSound("defeatfanfare");
  // The redeal goes through nextIteration, which also hides the message.
  rounds.pTimer = scope.performWithDelay(kRedealMs, [this] {
    rounds.pTimer = 0;
    nextIteration();
  });
}

void Mahjong::changeTokenColor(int id, pf::Color tint, double delayMs) {
  auto paint = [tint](Token& t) {
    if (t.base) t.base->fill = tint;
    if (t.picture) t.picture->fill = tint;
  };
  const auto& token = pTokens[static_cast<std::size_t>(id)];
  if (!token) return;
  if (delayMs <= 0) return paint(*token);
  // A tile removed before the delay ends is left alone.
  std::weak_ptr<Token> weak = token;
  scope.performWithDelay(delayMs, [weak, paint] {
    if (auto t = weak.lock()) paint(*t);
  });
}

void Mahjong::destroy() {
  destroyBoard();
  pNoMoreMovementsScreen.reset();
  afterDestroy();
}

}  // namespace nolu
