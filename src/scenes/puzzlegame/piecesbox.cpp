/*
 * Keeps the untaken pieces in a scroll view and lines them up by their heights. The box owns no
 * pieces: it works on the screen's vector, where pInScroll alone says who is in the box, and the
 * order is worked out afresh from the images' y whenever it is needed. takeOut and dropBack change
 * the parent and the flag together, and sortScrollView then sends the pieces to their slots. One
 * tween at most runs for a piece's slot, and its id stays in slotMove until it ends or is
 * cancelled.
 */
#include "scenes/puzzlegame/piecesbox.h"

#include <algorithm>
#include <cmath>

#include "platform/displayobject.h"
#include "platform/names.h"
#include "platform/tween.h"

namespace nolu::jigsaw {

PullOut pullOutDecision(double a, double b) {
  if (std::sqrt(a * a + b * b) < PiecesBox::kDecideAfter) return PullOut::Undecided;
  // Movement of 6 across and 8 down has length 10 and ratio 0.75, so it pulls the piece out; 3
  // across and 8 down has ratio 0.375 and scrolls. Testing b == 0 first avoids the division by
  // zero.
  return (b == 0 || a / b > 0.5) ? PullOut::Horizontal : PullOut::Vertical;
}

PiecesBox::PiecesBox(pf::Scope& scope, pf::Group& board, const Geometry& g, std::vector<Piece>& pieces)
    : scope_(scope), board_(board), g_(g), pieces_(pieces) {
  pf::ScrollViewOptions o;
  o.left = g.left;
  o.top = g.top;
  o.width = g.width;
  o.height = g.height;
  o.horizontalScrollDisabled = true;
  o.topPadding = o.bottomPadding = kPadding;
  o.scrollHeight = scrollHeightFor(0, g.pitch);
  o.parent = &board;
  view_ = pf::newScrollView(o);
  view_->name = "piecesbox";
}

void PiecesBox::fill(const std::vector<int>& order) {
  int slot = 0;
  for (int n : order) {
    // A number outside the pieces is passed over before the slot is counted, so it leaves no gap.
    if (n < 1 || n > static_cast<int>(pieces_.size())) continue;
    Piece& p = pieces_[static_cast<std::size_t>(n - 1)];
    ++slot;
    view_->insertContent(p.image);
    p.image->x = g_.width / 2;
    p.image->y = slotY(slot, g_.pitch);
    p.image->xScale = p.image->yScale = g_.initscale;
    p.pInScroll = true;
  }
  view_->setScrollHeight(scrollHeightFor(count(), g_.pitch));
}

int PiecesBox::count() const {
  return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.pInScroll; }));
}

std::vector<Piece*> PiecesBox::getSortedScrollItems() const {
  std::vector<Piece*> in;
  for (auto& p : pieces_)
    if (p.pInScroll && p.image) in.push_back(&p);
  // Stable, so pieces at the same height keep the order of their numbers.
  std::stable_sort(in.begin(), in.end(), [](const Piece* x, const Piece* y) { return x->image->y < y->image->y; });
  return in;
}

void PiecesBox::moveToSlot(Piece& p, int slot) {
  // The running move keeps its old target even if the slot has changed since; a later sort
  // corrects it, unless the caller cancels the moves first as dropBack does.
  if (p.slotMove) return;  // left to the move already running
  const double x = g_.width / 2, y = slotY(slot, g_.pitch);
  // A piece already at rest in its slot gets no tween, which lets the screen call the sort at
  // every move of a finger.
  if (p.image->x == x && p.image->y == y && p.image->xScale == g_.initscale && p.image->yScale == g_.initscale) return;
  pf::TweenSpec t;
  t.set(pf::prop::x, x).set(pf::prop::y, y).set(pf::prop::xScale, g_.initscale).set(pf::prop::yScale, g_.initscale);
  t.time = kSlotMoveMs;
  t.easing = "outQuad";
  Piece* piece = &p;
  // A zero id lets the next sort move the piece again. The pointer stays good as long as the
  // pieces' vector does not reallocate.
  t.onComplete = [piece] { piece->slotMove = 0; };
  p.slotMove = scope_.transitionTo(p.image, std::move(t));
}

void PiecesBox::sortScrollView() {
  const auto sorted = getSortedScrollItems();
  for (std::size_t i = 0; i < sorted.size(); ++i) moveToSlot(*sorted[i], static_cast<int>(i) + 1);
  const int m = static_cast<int>(sorted.size());
  view_->setScrollHeight(scrollHeightFor(m, g_.pitch));
  const double y = view_->getContentPosition().y;
  const double lastCentre = (m - 1) * g_.pitch + g_.pitch / 2;
  // The position gets more negative as the content goes up. With 5 pieces and a pitch of 100 the
  // last centre is 450, so a scroll at -500 goes back to -250, two slots short of it.
  if (y < -lastCentre) view_->scrollToPosition(std::nullopt, -lastCentre + 2 * g_.pitch, 200);
}

pf::Bounds PiecesBox::testRect(const Piece& p) const {
  const pf::Point c = p.image->parent() ? p.image->parent()->localToContent(p.image->x, p.image->y)
                                        : pf::Point{p.image->x, p.image->y};
  pf::Bounds b;
  b.add(c.x - p.pRealWidth / 2, c.y - p.pRealHeight / 2);
  b.add(c.x + p.pRealWidth / 2, c.y + p.pRealHeight / 2);
  return b;
}

bool PiecesBox::overlapScrollView(const Piece* p) const {
  if (!p || !p->image || p->image->isDestroyed()) return false;
  const pf::Bounds r = testRect(*p);
  // The box's corners are brought into content coordinates like the piece's rectangle, since the
  // piece may have the board or the scroll content as its parent.
  const pf::Point a = board_.localToContent(g_.left, g_.top);
  const pf::Point z = board_.localToContent(g_.left + g_.width, g_.top + g_.height);
  return intervalsOverlap(r.xMin, r.xMax, a.x, z.x) && intervalsOverlap(r.yMin, r.yMax, a.y, z.y);
}

void PiecesBox::takeOut(Piece& p) {
  // The slot move aims at a place in the box's frame and at the box scale, so it has to end before
  // the piece changes its parent.
  scope_.cancelTween(p.slotMove);
  p.slotMove = 0;
  p.pInScroll = false;
  board_.insert(p.image, true);
  p.image->xScale = p.image->yScale = 1;
}

void PiecesBox::cancelSlotMoves() {
  for (auto& p : pieces_) {
    scope_.cancelTween(p.slotMove);
    p.slotMove = 0;
  }
}

void PiecesBox::dropBack(Piece& p) {
  view_->content().insert(p.image, true);
  // Moves under way would be left alone by the sort and end in slots chosen without this piece.
  // The image is already in the content here, so its y can be compared with the others.
  cancelSlotMoves();
  // Set before the sort, which looks at flagged pieces only.
  p.pInScroll = true;
  sortScrollView();
}

}  // namespace nolu::jigsaw
