/*
 * Runs a puzzle whose strips are dragged along one row until each lies on its own slot.
 * buildFixedParts reads the label style, the mask and a mixed list of pictures; buildRound then
 * cuts the next picture into as many strips as the puzzle has labels and gives each a drag. A
 * release goes to onDrop, which works out the new slots with shift, moves the strips and, once all
 * are home, calls celebrate and roundWon. Slots and strip ids count from 1, while pSquares and
 * pPuzzlePieces are indexed from 0.
 */
#include "core/booksystem/scenegames/sortimagebynumbers.h"

#include "core/booksystem/booknumber.h"
#include "platform/names.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/imagesize.h"
#include "util/globalhelpers.h"
#include "util/tablehelper.h"

namespace nolu {

SortImageByNumbers::SortImageByNumbers() : LearningGame("sortimagebynumbers") {}

// The x is the slot's left edge, because a strip's group has its origin there. With 4 strips each
// is 192 wide and the slots start at -384, -192, 0 and 192.
double SortImageByNumbers::slotX(int k, int n) { return kPictureW / n * (k - 1) - kPictureW / 2; }

// Here strip is an index from 0 and target a slot from 1. With slots {3, 1, 2}, dropping strip 0
// on slot 1 turns the 1 into 2 and the 2 into 3, then writes 1 for the strip itself: {1, 2, 3}.
// The slots stay a permutation, and a target equal to the old slot changes nothing.
void SortImageByNumbers::shift(std::vector<int>& slots, int strip, int target) {
  const int c = slots[static_cast<std::size_t>(strip)];
  for (auto& s : slots) {
    if (target < c && s >= target && s <= c - 1) ++s;
    else if (target > c && s >= c + 1 && s <= target) --s;
  }
  slots[static_cast<std::size_t>(strip)] = target;
}

std::vector<XmlNodePtr> SortImageByNumbers::choosePuzzles(int level) const {
  if (!pItemXML) return {};
  // Always by level, a lone puzzle too.
  games::PuzzleDeck::Choice c;
  c.level = level;
  c.loneServesEveryLevel = false;
  c.shuffle = numberAttr(*pItemXML, "random", 0) == 1;
  // The message is given only when a puzzle was found to play instead.
  c.fallBack = [this, level](const XmlNodePtr& instead) {
    if (instead) diagnostic("no puzzle at level " + std::to_string(level) + ": playing the first one");
  };
  return games::PuzzleDeck::chosen(pItemXML->child("puzzles"), c);
}

void SortImageByNumbers::buildFixedParts() {
  if (!pItemXML) return;
  textStyle_ = pItemXML->child("textstyle");
  if (auto bgs = pItemXML->child("backgrounds")) {
    maskFile_ = bgs->attrOr("mask");
    std::vector<std::string> files;
    for (const auto& b : bgs->childList("background")) files.push_back(games::textOf(*b));
    // Mixed once for the whole game: the rounds then walk through this order with
    // backgroundCursor.
    pBackgrounds = TableHelper::unsortTable(files);
  }
  if (pBackgrounds.empty()) diagnostic("no background pictures");
  backgroundCursor = 0;
}

void SortImageByNumbers::clearRound() {
  // The celebration ids live in the strips, so the timers must be cancelled before the list is
  // emptied.
  for (auto& s : pPuzzlePieces) scope.cancelTimer(s.celebration);
  for (auto id : tweens_) scope.cancelTween(id);
  tweens_.clear();
  pPuzzlePieces.clear();
  pSquares.clear();
  labels.clear();
}

void SortImageByNumbers::buildRound(const XmlNode& puzzle) {
  // The number of labels decides the number of strips. If explode gives no list, one empty label
  // stands in, so there is still one strip.
  labels = TableHelper::explode(",", games::textOf(puzzle)).value_or(std::vector<std::string>{""});
  const int n = static_cast<int>(labels.size());
  std::string backgroundFile;
  if (!pBackgrounds.empty()) {
    // The cursor counts from 1, with 0 meaning that no picture was used yet. With 3 pictures it
    // runs 1, 2, 3, 1, so a picture returns only after the others had their turn.
    backgroundCursor = backgroundCursor % pBackgrounds.size() + 1;
    backgroundFile = pBackgrounds[backgroundCursor - 1];
  }
  const std::vector<int> start = TableHelper::unsortedTable(n);
  for (int k = 1; k <= n; ++k) pSquares.push_back(slotX(k, n));
  const double w = kPictureW / n;
  // Faint marks of the slots' middles under the strips: what the end-to-end runs drop onto.
  for (int k = 1; k <= n; ++k) {
    auto mark = pf::newRect(roundGroup.get(), pSquares[static_cast<std::size_t>(k - 1)] + w / 2, 0, 4, 4);
    mark->alpha = 0.01;
    mark->name = "slot" + std::to_string(k);
  }
  // The mask covers the whole picture: squeezed to one slice, it frames that slice.
  const std::string maskPath = pResourcePath + maskFile_;
  const pf::ImageSize ms = pf::readImageSize(pf::engine().storage().pathFor(maskPath, pBasePath));
  for (int i = 1; i <= n; ++i) {
    Strip s;
    s.id = i;
    s.currentSquare = start[static_cast<std::size_t>(i - 1)];
    s.group = pf::newGroup(roundGroup.get());
    s.group->name = "stripgroup" + std::to_string(i);
    // The clip and the mask sit on this inner group, so that they do not cut the label and the hit
    // box, which are added to the strip's group.
    auto slice = pf::newGroup(s.group.get());
    // Only the slice shows and takes touches, not the rest of the picture under the mask.
    slice->clip = pf::Bounds{0, -kPictureH / 2, w, kPictureH / 2, false};
    auto pic = picture(slice.get(), backgroundFile, kPictureW, kPictureH);
    // Moves the picture's middle so that slice i falls between 0 and w. With 4 strips, strip 3 has
    // its picture at x 0, spanning -384 to 384, and shows the part from 0 to 192.
    pic->x = kPictureW / 2 - (i - 1) * w;
    // An unreadable mask size would mean a division by zero in the scales, so the slice then goes
    // without a mask.
    if (!maskFile_.empty() && ms.width > 0 && ms.height > 0) {
      auto m = std::make_shared<pf::Mask>();
      m->file = maskPath;
      m->dir = pBasePath;
      m->x = w / 2;
      m->y = 0;
      m->xScale = w / ms.width;
      m->yScale = kPictureH / ms.height;
      slice->mask = m;
    }
    if (textStyle_) {
      if (auto* t = dynamic_cast<SimpleTextItem*>(addItem("simpletext", "label" + std::to_string(i), textStyle_, s.group.get()))) {
        t->changeText(labels[static_cast<std::size_t>(i - 1)]);
        t->pDisplayGroup->x = w / 2 + numberAttr(*textStyle_, "left", 0);
        t->pDisplayGroup->y = numberAttr(*textStyle_, "top", 0);
        if (const std::string_view* colour = textStyle_->attr("fontcolor")) {
          const Rgb c = hex2rgb(colour);
          t->setTextColor(c.r, c.g, c.b);
        }
        // A hidden label is still kept in the strip; celebrate then places the stars in the
        // strip's middle instead of on the label.
        if (numberAttr(*textStyle_, "visible", 1) == 0) t->pDisplayGroup->isVisible = false;
        s.label = t;
      }
    }
    // The slice's own box, by which a strip is found and held.
    s.hit = pf::newRect(s.group.get(), w / 2, 0, w, kPictureH);
    s.hit->alpha = 0.01;
    s.hit->name = "strip" + std::to_string(i);
    s.group->x = pSquares[static_cast<std::size_t>(s.currentSquare - 1)];
    s.group->y = 0;
    pPuzzlePieces.push_back(s);
  }
  for (std::size_t i = 0; i < pPuzzlePieces.size(); ++i) {
    // A strip slides along the row only.
    pf::DragSpec drag;
    drag.toFront = true;
    // With follow off, the moved handler below places the strip: it takes over x alone, so y stays
    // 0.
    drag.follow = false;
    // The handlers hold the strip's index, not its address, and test it against the list because
    // clearRound empties that list.
    drag.canBegin = [this, i] { return i < pPuzzlePieces.size() && !rounds.pGameFinished; };
    drag.began = [this, i](const pf::Event&) {
      pf::TweenSpec lift;
      lift.set(pf::prop::alpha, 0.6).set(pf::prop::xScale, 1.1).set(pf::prop::yScale, 1.1);
      lift.time = kMoveMs;
      lift.easing = "outCubic";
      tweens_.push_back(scope.transitionTo(pPuzzlePieces[i].group, std::move(lift)));
    };
    drag.moved = [this, i](const pf::Event&, pf::Point to) {
      if (i < pPuzzlePieces.size() && !rounds.pGameFinished) pPuzzlePieces[i].group->x = to.x;
    };
    drag.ended = [this, i](const pf::Event&) {
      if (i < pPuzzlePieces.size() && !rounds.pGameFinished) onDrop(i);
    };
    scope.drag(pPuzzlePieces[i].group, std::move(drag));
  }
}

void SortImageByNumbers::onDrop(std::size_t i) {
  Strip& s = pPuzzlePieces[i];
  std::vector<double> xs = pSquares;
  std::size_t t = 0;
  // Compares left edges, and a tie keeps the lower slot. With 4 strips, a release at x -100 is 92
  // from slot 2 and 100 from slot 3, so slot 2 is taken.
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < xs.size(); ++k)
    if (std::abs(xs[k] - s.group->x) < best) {
      best = std::abs(xs[k] - s.group->x);
      t = k;
    }
  // Works on a copy, so that the loop below can tell old slots from new ones and moves only the
  // strips whose slot changed.
  std::vector<int> slots;
  for (const auto& p : pPuzzlePieces) slots.push_back(p.currentSquare);
  shift(slots, static_cast<int>(i), static_cast<int>(t + 1));
  for (std::size_t k = 0; k < pPuzzlePieces.size(); ++k) {
    Strip& p = pPuzzlePieces[k];
    const bool moved = p.currentSquare != slots[k];
    p.currentSquare = slots[k];
    // The dropped strip is left to the tween home below, which it needs even when its slot is
    // unchanged.
    if (k == i || !moved) continue;
    pf::TweenSpec move;
    move.set(pf::prop::x, pSquares[static_cast<std::size_t>(p.currentSquare - 1)]);
    move.time = kMoveMs;
    move.easing = "outCubic";
    tweens_.push_back(scope.transitionTo(p.group, std::move(move)));
  }
  pf::TweenSpec home;
  // Besides the place, this undoes the fading and the growth that the start of the drag gave the
  // strip.
  home.set(pf::prop::x, pSquares[t]).set(pf::prop::y, 0).set(pf::prop::alpha, 1);
  home.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  home.time = kMoveMs;
  home.easing = "outCubic";
  tweens_.push_back(scope.transitionTo(s.group, std::move(home)));
  roundGroup->toFront(s.group.get());
  playSound("snap");
  // Judged by slot numbers, which are already final here, not by positions, which are still
  // moving.
  const bool solved = std::all_of(pPuzzlePieces.begin(), pPuzzlePieces.end(),
                                  [](const Strip& p) { return p.currentSquare == p.id; });
  if (!solved) return;
  celebrate();
  roundWon();
}

void SortImageByNumbers::celebrate() {
  for (std::size_t k = 0; k < pPuzzlePieces.size(); ++k) {
    // The strips take turns from left to right: with 4 of them at 150, 300, 450 and 600 ms. The
    // first turn comes after the 100 ms move home, so the x read for the stars is the final one.
    pPuzzlePieces[k].celebration = scope.performWithDelay(150.0 * static_cast<double>(k + 1), [this, k] {
      if (k >= pPuzzlePieces.size()) return;
      Strip& s = pPuzzlePieces[k];
      s.celebration = 0;
      double x = kPictureW / pPuzzlePieces.size() / 2, y = 0;
      if (s.label && s.label->pDisplayGroup) {
        auto lg = s.label->pDisplayGroup;
        s.label->setTextColor(0x2f / 255.0, 0x8f / 255.0, 0);
        lg->xScale = lg->yScale = 0.6;
        pf::TweenSpec pop;
        pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
        pop.time = 1000;
        pop.easing = "outElastic";
        tweens_.push_back(scope.transitionTo(lg, std::move(pop)));
        if (lg->isVisible) {
          x = lg->x;
          y = lg->y;
        }
      }
      // The same spot is given twice: within the strip's group, and with the strip's own x added,
      // as seen from the row.
      stars.show(s.group.get(), {x, y}, {s.group->x + x, y});
      // The stars are shown in the strip's group, so the label is brought forward again.
      if (s.label && s.label->pDisplayGroup) s.group->toFront(s.label->pDisplayGroup.get());
    });
  }
}

}  // namespace nolu
