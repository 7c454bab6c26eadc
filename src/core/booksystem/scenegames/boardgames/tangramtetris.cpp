/*
 * Runs a puzzle in which the child drags tetromino pieces from side places into the holes of a
 * board. build reads the settings and the puzzle file; nextIteration shows the loading screen, and
 * after a delay nextIteration2 picks a board, cuts holes in it, makes the pieces and paints it. A
 * drag then goes through pressed and dropped, and checkResult looks for a full board. pPuzzle
 * holds the logical cells and pPuzzleRepresentation their pictures, so a piece put down or taken
 * up must change both. Without a good board the loading screen stays.
 */
#include "core/booksystem/scenegames/boardgames/tangramtetris.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/booksystem/booknumber.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/random.h"
#include "platform/text.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

using booklimits::kMaxCoordinate;

// Limits positions from the book to kMaxCoordinate on either side of zero.
double coordinate(const XmlNode& el, const char* name, double def = 0) {
  return numberAttrIn(el, name, def, -kMaxCoordinate, kMaxCoordinate);
}

std::string textOf(const XmlNode& el) {
  const std::string_view* v = el.value();
  return v ? std::string(*v) : std::string();
}

// "#rrggbb" as a colour; white for anything else.
pf::Color hexColour(const std::string& hex) {
  if (hex.size() != 7 || hex[0] != '#') return {};
  auto part = [&](int i) {
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      // Each pair of digits is read in base 16: in "#ff8000" part(1) takes "80", 8 * 16 + 0 = 128,
      // which becomes about 0.5. Characters that are not hex digits are not refused; the clamp
      // below keeps their result in range.
      const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[1 + i * 2 + k])));
      v = v * 16 + (ch >= 'a' ? ch - 'a' + 10 : ch - '0');
    }
    return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f;
  };
  return {part(0), part(1), part(2), 1};
}

// A point of a centred group's children's own space (where its cells are laid).
pf::Point intoCells(const pf::Group& group, pf::Point content) {
  // The group's children are shifted by its child offset, so that shift is taken off after the
  // conversion. cellContentPoint goes the other way and adds it.
  const pf::Point local = group.contentToLocal(content.x, content.y);
  const pf::Point off = group.childOffset();
  return {local.x - off.x, local.y - off.y};
}

}  // namespace

TangramTetris::TangramTetris() { pGameModule = kModule; }

TangramTetris::~TangramTetris() { destroy(); }

pf::GroupPtr TangramTetris::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                  pf::BaseDir baseDir, SceneItem* parent) {
  beforeBuild(id, xml, resourcesPath, baseDir, parent);
  // Without xml there is no overlay, hint or puzzle list, and the later steps test for each of
  // these before use.
  if (!xml) return pDisplayGroup;
  if (auto puzzle = xml->child("puzzle")) {
    pBoardAt = {coordinate(*puzzle, "left"), coordinate(*puzzle, "top")};
    // Read before the piece base, whose width and height fall back to this size.
    pCellSize = numberAttrIn(*puzzle, "cellsize", pCellSize, 1, 1000);
    const double wanted = numberAttr(*puzzle, "piecestoplace", tetromino::kDefaultPiecesToPlace);
    pPiecesToPlace = tetromino::piecesToPlace(wanted);
    if (wanted != pPiecesToPlace)
      diagnostic("piecestoplace " + std::to_string(static_cast<long long>(wanted)) + " is taken as " +
                 std::to_string(pPiecesToPlace) + " (1 to 5, one a side place)");
  } else {
    diagnostic("no puzzle element");
  }
  if (auto base = xml->child("piecebase")) {
    pPieceBase = textOf(*base);
    pieceBaseWidth = numberAttrIn(*base, "width", pCellSize, 0, kMaxCoordinate);
    pieceBaseHeight = numberAttrIn(*base, "height", pCellSize, 0, kMaxCoordinate);
  } else {
    diagnostic("no piecebase element");
  }
  if (auto grid = xml->child("grid")) {
    pGrid = pf::newImage(pGameGroup.get(), pResourcePath + textOf(*grid), pBasePath,
                         numberAttrIn(*grid, "width", 0, 0, kMaxCoordinate), numberAttrIn(*grid, "height", 0, 0, kMaxCoordinate));
    if (pGrid) {
      pGrid->name = "grid";
      // The grid picture's own left and top count from the board's point, not from the game
      // group's origin.
      pGrid->x = pBoardAt.x + coordinate(*grid, "left");
      pGrid->y = pBoardAt.y + coordinate(*grid, "top");
    }
  }

  // The loading screen shows from the build until the first board is ready.
  pLoadingOverlay = pf::newGroup(pGameGroup.get());
  pLoadingOverlay->name = "loading";
  pLoadingOverlay->x = kLoadingX;
  pLoadingOverlay->y = kLoadingY;
  auto black = pf::newRect(pLoadingOverlay.get(), 0, 0, kLoadingSize, kLoadingSize);
  black->fill = pf::Color{0, 0, 0, 1};
  black->alpha = 0.8;
  pf::TextOptions t;
  t.text = _().t("Loading...");
  t.font = "CoopBlack";
  t.fontSize = 50;
  t.align = pf::TextAlign::Center;
  t.parent = pLoadingOverlay.get();
  if (auto text = pf::newText(t)) text->name = "loadingtext";

  instructions::DragOptions o;
  // Both ends are placeholders; nextIteration2 sets the real ones before the hint starts.
  o.from = instructions::HintPoint{0, 0};
  o.to = instructions::HintPoint{0, 0};
  o.duration = 500;
  o.parent = pGameGroup.get();
  hint = setInstructions(std::make_shared<instructions::Drag>(o));

  // The file is read once per build. On failure pPuzzlesDB stays empty, which nextIteration2 takes
  // as having nothing to play.
  readPuzzleFile();
  return pDisplayGroup;
}

void TangramTetris::readPuzzleFile() {
  const std::string file = pResourcePath + kPuzzleFile;
  auto& storage = pf::engine().storage();
  if (!storage.exists(file, pBasePath)) {
    diagnostic("the puzzle file " + file + " is missing: no board to play");
    return;
  }
  const auto text = storage.read(file, pBasePath);
  std::string why;
  // Text that could not be read and text that could not be parsed both end as an empty document;
  // the message tells them apart.
  const auto doc = text ? pf::parseJson(*text, &why) : std::nullopt;
  if (!doc) {
    diagnostic("the puzzle file " + file + " cannot be read (" + (text ? why : std::string("unreadable")) + "): no board to play");
    return;
  }
  pPuzzlesDB = tetromino::readPuzzles(*doc, [&](const std::string& why) { diagnostic(file + ": " + why); });
  if (pPuzzlesDB.empty()) diagnostic("the puzzle file " + file + " holds no good board: no board to play");
}

void TangramTetris::nextIteration() {
  if (!pDisplayGroup) return;
  // A restart in the middle of a board leaves no earlier step behind.
  scope.cancelTimer(loadingTimer_);
  scope.cancelTimer(hintTimer_);
  loadingTimer_ = hintTimer_ = 0;
  if (pLoadingOverlay) {
    // The last round raised its pieces above the overlay, so it has to be brought forward again.
    pGameGroup->toFront(pLoadingOverlay.get());
    pLoadingOverlay->isVisible = true;
  }
  // The board is built in a later step, so that the loading screen is on show for kLoadingMs
  // first.
  loadingTimer_ = scope.performWithDelay(kLoadingMs, [this] {
    loadingTimer_ = 0;
    nextIteration2();
  });
}

void TangramTetris::clearBoard() {
  // The drag and the tween are ended before the group goes, so that neither works on a removed
  // piece. Pieces are removed before the board because a placed one is a child of the board's
  // group.
  for (auto& piece : pPieces) {
    if (piece->drag) piece->drag->release();
    scope.cancelTween(piece->tween);
    removeDisplayObject(piece->group);
  }
  pPieces.clear();
  removeDisplayObject(pPuzzleRepresentation);
  // An empty pPuzzle also makes tryToPlaceToBoard refuse until a new board is chosen.
  pPuzzle.clear();
}

void TangramTetris::nextIteration2() {
  if (pPuzzlesDB.empty()) {
    // The loading screen stays: there is nothing to show behind it.
    if (!warnedNoPuzzle_) diagnostic("no board to play");
    warnedNoPuzzle_ = true;
    return;
  }
  beforeNextIteration();
  clearBoard();
  // The draw runs from 1 to the number of boards, hence the 1 taken off for the index.
  const auto& record = pPuzzlesDB[static_cast<std::size_t>(pf::random().integer(1, static_cast<int>(pPuzzlesDB.size())) - 1)];
  // This is a copy, so holes and placed pieces leave the stored record whole for a later round.
  pPuzzle = record.board;
  const auto types = tetromino::cutHoles(pPuzzle, TableHelper::unsortedTable(record.pieceNumber), pPiecesToPlace);
  // The first type goes to side place 1, the second to place 2, and so on.
  for (std::size_t i = 0; i < types.size(); ++i) createPiece(types[i], static_cast<int>(i) + 1);
  // Painted after the holes are cut, since the painting shows the cells as they stand. The pieces
  // already exist by then and would lie under the board, so they are raised next.
  paintPuzzle();
  for (auto& piece : pPieces) pGameGroup->toFront(piece->group.get());
  rounds.pGameFinished = false;
  if (pLoadingOverlay) pLoadingOverlay->isVisible = false;
  if (hint && pPuzzleRepresentation) {
    hint->changePositions(kSidePlaces[2], pBoardAt);
    hintTimer_ = scope.performWithDelay(kHintDelayMs, [this] {
      hintTimer_ = 0;
      if (hint) hint->startAnimation();
    });
    if (hint->pDisplayGroup) pGameGroup->toFront(hint->pDisplayGroup.get());
  }
}

// Returns null, and adds nothing to pPieces, for an unknown type or a place outside 1 to
// kMaxPiecesToPlace.
TangramTetris::PiecePtr TangramTetris::createPiece(int type, int place) {
  const auto* shape = tetromino::shape(type);
  if (!shape || place < 1 || place > tetromino::kMaxPiecesToPlace) return nullptr;
  auto piece = std::make_shared<Piece>();
  piece->type = type;
  piece->group = pf::newGroup(pGameGroup.get());
  piece->group->name = "piece" + std::to_string(pPieces.size() + 1);
  const pf::Color colour = hexColour(shape->colour);
  for (int r = 1; r <= shape->rows; ++r)
    for (int c = 1; c <= shape->columns; ++c) {
      if (!shape->at(r, c)) continue;
      auto cell = pf::newImage(piece->group.get(), pResourcePath + pPieceBase, pBasePath, pieceBaseWidth, pieceBaseHeight);
      if (!cell) continue;
      cell->fill = colour;
      // Cells are laid out from the shape's top-left matrix place, even when that place is empty.
      // The group's origin therefore stands for the same place in every shape, which is what
      // dropping relies on.
      cell->x = (c - 1) * pCellSize;
      cell->y = (r - 1) * pCellSize;
      piece->pCells.push_back(cell);
    }
  // These blocks are not added to pCells, so checkResult leaves their colour as it is.
  if (piece->pCells.empty()) {
    // Without its picture a piece is a plain block of its colour, so the board can still be filled.
    for (int r = 1; r <= shape->rows; ++r)
      for (int c = 1; c <= shape->columns; ++c)
        if (shape->at(r, c)) {
          auto block = pf::newRect(piece->group.get(), (c - 1) * pCellSize, (r - 1) * pCellSize, pCellSize - 4, pCellSize - 4);
          block->fill = colour;
        }
  }
  // The size is read before the group is scaled, so the side scale is applied by hand. Half the
  // scaled size is taken off because the group's origin is at its first matrix place and not at
  // its middle.
  const double w = piece->group->width(), h = piece->group->height();
  const pf::Point at = kSidePlaces[place - 1];
  piece->pOriginal = {at.x + 16 - kSideScale * w / 2, at.y + 16 - kSideScale * h / 2};
  piece->group->x = piece->pOriginal.x;
  piece->group->y = piece->pOriginal.y;
  piece->group->xScale = piece->group->yScale = kSideScale;

  pf::DragSpec spec;
  // The piece owns its drag, so handlers holding the piece strongly would form a cycle and keep it
  // alive for ever.
  std::weak_ptr<Piece> weak = piece;
  // Pieces cannot be picked up once the round is over.
  spec.canBegin = [this] { return !rounds.pGameFinished; };
  spec.began = [this, weak](const pf::Event&) {
    if (auto p = weak.lock()) pressed(p);
  };
  spec.ended = [this, weak](const pf::Event&) {
    if (auto p = weak.lock()) dropped(p);
  };
  piece->drag = scope.drag(piece->group, std::move(spec));
  pPieces.push_back(piece);
  return piece;
}

void TangramTetris::pressed(const PiecePtr& piece) {
  // Into the game group where it is seen (a piece taken from the board keeps its place), on top.
  pGameGroup->insert(piece->group, true);
  pGameGroup->toFront(piece->group.get());
  // A piece caught on its way home must stop gliding, or the tween would pull against the finger.
  scope.cancelTween(piece->tween);
  pf::TweenSpec grow;
  grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  grow.time = kGrowMs;
  grow.easing = "outElastic";
  piece->tween = scope.transitionTo(piece->group, std::move(grow));
  // Frees the cells the piece filled, so it can go back to the same place or one that overlaps it.
  // Clearing the list keeps those cells from being lifted a second time.
  if (piece->onBoard()) {
    tetromino::lift(pPuzzle, piece->pCellCollection);
    piece->pCellCollection.clear();
  }
}

void TangramTetris::dropped(const PiecePtr& piece) {
  // The growing tween may still be running and would otherwise go on changing the scale during the
  // glide home or on the board.
  scope.cancelTween(piece->tween);
  piece->tween = 0;
  tetromino::Cell at;
  if (rounds.pGameFinished || !tryToPlaceToBoard(piece, &at)) {
    // The board needs no repair here, as pressed has already lifted the piece out of it.
    piece->tween = pf::glideTo(scope, piece->group, piece->pOriginal, piece->pInitScale, kHomeMs);
    return;
  }
  // The cells are filled before checkResult, which judges the board by pPuzzle alone.
  piece->pCellCollection = tetromino::place(pPuzzle, piece->type, at);
  playSound("snap");
  pPuzzleRepresentation->insert(piece->group);
  // Uses the same spacing as paintPuzzle: with cells of 40, row 2 and column 3 give x = 80 and y =
  // 40.
  piece->group->x = (at.column - 1) * pCellSize;
  piece->group->y = (at.row - 1) * pCellSize;
  // Set outright because the growing tween may have been cut short before full size.
  piece->group->xScale = piece->group->yScale = 1;
  forgetHint();
  checkResult();
}

// Tests a drop without changing the board. Once there is a board to test, `at` receives the
// nearest cell even when the piece does not fit, so it means something only when the result is
// true.
bool TangramTetris::tryToPlaceToBoard(const PiecePtr& piece, tetromino::Cell* at) const {
  if (!piece || !pPuzzleRepresentation || pPuzzle.empty()) return false;
  // The piece's origin is the centre of its top-left matrix place: the nearest board cell to it.
  const pf::Point origin = piece->group->localToContent(0, 0);
  const pf::Point p = intoCells(*pPuzzleRepresentation, origin);
  // Half a cell is taken off to go from the centre of the piece's first square to its top-left
  // corner: with cells of 40, a centre at (80, 40) gives the corner (60, 20).
  const auto cell = tetromino::cellUnder(p.x - pCellSize / 2, p.y - pCellSize / 2, pCellSize);
  if (at) *at = cell;
  return tetromino::canPlace(pPuzzle, piece->type, cell);
}

// Gives the centre of a board cell in content coordinates, or a default point before a board is
// painted.
pf::Point TangramTetris::cellContentPoint(tetromino::Cell at) const {
  if (!pPuzzleRepresentation) return {};
  const pf::Point off = pPuzzleRepresentation->childOffset();
  return pPuzzleRepresentation->localToContent((at.column - 1) * pCellSize + off.x, (at.row - 1) * pCellSize + off.y);
}

void TangramTetris::paintPuzzle() {
  pPuzzleRepresentation = pf::newGroup(pGameGroup.get());
  pPuzzleRepresentation->name = "tetrisboard";
  // Centres the cells on the board's point whatever their number; this is the shift that
  // childOffset accounts for.
  pPuzzleRepresentation->anchorChildren = true;
  pPuzzleRepresentation->x = pBoardAt.x;
  pPuzzleRepresentation->y = pBoardAt.y;
  for (std::size_t r = 0; r < pPuzzle.size(); ++r)
    for (std::size_t c = 0; c < pPuzzle[r].size(); ++c) {
      // Rows and columns count from 0 here but from 1 in tetromino::Cell, so both put the first
      // cell at (0, 0).
      const double x = static_cast<double>(c) * pCellSize, y = static_cast<double>(r) * pCellSize;
      if (pPuzzle[r][c].filled()) {
        if (auto cell = pf::newImage(pPuzzleRepresentation.get(), pResourcePath + pPieceBase, pBasePath, pieceBaseWidth, pieceBaseHeight)) {
          cell->fill = hexColour("#FFFFFF");
          cell->x = x;
          cell->y = y;
          continue;
        }
      }
      // A hole (or a cell without its picture) still spans the board's bounds.
      auto square = pf::newRect(pPuzzleRepresentation.get(), x, y, pCellSize, pCellSize);
      square->isVisible = false;
    }
}

void TangramTetris::checkResult() {
  if (!tetromino::solved(pPuzzle)) return;
  for (const auto& piece : pPieces) {
    // A placed piece is a child of the board's group, so its position goes through content
    // coordinates to reach the game group, where the stars are shown.
    const pf::Point at = piece->group->localToContent(0, 0);
    stars.show(pGameGroup.get(), pGameGroup->contentToLocal(at.x, at.y));
    for (auto& cell : piece->pCells) cell->fill = hexColour("#ffffff");
  }
  goodAnswer();
}

bool TangramTetris::loadingShown() const { return pLoadingOverlay && pLoadingOverlay->isVisible; }

// Ends the hint for good: it is made in build alone, so later rounds find it null and skip it. The
// timer is cancelled first so that it cannot start a hint being taken down.
void TangramTetris::forgetHint() {
  scope.cancelTimer(hintTimer_);
  hintTimer_ = 0;
  hint = nullptr;
  destroyInstructions();
}

void TangramTetris::destroy() {
  // Also runs from the destructor, where there may be no display group because nothing was built.
  if (!pDisplayGroup) return;
  // Pieces and board go before afterDestroy, while the groups that hold them are still there.
  clearBoard();
  hint = nullptr;
  pGrid.reset();
  pLoadingOverlay.reset();
  afterDestroy();
}

}  // namespace nolu
