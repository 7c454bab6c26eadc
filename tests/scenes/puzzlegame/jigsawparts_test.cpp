// The jigsaw's parts that need no screen: the knob's levels, the picture choice's places, the
// pieces box's pull-out decision, re-sort and scroll height, the piece layout's checks and the
// cutting of a picture into snapshots.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "scenes/puzzlegame/choosepuzzle.h"
#include "scenes/puzzlegame/jigsawcut.h"
#include "scenes/puzzlegame/jigsawlevels.h"
#include "scenes/puzzlegame/piecesbox.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "support/png.h"
#include "support/tempfolders.h"
#include "support/xml.h"

namespace nolu {
namespace {

// Checks the jigsaw's arithmetic and data handling by calling them directly, mostly with tables of
// inputs and expected results. The box tests add a bare board and blank pieces, and move the clock
// only to let pieces glide to their slots. Layout text made by layoutXml feeds the reader, whose
// result feeds the cutter, and the creator test runs that same path from files. Two rules recur:
// positions are centres, not corners, and piece numbers start at 1 and run backwards through the
// layout's items.
struct KnobCase {
  double x;
  int level;
};

TEST(JigsawKnob, PositionGivesLevel) {
  // The levels change every 79 units from 492: 571 is 492 + 79 and gives 2, 808 is 492 + 4 * 79
  // and gives 5. Positions beyond either end keep the end's level.
  for (const KnobCase c : {KnobCase{491, 1}, {570, 1}, {571, 2}, {650, 3}, {729, 4}, {807.9, 4}, {808, 5}, {900, 5}})
    EXPECT_EQ(jigsaw::levelAtKnob(c.x), c.level) << c.x;
  // The resting places are not the band edges: levels 2 to 5 stand at 492 + 63.2 * level, level 1
  // at 492 itself. Each must still fall in its own band, or a knob put back for a stored level
  // would read as another one.
  const double at[] = {492, 618.4, 681.6, 744.8, 808};
  for (int level = 1; level <= 5; ++level) {
    EXPECT_NEAR(jigsaw::knobX(level), at[level - 1], 1e-9) << level;
    EXPECT_EQ(jigsaw::levelAtKnob(jigsaw::knobX(level)), level);
  }
  EXPECT_EQ(jigsaw::gridOf(4).columns, 6);
  EXPECT_EQ(jigsaw::gridOf(4).rows, 4);
  EXPECT_EQ(jigsaw::layoutName(jigsaw::gridOf(4)), "layout6x4.xml");
  EXPECT_EQ(jigsaw::levelOfLayout("layout7x5.xml"), 5);
  // Columns come first in the name, so the turned grid is no level.
  EXPECT_EQ(jigsaw::levelOfLayout("layout5x7.xml"), std::nullopt);
}

struct PlaceCase {
  int picture;
  bool photo;
  int column, row;
};

// Pictures fill columns of two, top then bottom. Without the button, picture 19 has index 18, so
// column 9, row 0; the button takes the first place and moves each picture on by one, so 19 lands
// in row 1 and 20 opens column 10.
TEST(JigsawChoice, PlacesWithAndWithoutThePhotoButton) {
  for (const PlaceCase c : {PlaceCase{1, false, 0, 0}, {2, false, 0, 1}, {3, false, 1, 0}, {19, false, 9, 0},
                            {20, false, 9, 1}, {1, true, 0, 1}, {2, true, 1, 0}, {3, true, 1, 1}, {19, true, 9, 1},
                            {20, true, 10, 0}})
    EXPECT_EQ(ChoosePuzzle::placeOf(c.picture, c.photo), (ChoosePuzzle::Place{c.column, c.row}))
        << c.picture << (c.photo ? " with" : " without") << " the photo button";
  const pf::Point p = ChoosePuzzle::centreOf({2, 1});
  EXPECT_EQ(p.x, 140 + 340 * 2);
  EXPECT_EQ(p.y, 130 + 240);
  EXPECT_EQ(ChoosePuzzle::frameFile(4), "resource/puzzlegame/choosepuzzle/framedone4.png");
  // 0 stands for no level done and gives the plain frame.
  EXPECT_EQ(ChoosePuzzle::frameFile(0), "resource/puzzlegame/choosepuzzle/puzzleframe.png");
}

// a is the sideways distance of the finger, b the distance up or down.
struct PullCase {
  double a, b;
  jigsaw::PullOut out;
};

TEST(JigsawBox, PullOutDecision) {
  using P = jigsaw::PullOut;
  // Nothing is decided below a straight distance of 7: (6, 3) is about 6.7, (6, 4) about 7.2. Past
  // that, sideways is favoured: (5, 8) still pulls the piece out although it went further down
  // than across, while (4, 8) scrolls.
  for (const PullCase c : {PullCase{6, 3, P::Undecided}, {6, 4, P::Horizontal}, {5, 8, P::Horizontal},
                           {4, 8, P::Vertical}, {6.9, 0, P::Undecided}, {7, 0, P::Horizontal}, {0, 7, P::Vertical}})
    EXPECT_EQ(jigsaw::pullOutDecision(c.a, c.b), c.out) << c.a << ", " << c.b;
  EXPECT_TRUE(jigsaw::intervalsOverlap(0, 10, 10, 20));  // touching counts
  EXPECT_FALSE(jigsaw::intervalsOverlap(0, 9.9, 10, 20));
}

class JigsawBoxFixture : public ::testing::Test {
 protected:
  static constexpr double kPitch = 162, kScale = 0.5;
  // Piece k sits at pieces[k - 1]. The vector is filled before the box is built over it and must
  // not grow afterwards, because pointers to its elements are in use.
  void make(int n) {
    board = pf::newGroup(pf::engine().stage());
    pieces.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
      jigsaw::Piece p;
      p.pId = k;
      p.image = std::make_shared<pf::Image>();
      p.image->setSize(200, 180);
      // The real size is much smaller than the image's 200 x 180; the overlap test further down
      // counts on half of this width.
      p.pRealWidth = 40;
      p.pRealHeight = 36;
      pieces.push_back(p);
    }
    box = std::make_unique<jigsaw::PiecesBox>(scope, *board, jigsaw::PiecesBox::Geometry{-80, 105, 180, 750, kPitch, kScale},
                                              pieces);
  }
  void TearDown() override {
    // The box was built with the scope and the board, so it goes first, while both still exist.
    box.reset();
    scope.clear();
  }
  std::vector<int> order() const {
    std::vector<int> out;
    for (auto* p : box->getSortedScrollItems()) out.push_back(p->pId);
    return out;
  }
  // Declared first and so destroyed last: the engine outlives the groups, images and box made in
  // it.
  testing::TempEngine env;
  pf::Scope scope;
  pf::GroupPtr board;
  std::vector<jigsaw::Piece> pieces;
  std::unique_ptr<jigsaw::PiecesBox> box;
};

TEST_F(JigsawBoxFixture, FillsSortsAndKeepsTheHeightOfItsPieces) {
  make(4);
  // The list names pieces from the top slot down, so piece 3 gets slot 1 and piece 2 gets slot 4.
  box->fill({3, 1, 4, 2});
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 4, 2}));
  EXPECT_EQ(pieces[2].image->y, jigsaw::slotY(1, kPitch));
  EXPECT_EQ(pieces[1].image->y, jigsaw::slotY(4, kPitch));
  EXPECT_EQ(pieces[0].image->xScale, kScale);
  // Half a slot of room follows the last piece: 4 * 162 + 81 = 729.
  EXPECT_EQ(box->view().options().scrollHeight, 4 * kPitch + kPitch / 2);

  // Piece 4 pulled out: the gap closes in 400 ms, the box is a slot shorter.
  box->takeOut(pieces[3]);
  EXPECT_EQ(pieces[3].image->parent(), board.get());
  EXPECT_EQ(pieces[3].image->xScale, 1);
  box->sortScrollView();
  // The height changes at once, to 3 * 162 + 81 = 567, before the clock has moved; only the pieces
  // need the time below to glide.
  EXPECT_EQ(box->view().options().scrollHeight, 3 * kPitch + kPitch / 2);
  pf::engine().advance(jigsaw::PiecesBox::kSlotMoveMs + 20);
  EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(pieces[1].image->y, jigsaw::slotY(3, kPitch));

  // Dropped back between the first two: it takes the second slot and shrinks again.
  const pf::Point between = box->view().content().localToContent(box->geometry().width / 2, jigsaw::slotY(1, kPitch) + 40);
  const pf::Point onBoard = board->contentToLocal(between.x, between.y);
  pieces[3].image->x = onBoard.x;
  pieces[3].image->y = onBoard.y;
  EXPECT_TRUE(box->overlapScrollView(&pieces[3]));
  // Dropping back sorts the box by itself; no sortScrollView call is needed here.
  box->dropBack(pieces[3]);
  pf::engine().advance(jigsaw::PiecesBox::kSlotMoveMs + 20);
  EXPECT_EQ(order(), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_EQ(pieces[3].image->xScale, kScale);
  EXPECT_EQ(pieces[3].image->y, jigsaw::slotY(2, kPitch));

  // Every piece out: an empty box half a slot high.
  for (auto& p : pieces) box->takeOut(p);
  box->sortScrollView();
  EXPECT_EQ(box->view().options().scrollHeight, kPitch / 2);
  EXPECT_FALSE(box->overlapScrollView(nullptr));
}

TEST_F(JigsawBoxFixture, APieceFarFromTheBoxDoesNotOverlapIt) {
  make(1);
  box->fill({1});
  box->takeOut(pieces[0]);
  pieces[0].image->x = 600;
  pieces[0].image->y = 480;
  EXPECT_FALSE(box->overlapScrollView(&pieces[0]));
  // Its test rectangle reaching the box's right edge counts, touching included.
  pieces[0].image->x = -80 + 179 + 20;
  EXPECT_TRUE(box->overlapScrollView(&pieces[0]));
}

// A layout of a c x r grid over the 960 x 679 picture, items row by row, with a change made.
std::string layoutXml(int columns, int rows, const std::string& from = "", const std::string& to = "") {
  std::string items;
  // The items' left and top are cell centres: in a 2 x 2 grid a cell is 480 x 339.5 and the first
  // item stands at (240, 169.75).
  const double w = 960.0 / columns, h = 679.0 / rows;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      items += "<item left=\"" + std::to_string((i + 0.5) * w) + "\" top=\"" + std::to_string((j + 0.5) * h) +
               "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
  std::string text = "<layout><puzzle rows=\"" + std::to_string(rows) + "\" columns=\"" + std::to_string(columns) +
                     "\" left=\"590\" top=\"480\" width=\"960\" height=\"679\" initscale=\"0.5\" piecewidth=\"162\">"
                     "<outlines left=\"590\" top=\"480\" width=\"960\" height=\"679\"><file>o.png</file></outlines>"
                     "<pieces>" + items + "</pieces></puzzle><piecesbox left=\"-80\" width=\"181\"/></layout>";
  if (!from.empty()) {
    // Only the first match is changed, which is how one item of four can be spoiled. Text that is
    // not found leaves the layout whole, and the fault case using it then fails.
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

struct FaultCase {
  const char* name;
  std::string xml;
  const char* why;  // a part of the diagnostic
};

TEST(JigsawLayout, AFaultyLayoutIsRefusedWithItsReason) {
  const FaultCase cases[] = {
      {"root", "<puzzle/>", "no layout"},
      {"twopuzzles", layoutXml(2, 2, "</puzzle>", "</puzzle><puzzle/>"), "2 puzzle elements"},
      {"nopuzzle", "<layout><piecesbox left=\"0\" width=\"9\"/></layout>", "0 puzzle elements"},
      {"rowsword", layoutXml(2, 2, "rows=\"2\"", "rows=\"two\""), "no number rows"},
      {"rowshalf", layoutXml(2, 2, "rows=\"2\"", "rows=\"2.5\""), "no whole number"},
      {"nan", layoutXml(2, 2, "initscale=\"0.5\"", "initscale=\"nan\""), "no number initscale"},
      {"missingtop", layoutXml(2, 2, " top=\"480\" width=\"960\" height=\"679\" init", " width=\"960\" height=\"679\" init"), "no number top"},
      {"fewitems", layoutXml(2, 2, "<item ", "<skip "), "3 piece items for 4 cells"},
      {"itemword", layoutXml(2, 2, "<item left=\"", "<item left=\"x"), "piece item 1 has no number left"},
      {"nooutlines", layoutXml(2, 2, "<outlines left=\"590\" top=\"480\" width=\"960\" height=\"679\"><file>o.png</file></outlines>", ""), "no outlines"},
      {"nofile", layoutXml(2, 2, "<file>o.png</file>", ""), "name no file"},
      {"nobox", layoutXml(2, 2, "<piecesbox left=\"-80\" width=\"181\"/>", ""), "no piecesbox"},
      {"boxword", layoutXml(2, 2, "width=\"181\"", "width=\"wide\""), "no number width"},
  };
  for (const auto& c : cases) {
    std::string why;
    auto root = testing::xml(c.xml);
    // Each faulty text must still parse as XML, so that the refusal comes from the layout reader
    // and not from the parser.
    ASSERT_TRUE(root) << c.name;
    EXPECT_FALSE(jigsaw::readPieceLayout(*root, &why)) << c.name;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
  }
  std::string why;
  auto good = jigsaw::readPieceLayout(*testing::xml(layoutXml(7, 5)), &why);
  ASSERT_TRUE(good) << why;
  EXPECT_EQ(good->pieces(), 35);
  // Snap point 1 is the last item's centre on the board, 35 the first's.
  EXPECT_NEAR(good->snapPoint(1).x, good->items.back().left + 590 - 480, 1e-9);
  // The outlines are centred on (590, 480), so the picture's corner on the board is (110, 140.5).
  // The last item of 7 x 5 is at about (891.43, 611.1), which puts snap point 1 at about (1001.43,
  // 751.6).
  EXPECT_NEAR(good->snapPoint(1).y, good->items.back().top + 480 - 339.5, 1e-9);
  EXPECT_NEAR(good->snapPoint(35).x, good->items.front().left + 110, 1e-9);
}

TEST(JigsawCut, ThirtyFiveSnapshotsTheFirstFromTheLastItem) {
  auto layout = jigsaw::readPieceLayout(*testing::xml(layoutXml(7, 5)), nullptr);
  ASSERT_TRUE(layout);
  pf::CapturedPixels picture;
  picture.width = 960;
  picture.height = 679;
  picture.rgba.resize(960 * 679 * 4);
  for (int y = 0; y < 679; ++y)
    for (int x = 0; x < 960; ++x) {
      // Red and green hold the pixel's own x and y modulo 256, so a snapshot's first pixel tells
      // where it was cut.
      auto* p = &picture.rgba[(static_cast<std::size_t>(y) * 960 + x) * 4];
      p[0] = static_cast<std::uint8_t>(x % 256), p[1] = static_cast<std::uint8_t>(y % 256), p[2] = 0, p[3] = 255;
    }
  const auto shots = jigsaw::cutPicture(picture, 1, *layout);
  ASSERT_EQ(shots.size(), 35u);
  // Turns an item's centre into its rounded top left pixel. The last item gives (823, 543), so red
  // 55 and green 31 are expected for snapshot 1; the first gives (0, 0).
  auto cornerOf = [](const jigsaw::PieceRect& r) {
    return std::pair<int, int>{static_cast<int>(std::lround(r.left - r.width / 2)),
                               static_cast<int>(std::lround(r.top - r.height / 2))};
  };
  for (int k : {1, 35}) {
    const auto& shot = *shots[static_cast<std::size_t>(k - 1)];
    const auto [x0, y0] = cornerOf(layout->items[static_cast<std::size_t>(35 - k)]);
    // The cutter hands snapshots over hidden; the board shows them once they are laid out.
    EXPECT_FALSE(shot.isVisible);
    EXPECT_EQ((*shot.pixels)[0], x0 % 256) << k;
    EXPECT_EQ((*shot.pixels)[1], y0 % 256) << k;
    // The width stays the layout's fraction, about 137.14, and is not rounded to whole pixels.
    EXPECT_NEAR(shot.width(), layout->items[static_cast<std::size_t>(35 - k)].width, 1e-9);
  }
  // A photo shorter than the picture leaves the lower pieces partly empty.
  pf::CapturedPixels shortPhoto;
  shortPhoto.width = 480;
  shortPhoto.height = 200;
  shortPhoto.rgba.assign(480 * 200 * 4, 255);
  const auto photoShots = jigsaw::cutPicture(shortPhoto, 2, *layout);
  const auto& lowest = *photoShots[0];  // the last item, at the bottom right
  // The last byte is the alpha of the bottom right pixel: transparent here, while the first
  // piece's first pixel below is opaque.
  EXPECT_EQ(lowest.pixels->back(), 0);
  EXPECT_EQ((*photoShots[34]->pixels)[3], 255);
}

TEST(JigsawCreator, FaultsAreRefusedNotCrashed) {
  testing::TempEngine env;
  const auto res = env.dir("resource");
  const PuzzleId id = PuzzleId::picture("puzzlepackage1", 1);
  std::string why;
  // Neither layout nor picture exists yet, and the reason names the layout, so that is looked for
  // first. Each later step supplies one thing more and expects the next reason.
  EXPECT_FALSE(PuzzleCreator::createPuzzle(id, 2, 2, &why));
  EXPECT_NE(why.find("layout2x2.xml"), std::string::npos) << why;
  testing::writeFile(res / "puzzlegame/layouts/layout2x2.xml", layoutXml(2, 2));
  // A 2 x 2 layout under the 3 x 3 name: the grid inside the file is checked against the one asked
  // for.
  testing::writeFile(res / "puzzlegame/layouts/layout3x3.xml", layoutXml(2, 2));
  EXPECT_FALSE(PuzzleCreator::createPuzzle(id, 3, 3, &why));
  EXPECT_NE(why.find("another grid"), std::string::npos) << why;
  EXPECT_FALSE(PuzzleCreator::createPuzzle(id, 2, 2, &why));
  EXPECT_NE(why.find("scene1.jpg"), std::string::npos) << why;
  // PNG data under a .jpg name, so loading has to go by the content and not by the ending.
  testing::writePng(res / "puzzlegame/puzzlepackage1/scene1.jpg", 960, 679,
                    [](int x, int y) { return testing::Rgba{static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256), 0, 255}; });
  auto cut = PuzzleCreator::createPuzzle(id, 2, 2, &why);
  ASSERT_TRUE(cut) << why;
  EXPECT_EQ(cut->layout, "layout2x2.xml");
  EXPECT_EQ(cut->pieces->size(), 4u);
}

}  // namespace
}  // namespace nolu
