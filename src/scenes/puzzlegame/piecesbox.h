#pragma once
// The jigsaw's pieces box: the vertical strip at the left of the board holding the pieces not
// yet taken, one under another at their box scale in a scroll view. A drag that starts up or
// down scrolls it, one that starts sideways pulls the piece out onto the board; the gap a piece
// leaves closes, and a piece dropped back on the box takes the slot its height gives it.
#include <memory>
#include <vector>

#include "platform/drag.h"
#include "platform/geometry.h"
#include "platform/scope.h"
#include "platform/scrollview.h"

namespace nolu::jigsaw {

// One piece of the puzzle (a snapshot of the picture under its mask).
struct Piece {
  int pId = 0;                         // its number k, also its own snap point's
  std::shared_ptr<pf::Image> image;    // named "piece" + k
  bool pInScroll = true;               // in the box
  bool pPlaced = false;                // on its own snap point, for good
  int pSnapPoint = 0;                  // the snap point it holds, 0 for none
  double pRealWidth = 0, pRealHeight = 0;  // its box test rectangle
  double fullHeight = 0;               // the height of its layout rectangle
  pf::TweenId slotMove = 0;            // its move to a slot of the box, while it runs
  pf::TweenId glide = 0;               // its glide onto a snap point, while it runs
  // The finger on it: the movement added up since the press, the last point, the offset.
  double a = 0, b = 0;
  pf::Point last, offset;
  pf::DragPtr drag;
};

enum class PullOut { Undecided, Horizontal, Vertical };
// The decision for movement added up as a across and b down: none below a length of 7, then
// horizontal when b is 0 or a / b is above 0.5.
PullOut pullOutDecision(double a, double b);
// The centre of slot k (1, 2, ...) down the box's content, and the scrollable height of m pieces.
inline double slotY(int k, double pitch) { return (k - 1) * pitch + pitch / 2; }
inline double scrollHeightFor(int m, double pitch) { return m * pitch + pitch / 2; }
// Two intervals overlap, touching included.
inline bool intervalsOverlap(double p1, double p2, double b1, double b2) {
  return (p1 <= b1 && b1 <= p2) || (b1 <= p1 && p1 <= b2);
}

class PiecesBox {
 public:
  static constexpr double kDecideAfter = 7, kPadding = 20, kSlotMoveMs = 400;

  struct Geometry {
    double left = 0, top = 0, width = 0, height = 0;  // in the board's frame
    double pitch = 0;      // the slot pitch, the layout's piecewidth
    double initscale = 1;  // a piece's scale in the box
  };

  // The box in the board (its scroll view inserted there now); its moves go through scope.
  PiecesBox(pf::Scope& scope, pf::Group& board, const Geometry& g, std::vector<Piece>& pieces);

  pf::ScrollView& view() const { return *view_; }
  const pf::ScrollViewPtr& viewPtr() const { return view_; }
  const Geometry& geometry() const { return g_; }

  // Puts every piece into the box at once: slot k takes piece order[k - 1] (a number 1 to n).
  void fill(const std::vector<int>& order);
  // The pieces in the box, top first.
  std::vector<Piece*> getSortedScrollItems() const;
  int count() const;
  // Closes gaps: the k-th piece from the top moves to slot k (one with a move running is left
  // to it), the scrollable height follows the count and a scroll past the last slot is undone.
  void sortScrollView();
  // Whether the piece's test rectangle overlaps the box on the screen; a missing piece never does.
  bool overlapScrollView(const Piece* p) const;
  // The piece's test rectangle in content coordinates: pRealWidth by pRealHeight on its centre.
  pf::Bounds testRect(const Piece& p) const;
  // Out onto the board at full size, at the same place on the screen.
  void takeOut(Piece& p);
  // Back into the box from where it was let go: it takes the slot its height gives it.
  void dropBack(Piece& p);
  // The slot move that a re-sort starts for a piece, until it is done.
  void cancelSlotMoves();

 private:
  void moveToSlot(Piece& p, int slot);

  pf::Scope& scope_;
  pf::Group& board_;
  Geometry g_;
  std::vector<Piece>& pieces_;
  pf::ScrollViewPtr view_;
};

}  // namespace nolu::jigsaw
