/*
 * Builds a random grid of coloured dots beside its mirror image in empty cells, and lets the
 * player fill the cells with copies pulled from a palette. A touch on the palette goes to
 * makeCopy, the end of a drag to dropCopy, and checkResult judges the whole grid at once. A filled
 * cell is recorded twice, in the cell's dot and in the copy's cell index, and both have to change
 * together. Colours are numbered from 1, in the order of the dot elements.
 */
#include "core/booksystem/scenegames/simetrycolordots.h"

#include "core/booksystem/booknumber.h"
#include "platform/displayobject.h"
#include "platform/names.h"

#include <algorithm>
#include <cmath>

#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace nolu {

namespace {

// Cells are found by the colour they expect while empty (the end-to-end runs drag onto them).
std::string cellName(int colour) { return "cellfor" + std::to_string(colour); }

}  // namespace

SimetryColorDots::SimetryColorDots() : LearningGame("simetrycolordots") { drops.radius = kSnapRadius; }

// Reverses each row and leaves the row order alone: 2 rows of 3 holding 1 2 3 4 5 6 become 3 2 1 6
// 5 4. Places the model does not cover stay 0.
std::vector<int> SimetryColorDots::mirrorOf(const std::vector<int>& model, int rows, int columns) {
  std::vector<int> out(model.size(), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const auto at = static_cast<std::size_t>(r * columns + c);
      const auto from = static_cast<std::size_t>(r * columns + (columns - 1 - c));
      if (at < out.size() && from < model.size()) out[at] = model[from];
    }
  return out;
}

double SimetryColorDots::fitScale(double w, double h, double maxW, double maxH) {
  // Written as negated comparisons so that NaN also ends here, with scale 1.
  if (!(w > 0) || !(h > 0) || !(maxW > 0) || !(maxH > 0)) return 1;
  // The side that is relatively longer decides. 400 by 200 in 300 by 300 compares 2 with 1 and
  // gives 300 / 400 = 0.75; 100 by 50 would give 3 and is held at 1, so small grids are not
  // enlarged.
  const double s = w / h > maxW / maxH ? maxW / w : maxH / h;
  return std::min(1.0, s);
}

void SimetryColorDots::buildFixedParts() {
  if (!pItemXML) return;
  dotsXML_ = pItemXML->child("dots");
  whiteXML_ = pItemXML->child("whitedot");
  if (dotsXML_) colours_ = dotsXML_->childList("dot");
  if (colours_.empty()) diagnostic("no dot colours: nothing can be played");
  if (!whiteXML_) diagnostic("no whitedot picture");
}

int SimetryColorDots::gridSide(const XmlNode& puzzle, const char* name, const SayLine& say) {
  return countAttr(puzzle, name, 1, 1, kMaxSide, say);
}

bool SimetryColorDots::isPlayable(const XmlNode& puzzle, bool report) const {
  const SayLine say = [this, report](const std::string& line) {
    if (report) diagnostic(line);
  };
  // These two calls are made for the messages they pass to say; the sizes do not decide whether
  // the puzzle is playable.
  gridSide(puzzle, "rows", say);
  gridSide(puzzle, "columns", say);
  // Colours can only come from a dots element, so passing this test also means dotsXML_ is set.
  // buildRound relies on that when it dereferences both elements.
  if (!colours_.empty() && whiteXML_) return true;
  if (report) diagnostic("a puzzle needs dot colours and a whitedot: left out");
  return false;
}

// Dropping pCreatedDots releases the copies; the drag handlers hold them weakly and find nothing
// once the last owner is gone.
void SimetryColorDots::clearRound() {
  pLeftGroup.reset();
  pRightGroup.reset();
  pDots.clear();
  pWhiteDots.clear();
  pMenu.clear();
  pCreatedDots.clear();
}

void SimetryColorDots::buildRound(const XmlNode& puzzle) {
  const int rows = gridSide(puzzle, "rows"), columns = gridSide(puzzle, "columns");
  const double offset = numberAttr(*dotsXML_, "offset", 60);
  pLeftGroup = pf::newGroup(roundGroup.get());
  pLeftGroup->name = "modelgrid";
  pRightGroup = pf::newGroup(roundGroup.get());
  pRightGroup->name = "mirrorgrid";
  // Each grid keeps its content centred on its own position.
  const double cx = (columns - 1) * offset / 2, cy = (rows - 1) * offset / 2;
  const double ww = numberAttr(*whiteXML_, "width", 50), wh = numberAttr(*whiteXML_, "height", 50);
  const std::string whiteFile = games::textOf(*whiteXML_);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      const int k = pf::random().integer(1, static_cast<int>(colours_.size()));
      const XmlNode& dot = *colours_[static_cast<std::size_t>(k - 1)];
      auto model = picture(pLeftGroup.get(), games::textOf(dot), numberAttr(dot, "width", 50), numberAttr(dot, "height", 50));
      model->name = "modeldot";
      model->x = (c - 1) * offset - cx;
      model->y = (r - 1) * offset - cy;
      pDots.push_back(model);
      auto cell = picture(pRightGroup.get(), whiteFile, ww, wh);
      cell->name = cellName(k);
      // The mirroring is done by position: column 1 goes to the right end, at 60 in the example
      // above. Cell and model dot are made in the same step, so they share index and colour and no
      // mirrored list is needed.
      cell->x = -(c - 1) * offset + cx;
      cell->y = (r - 1) * offset - cy;
      pWhiteDots.push_back({cell, k, nullptr});
    }
  pLeftGroup->x = numberAttr(*dotsXML_, "leftgroupx", 0);
  pLeftGroup->y = numberAttr(*dotsXML_, "leftgroupy", 0);
  pRightGroup->x = numberAttr(*dotsXML_, "rightgroupx", 0);
  pRightGroup->y = numberAttr(*dotsXML_, "rightgroupy", 0);
  // Measured before the scale is set and before the model dots are shrunk for their entrance
  // below; later, the bounds would come out too small. The left grid's scale serves both grids, so
  // they stay the same size.
  const pf::Bounds b = pLeftGroup->localBounds();
  scale = fitScale(b.width(), b.height(), numberAttr(*dotsXML_, "maxwidth", kAreaWidth),
                    numberAttr(*dotsXML_, "maxheight", kAreaHeight));
  pLeftGroup->xScale = pLeftGroup->yScale = scale;
  pRightGroup->xScale = pRightGroup->yScale = scale;

  for (std::size_t i = 0; i < colours_.size(); ++i) {
    const XmlNode& dot = *colours_[i];
    auto pal = picture(roundGroup.get(), games::textOf(dot), numberAttr(dot, "width", 50), numberAttr(dot, "height", 50));
    pal->name = "palettedot" + std::to_string(i + 1);
    const pf::Point at = placeOf(dot);
    pal->x = at.x;
    pal->y = at.y;
    // Palette dots sit outside the scaled grids, so they need the scale themselves. makeCopy takes
    // it over, and a copy therefore matches the dots in the grid.
    pal->xScale = pal->yScale = scale;
    const int colour = static_cast<int>(i + 1);
    scope.addEventListener(pal, "touch", [this, colour](pf::Event& e) {
      if (e.phase == pf::phase::began && !rounds.pGameFinished) makeCopy(colour, e);
      return true;
    });
    pMenu.push_back(pal);
  }
  for (const auto& d : pDots) {
    d->xScale = d->yScale = 0.0001;
    pf::TweenSpec pop;
    // Scale 1 is relative to the group, which already carries the fitted scale.
    pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    pop.time = 500;
    pop.delay = 1;
    pop.easing = "outElastic";
    scope.transitionTo(d, std::move(pop));
  }
}

// pCreatedDots owns the copy and the handlers keep a weak pointer, so erasing it from the list is
// enough to disarm them. The origin is the palette dot's place, where sendBack returns it.
void SimetryColorDots::makeCopy(int colour, const pf::Event& e) {
  const XmlNode& dot = *colours_[static_cast<std::size_t>(colour - 1)];
  const pf::ObjectPtr& pal = pMenu[static_cast<std::size_t>(colour - 1)];
  auto copy = std::make_shared<Copy>();
  copy->colour = colour;
  copy->origin = {pal->x, pal->y};
  copy->picture = picture(roundGroup.get(), games::textOf(dot), numberAttr(dot, "width", 50), numberAttr(dot, "height", 50));
  copy->picture->name = "dotcopy" + std::to_string(colour);
  copy->picture->x = pal->x;
  copy->picture->y = pal->y;
  copy->picture->xScale = copy->picture->yScale = pal->xScale;
  pCreatedDots.push_back(copy);
  std::weak_ptr<Copy> weak = copy;
  // Gives the copy only while it exists, its picture is still in a group and the game is not
  // finished. Every handler below asks again, since any of these can change in the middle of a
  // drag.
  auto held = [this, weak]() -> std::shared_ptr<Copy> {
    auto c = weak.lock();
    return c && c->picture->parent() && !rounds.pGameFinished ? c : nullptr;
  };
  pf::DragSpec drag;
  drag.toFront = true;
  // With follow off, the moved handler is what places the picture, so a copy that held() refuses
  // stays where it is.
  drag.follow = false;
  drag.canBegin = [held] { return held() != nullptr; };
  drag.began = [this, held](const pf::Event&) {
    auto c = held();
    if (!c) return;
    pf::TweenSpec lift;
    lift.set(pf::prop::alpha, kLiftAlpha);
    lift.time = kLiftMs;
    scope.transitionTo(c->picture, std::move(lift));
    // Lifting a dot out of a cell frees the cell on both sides and gives it back its empty name.
    // Otherwise dropCopy would count it as taken and the dot could not return to it.
    if (c->cell >= 0) {
      Cell& cell = pWhiteDots[static_cast<std::size_t>(c->cell)];
      cell.dot.reset();
      cell.picture->name = cellName(cell.solution);
      c->cell = -1;
    }
  };
  drag.moved = [held](const pf::Event&, pf::Point to) {
    if (auto c = held()) {
      c->picture->x = to.x;
      c->picture->y = to.y;
    }
  };
  drag.ended = [this, held](const pf::Event&) {
    if (auto c = held()) dropCopy(c);
  };
  // The finger that made the copy carries it on.
  if (auto d = scope.drag(copy->picture, std::move(drag))) d->start(e);
}

// Cells lie in a scaled group and the copy does not, so both are compared by their centres in
// content coordinates. The colour plays no part here: a wrong dot may be put down and stays until
// checkResult.
void SimetryColorDots::dropCopy(const std::shared_ptr<Copy>& copy) {
  std::vector<pf::Point> cells;
  for (const auto& c : pWhiteDots) {
    const pf::Bounds b = c.picture->contentBounds();
    cells.push_back({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
  }
  const pf::Bounds b = copy->picture->contentBounds();
  const pf::Point at{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  const auto near = drops.nearestFree(cells, at, [this](std::size_t i) { return !pWhiteDots[i].dot; });
  if (!near) {
    sendBack(copy);
    return;
  }
  Cell& cell = pWhiteDots[*near];
  // The copy is a child of roundGroup, so the chosen centre has to be converted before it can
  // serve as a tween target.
  const pf::Point target = roundGroup->contentToLocal(cells[*near].x, cells[*near].y);
  // The cell is taken before the dot starts gliding, so another copy dropped meanwhile cannot
  // choose it.
  cell.dot = copy->picture;
  cell.picture->name = "filledcell";
  copy->cell = static_cast<int>(*near);
  // The dot keeps its scale in the cell.
  drops.putDown([this, picture = copy->picture, target] {
    pf::TweenSpec t;
    t.set(pf::prop::x, target.x).set(pf::prop::y, target.y).set(pf::prop::alpha, 1);
    t.time = kSnapMs;
    t.easing = "outQuad";
    scope.transitionTo(picture, std::move(t));
  });
}

// Clears only the copy's side of the link; a caller that takes it from a cell has to reset the
// cell's dot itself. The copy stays in pCreatedDots until the way back is complete, then picture
// and entry go together.
void SimetryColorDots::sendBack(const std::shared_ptr<Copy>& copy) {
  copy->cell = -1;
  std::weak_ptr<Copy> weak = copy;
  pf::TweenSpec t;
  t.set(pf::prop::x, copy->origin.x).set(pf::prop::y, copy->origin.y).set(pf::prop::alpha, 1);
  t.time = kReturnMs;
  t.easing = "outQuad";
  t.onComplete = [this, weak] {
    auto c = weak.lock();
    if (!c) return;
    removeDisplayObject(c->picture);
    std::erase(pCreatedDots, c);
  };
  scope.transitionTo(copy->picture, std::move(t));
}

void SimetryColorDots::checkResult() {
  // Without cells the loop below would find no fault and count as a win.
  if (rounds.pGameFinished || pWhiteDots.empty()) return;
  bool solved = true;
  // The loop does not stop at the first fault. With two right dots, one wrong and one empty cell,
  // the wrong dot goes back, the right ones stay and the answer counts as wrong.
  for (auto& cell : pWhiteDots) {
    if (!cell.dot) {
      solved = false;
      continue;
    }
    auto copy = std::find_if(pCreatedDots.begin(), pCreatedDots.end(),
                             [&](const auto& c) { return c->picture == cell.dot; });
    if (copy == pCreatedDots.end() || (*copy)->colour == cell.solution) continue;
    solved = false;
    // The cell is emptied first, so it can take a new dot while the wrong one is still on its way
    // back.
    cell.dot.reset();
    cell.picture->name = cellName(cell.solution);
    sendBack(*copy);
  }
  if (!solved) {
    wrongAnswer(true);
    return;
  }
  for (const auto& cell : pWhiteDots) {
    const pf::Bounds b = cell.picture->contentBounds();
    // The cell's centre is converted from content coordinates to those of roundGroup, as in
    // dropCopy, so the scale and place of the mirror grid are accounted for.
    const pf::Point at = roundGroup->contentToLocal((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    showStars(at.x, at.y);
  }
  for (const auto& d : pDots) {
    pf::TweenSpec shrink;
    shrink.set(pf::prop::xScale, 0.0001).set(pf::prop::yScale, 0.0001);
    shrink.time = 200;
    scope.transitionTo(d, std::move(shrink));
  }
  roundWon();
}

}  // namespace nolu
