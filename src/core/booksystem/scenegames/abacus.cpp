/*
 * Plays rounds in which beads are slid along bars until each row shows its number. readPuzzle()
 * settles the numbers, roundTargets() picks one per row, and buildRound() makes the rows with
 * their drags. A drag goes through slideBead() to the static slide(), which works on plain
 * positions; checkResult() then compares count() with each target. Bead k sits at index k - 1
 * throughout, with bead 1 rightmost.
 */
#include "core/booksystem/scenegames/abacus.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "util/tablehelper.h"

namespace nolu {

Abacus::Abacus() : LearningGame("abacus") {}

std::string Abacus::resourcePathFor(const std::string& layerPath) const {
  return layerPath + (pItemXML ? pItemXML->attrOr("resourcepath") : std::string());
}

std::optional<Abacus::Puzzle> Abacus::readPuzzle(const XmlNode& el, std::string* why) {
  Puzzle p;
  // Whole numbers that stay ints; the checks below bring them into the abacus's range.
  constexpr int kLimit = 1000000;
  // Fractions are cut downwards before the range is applied, so 3.7 becomes 3.
  p.min = wholeIn(std::floor(numberAttr(el, "min", 1)), -kLimit, kLimit);
  p.max = wholeIn(std::floor(numberAttr(el, "max", kBeads)), -kLimit, kLimit);
  p.numrows = wholeIn(std::floor(numberAttr(el, "numrows", 1)), -kLimit, kLimit);
  std::string said;
  // A row holds nine beads: larger targets could never be shown, negative ones neither.
  if (p.max > kBeads) {
    said = "targets above " + std::to_string(kBeads) + " cannot be shown: max " + std::to_string(p.max) +
           " is taken as " + std::to_string(kBeads);
    p.max = kBeads;
  }
  if (p.min < 0) {
    said = "targets below 0 cannot be shown: min " + std::to_string(p.min) + " is taken as 0";
    p.min = 0;
  }
  std::optional<Puzzle> out = p;
  // Tested after the mending above, so min 10 with max 12 is refused: max has become 9. The
  // refusal then replaces the note about the mending.
  if (p.min > p.max) {
    said = "no target from min " + std::to_string(p.min) + " to max " + std::to_string(p.max) + ": puzzle left out";
    out.reset();
  } else if (p.numrows < 1) {
    said = "numrows " + std::to_string(p.numrows) + " gives no row: puzzle left out";
    out.reset();
  }
  if (why) *why = said;
  return out;
}

std::vector<int> Abacus::roundTargets(const Puzzle& p) {
  std::vector<int> numbers;
  for (int n = p.min; n <= p.max; ++n) numbers.push_back(n);
  numbers = TableHelper::unsortTable(numbers);
  // A range smaller than numrows gives fewer rows: min 5, max 6 and numrows 4 make two.
  if (static_cast<int>(numbers.size()) > p.numrows) numbers.resize(static_cast<std::size_t>(p.numrows));
  return numbers;
}

// Expects beads in order and at least a bead's width apart, and keeps them so. Neighbouring limits
// also lie 72 apart, so a pushed bead cannot leave its own track. From rest, bead 3 sent to 100
// pushes bead 2 from 20 to 172 and bead 1 from 92 to 244.
void Abacus::slide(std::array<double, kBeads>& xs, int k, double wanted) {
  if (k < 1 || k > kBeads) return;
  double& bead = xs[static_cast<std::size_t>(k - 1)];
  if (wanted > bead) {
    bead = std::min(wanted, rightLimit(k));
    // Beads to the right (lower numbers) are pushed ahead, each a bead's width on.
    for (int j = k - 1; j >= 1; --j)
      xs[static_cast<std::size_t>(j - 1)] = std::max(xs[static_cast<std::size_t>(j - 1)], xs[static_cast<std::size_t>(j)] + kBeadWidth);
  } else {
    // Leftward moves stop at the rest place and push the higher numbers, which lie to the left.
    bead = std::max(wanted, startX(k));
    for (int j = k + 1; j <= kBeads; ++j)
      xs[static_cast<std::size_t>(j - 1)] =
          std::min(xs[static_cast<std::size_t>(j - 1)], xs[static_cast<std::size_t>(j - 2)] - kBeadWidth);
  }
}

// Each bead is measured against its own right limit. Bead 1 has its limit at 362, so it counts at
// 343 (19 short) but not at 342 (20 short).
int Abacus::count(const std::array<double, kBeads>& xs) {
  int n = 0;
  for (int k = 1; k <= kBeads; ++k)
    if (rightLimit(k) - xs[static_cast<std::size_t>(k - 1)] < kCountSlack) ++n;
  return n;
}

std::array<double, Abacus::kBeads> Abacus::Row::positions() const {
  std::array<double, kBeads> xs{};
  for (int k = 1; k <= kBeads; ++k) {
    const auto& b = beads[static_cast<std::size_t>(k - 1)];
    // An empty slot is taken to be at rest, so it never adds to the count.
    xs[static_cast<std::size_t>(k - 1)] = b ? b->x : startX(k);
  }
  return xs;
}

void Abacus::buildFixedParts() {
  // The frame's centre is the game group's origin, the area's top-left corner.
  auto frame = pf::newImage(pGameGroup.get(), pResourcePath + "abacusframe.png", pBasePath, 964, 610);
  if (frame) frame->name = "abacusframe";
}

bool Abacus::isPlayable(const XmlNode& puzzle, bool report) const {
  std::string why;
  // Uses the same reading as buildRound(), so a puzzle accepted here also gets its rows there.
  auto p = readPuzzle(puzzle, &why);
  if (report && !why.empty()) diagnostic(why);
  return p.has_value();
}

void Abacus::clearRound() {
  pRows.clear();
  stack.reset();
}

void Abacus::buildRound(const XmlNode& el) {
  auto puzzle = readPuzzle(el);
  if (!puzzle) return;
  const std::vector<int> targets = roundTargets(*puzzle);
  stack = pf::newGroup(roundGroup.get());
  stack->name = "rows";
  const XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
  for (std::size_t r = 0; r < targets.size(); ++r) {
    const int i = static_cast<int>(r) + 1;
    Row row;
    row.target = targets[r];
    row.group = pf::newGroup(stack.get());
    row.group->name = "row" + std::to_string(i);
    row.group->y = kRowStep * static_cast<double>(r);
    // Missing pictures give the frame's stand-ins: the round can still be won, bead by bead.
    picture(row.group.get(), "bar" + std::to_string(i) + ".png", 1049, 72)->name = "bar" + std::to_string(i);
    for (int k = 1; k <= kBeads; ++k) {
      auto bead = picture(row.group.get(), "ball" + std::to_string(i) + ".png", 72, 71);
      bead->isHitTestable = true;  // a transparent stand-in still takes the finger
      bead->x = startX(k);
      bead->name = "ball" + std::to_string(i) + "_" + std::to_string(k);
      pf::DragSpec drag;
      // The drag callbacks hold the row's index, not a reference: `row` is moved into pRows at the
      // end of the loop, and pRows may move its elements as it grows.
      drag.canBegin = [this] { return !rounds.pGameFinished; };
      drag.follow = false;  // the bead slides along its bar, pushing the others
      drag.began = [this, r](const pf::Event&) {
        // A row still going back takes the finger from where it is now.
        if (r >= pRows.size()) return;
        // The whole row is stopped, not just the held bead, since a running tween would pull
        // pushed beads back against the finger.
        for (auto& b : pRows[r].beads)
          if (b) pf::engine().cancelTweens(b.get());
      };
      drag.moved = [this, r, k](const pf::Event&, pf::Point to) {
        if (!rounds.pGameFinished) slideBead(r, k, to.x);
      };
      drag.ended = [this](const pf::Event&) {
        // Without pMustCheck every release is judged, so a row must be set in one slide; pushing
        // bead 3 home brings beads 2 and 1 along.
        if (!pMustCheck) checkResult();
      };
      scope.drag(bead, std::move(drag));
      row.beads[static_cast<std::size_t>(k - 1)] = bead;
    }
    if (auto* text = dynamic_cast<SimpleTextItem*>(addItem("simpletext", "text" + std::to_string(i), style, row.group.get()))) {
      text->changeText(std::to_string(row.target));
      const pf::Point at = placeOf(*style);
      text->pDisplayGroup->x = at.x;
      text->pDisplayGroup->y = at.y;
    }
    pRows.push_back(std::move(row));
  }
  // Measured once all rows are in, so that the stack grows both up and down around its place: a
  // height of 232 puts the first row at -71.
  const double h = stack->localBounds().height();
  stack->x = 62;
  stack->y = 45 - h / 2;
}

void Abacus::slideBead(std::size_t r, int k, double x) {
  if (r >= pRows.size()) return;
  Row& row = pRows[r];
  // Starts from where the beads are now, so a row caught on its way back continues from there.
  auto xs = row.positions();
  slide(xs, k, x);
  for (int j = 1; j <= kBeads; ++j)
    if (auto& b = row.beads[static_cast<std::size_t>(j - 1)]) b->x = xs[static_cast<std::size_t>(j - 1)];
}

void Abacus::checkResult() {
  if (rounds.pGameFinished || pRows.empty()) return;
  bool allRight = true;
  for (auto& row : pRows) {
    // Rows that are right keep their beads; only the wrong ones are sent back. A row with target 0
    // is right while untouched.
    if (count(row.positions()) == row.target) continue;
    allRight = false;
    for (int k = 1; k <= kBeads; ++k) {
      auto& b = row.beads[static_cast<std::size_t>(k - 1)];
      if (!b) continue;
      pf::TweenSpec back;
      back.set(pf::prop::x, startX(k));
      back.time = kResetMs;
      back.easing = "outCubic";
      scope.transitionTo(b, std::move(back));
    }
  }
  if (allRight) {
    roundWon();
  } else if (pMustCheck) {
    // Reached only with pMustCheck; otherwise the beads slide back and no wrong answer is
    // reported.
    wrongAnswer(true);
  }
}

}  // namespace nolu
