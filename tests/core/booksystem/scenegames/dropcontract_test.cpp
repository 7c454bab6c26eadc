// The drop contract, once for every learning game with drops: what a piece dropped beside its
// target, a piece that does not belong there and the right piece on it do, what winning the
// round leaves to touch, and how the round's end waits before the next round.
#include <gtest/gtest.h>

#include "core/booksystem/scenegames/additionanditemscount.h"
#include "core/booksystem/scenegames/additionpuzzle.h"
#include "core/booksystem/scenegames/fillthegaps.h"
#include "core/booksystem/scenegames/gametestkit.h"
#include "core/booksystem/scenegames/matchsymmetricobjects.h"
#include "core/booksystem/scenegames/onebyonesquarepuzzle.h"
#include "core/booksystem/scenegames/placeincoordinates.h"
#include "core/booksystem/scenegames/series.h"
#include "core/booksystem/scenegames/silouettes.h"
#include "core/booksystem/scenegames/simetrycolordots.h"
#include "core/booksystem/scenegames/substractionwithimages.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "platform/random.h"

using namespace nolu;
using gametest::GameFixture;
using gametest::kSounds;

namespace {

constexpr const char* kCheckButton =
    "<checkbutton left='1000' top='600' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>";

// A piece as the table drags it: the finger goes down on `grab` and moves what it lifts (the
// piece itself, or a copy a source makes) from `at` of the round's group.
struct Piece {
  pf::DisplayObject* grab = nullptr;
  pf::Point at;       // where what moves stands before the drag: its home
  double scale = 1;   // its scale there
  std::function<pf::ObjectPtr()> moved;  // what the drag moved
};

// One round of a game, as its setup leaves it: round 1 in play, every piece at home.
struct Round {
  LearningGame* game = nullptr;
  std::function<Piece()> right;  // a piece that belongs on the target
  pf::Point target;              // in the round group's coordinates
  pf::Point missBy{1, 0};        // the way to the point at the radius where no other target is nearer
  std::function<Piece()> wrong;  // a piece that does not belong on the target (immediate mode); null: none
  std::function<void()> finish;  // plays the rest of the round after the right piece, up to the win
};

class DropContractTable : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* f : {"kind1.png", "kind2.png", "cell.png", "box.png", "a.png", "b.png", "c.png", "p1.png",
                          "mask.png"})
      png(f);
    for (int k = 1; k <= 6; ++k) png("objects/object" + std::to_string(k) + ".png");
    for (int k = 1; k <= 4; ++k) {
      png("orig" + std::to_string(k) + ".png");
      png("sil" + std::to_string(k) + ".png");
    }
    wav("snd/pieceplaced.wav", 200);
    wav("sound/speech/en/gamerepeat1.mp3", 300);
    wav("sound/speech/en/gamerepeat2.mp3", 300);
  }

  pf::Point content(const LearningGame& g, pf::Point local) { return g.roundGroup->localToContent(local.x, local.y); }
  // Drags so that what moves ends at `to` of the round's group.
  void dragPiece(const LearningGame& g, const Piece& p, pf::Point to) {
    const pf::Point from = content(g, p.at), end = content(g, to);
    dragBy(*p.grab, end.x - from.x, end.y - from.y);
  }
  void tapCheck(const LearningGame& g) {
    const pf::Point b = centre(*g.pCheckButton->pDisplayGroup);
    pf::engine().tap(b.x, b.y);
  }
  static Piece piece(const pf::ObjectPtr& object) {
    return {object.get(), {object->x, object->y}, object->xScale, [object] { return object; }};
  }

  // ---- the games, each at round 1 of two or more ----
 public:

  Round additionAndItemsCount() {
    std::string pos;
    for (int i = 0; i < 3; ++i) pos += "<position x='" + std::to_string(200 + 250 * i) + "' y='500'/>";
    auto* g = game<AdditionAndItemsCount>(
        "additionanditemscount", "iterations='2'",
        std::string(kSounds) + "<solutionimage left='800' top='200' width='200' height='160'>slot.png</solutionimage>" +
            "<solutiontext left='400' top='200' fontsize='60'/><statementpositions>" + pos +
            "</statementpositions><countableitems><item width='40' height='40'>apple.png</item></countableitems>"
            "<puzzles><puzzle max='6'><base width='200' height='150'>card.png</base></puzzle></puzzles>");
    g->startGame2(1);
    return {g, [g] { return piece(g->cards[0].group); }, g->answerSlot, {0, 1}, [g] { return piece(g->cards[1].group); }, nullptr};
  }

  Round subtraction() {
    std::string buttons;
    for (int i = 0; i < 3; ++i)
      buttons += "<item left='" + std::to_string(200 + 200 * i) + "' top='600' width='120' height='120'><file>card.png</file></item>";
    auto* g = game<SubstractionWithImages>(
        "substractionwithimages", "iterations='2'",
        std::string(kSounds) + "<solutionposition x='900' y='150'/>"
            "<operatora left='200' top='150' fontsize='60' width='100'/><operatorb left='400' top='150' fontsize='60' width='100'/>"
            "<result left='0' top='0' fontsize='50' width='100'/><solutionbuttons>" + buttons +
            "</solutionbuttons><puzzles><puzzle level='1' max='5'><item width='100' height='100'><file>apple.png</file></item>"
            "<itemcrossedout width='100' height='100'><file>pear.png</file></itemcrossedout></puzzle></puzzles>");
    g->startGame2(1);
    return {g, [g] { return piece(g->pDraggableItems[0].group); }, g->pSolutionPosition, {1, 0},
            [g] { return piece(g->pDraggableItems[1].group); }, nullptr};
  }

  Round additionPuzzle() {
    std::string from, to;
    for (int i = 0; i < 3; ++i) {
      from += "<position x='" + std::to_string(150 + 200 * i) + "' y='550'/>";
      to += "<position x='" + std::to_string(150 + 200 * i) + "' y='150'/>";
    }
    auto* g = game<AdditionPuzzle>("additionpuzzle", "iterations='2'",
                                   std::string(kSounds) + "<initialpositions>" + from + "</initialpositions><finalpositions>" +
                                       to + "</finalpositions><piecebase width='150' height='100'>piece.png</piecebase>"
                                       "<textstyle left='0' top='-10' width='140' fontsize='40'/><puzzles><puzzle min='2' max='9'/></puzzles>");
    g->startGame2(1);
    Round r{g, [g] { return piece(g->pPieces[0].group); }, g->pPieces[0].target, {0, 1},
            [g] { return piece(g->pPieces[1].group); }, nullptr};
    r.finish = [this, g] {
      for (std::size_t i = 1; i < 3; ++i) dragPiece(*g, piece(g->pPieces[i].group), g->pPieces[i].target);
    };
    return r;
  }

  FillTheGaps* gaps(bool check) {
    std::string pieces;
    for (int i = 0; i < 3; ++i)
      pieces += "<item left='" + std::to_string(300 + 200 * i) + "' top='200' originalleft='" + std::to_string(200 + 300 * i) +
                "' originaltop='600' width='80' height='80'>piece.png</item>";
    auto* g = game<FillTheGaps>(
        "fillthegaps", "iterations='2'",
        std::string("<sound><completed>snd/completed.wav</completed><snap>snd/snap.wav</snap><pieceplaced>snd/pieceplaced.wav</pieceplaced></sound>") +
            (check ? kCheckButton : "") +
            "<puzzles><puzzle initscale='0.5'><base left='500' top='250' width='700' height='300'>bg1.png</base><pieces>" +
            pieces + "</pieces></puzzle></puzzles>");
    g->startGame2(1);
    return g;
  }
  Round fillTheGaps() {
    auto* g = gaps(false);
    Round r{g, [g] { return piece(g->pieces[0].group); }, g->pieces[0].target, {0, 1},
            [g] { return piece(g->pieces[1].group); }, nullptr};
    r.finish = [this, g] {
      for (std::size_t i = 1; i < 3; ++i) dragPiece(*g, piece(g->pieces[i].group), g->pieces[i].target);
    };
    return r;
  }
  Round fillTheGapsChecked() {
    auto* g = gaps(true);
    // Straight down from the first gap: the other gaps lie farther than the radius of 300.
    Round r{g, [g] { return piece(g->pieces[0].group); }, g->pieces[0].target, {0, 1}, nullptr, nullptr};
    r.finish = [this, g] {
      for (std::size_t i = 1; i < 3; ++i) dragPiece(*g, piece(g->pieces[i].group), g->pieces[i].target);
      advance(150);
      tapCheck(*g);
    };
    return r;
  }

  Round silhouettes() {
    std::string objs;
    for (int k = 1; k <= 4; ++k)
      objs += "<object><original width='200' height='100'>orig" + std::to_string(k) +
              ".png</original><silouette width='200' height='100'>sil" + std::to_string(k) + ".png</silouette></object>";
    auto* g = game<Silouettes>(
        "silouettes", "iterations='2'",
        std::string(kSounds) +
            "<objectspositions><position x='200' y='850'/><position x='500' y='850'/><position x='800' y='850'/>"
            "<position x='1100' y='850'/></objectspositions><objects>" + objs +
            "</objects><silouette initialx='1250' initialy='100' finalx='666' finaly='350'/><puzzles><puzzle numobjects='3'/></puzzles>");
    g->startGame2(1);
    advance(2000);  // every object has fallen into place and the first silhouette has arrived
    const auto object = [g](std::size_t i) {
      Piece p = piece(g->objects[i].image);
      p.at = g->objects[i].home;
      return p;
    };
    Round r{g, [object] { return object(0); }, g->finalPoint, {1, 0}, [object] { return object(1); }, nullptr};
    r.finish = [this, g, object] {
      for (std::size_t i = 1; i < 3; ++i) dragPiece(*g, object(i), g->finalPoint);
    };
    return r;
  }

  Round symmetricObjects() {
    std::string left, right;
    for (int i = 0; i < 5; ++i) {
      left += "<position x='150' y='" + std::to_string(100 + 180 * i) + "'/>";
      right += "<position x='1180' y='" + std::to_string(100 + 180 * i) + "'/>";
    }
    auto* g = game<MatchSymmetricObjects>(
        "matchsymmetricobjects", "iterations='2'",
        std::string(kSounds) + "<leftpositions>" + left + "</leftpositions><rightpositions>" + right +
            "</rightpositions><objects objectspath='objects/' objectsnum='6' width='100' height='100'/>"
            "<solutioncell left='666' top='480' width='140' height='140'>cell.png</solutioncell>" + kCheckButton +
            "<puzzles><puzzle numobjects='3' numsolutions='1'/></puzzles>");
    g->startGame2(1);
    // Left object 1 and the first right object are mirror pair 1; the left cell is cell 0.
    const auto object = [g](std::size_t i) { return piece(g->objects[i].image); };
    // Leftwards from the left cell: the right cell lies beyond it.
    Round r{g, [object] { return object(0); }, g->cells[0].centre, {-1, 0}, nullptr, nullptr};
    r.finish = [this, g, object] {
      dragPiece(*g, object(g->objects.size() / 2), g->cells[1].centre);
      advance(150);
      tapCheck(*g);
    };
    return r;
  }

  Round coordinates() {
    std::string homes;
    for (int i = 0; i < 4; ++i)
      homes += "<position x='" + std::to_string(900 + 60 * (i % 2)) + "' y='" + std::to_string(100 + 120 * i) + "'/>";
    auto* g = game<PlaceInCoordinates>(
        "placeincoordinates", "iterations='2'",
        std::string(kSounds) +
            "<board width='100' height='100' maxwidth='400' maxheight='400' left='300' top='334' fontsize='40' "
            "fontcolor='#333333'>box.png</board><initialpositions>" + homes + "</initialpositions>"
            "<objects><item width='60' height='60'>a.png</item><item width='60' height='60'>b.png</item>"
            "<item width='60' height='60'>c.png</item></objects>" + kCheckButton +
            "<puzzles><puzzle rows='2' columns='3' numobjects='3'/></puzzles>");
    g->startGame2(1);
    const auto box = [g](std::size_t i) { return g->pBoxes[g->pObjects[i].solution].centre; };
    // Out of the board through the piece's own box: every other box lies farther. The middle is
    // the boxes' own: the headers' measured widths move the grid within the board's place.
    pf::Point middle{0, 0};
    for (const auto& bx : g->pBoxes) middle.x += bx.centre.x / g->pBoxes.size(), middle.y += bx.centre.y / g->pBoxes.size();
    const pf::Point b = box(0);
    const double d = std::hypot(b.x - middle.x, b.y - middle.y);
    Round r{g, [g] { return piece(g->pObjects[0].group); }, b, {(b.x - middle.x) / d, (b.y - middle.y) / d}, nullptr, nullptr};
    r.finish = [this, g, box] {
      for (std::size_t i = 1; i < 3; ++i) dragPiece(*g, piece(g->pObjects[i].group), box(i));
      advance(150);
      tapCheck(*g);
    };
    return r;
  }

  Round series() {
    std::string positions = "<seriespositions>";
    for (int k = 0; k < 6; ++k) positions += "<position x='" + std::to_string(900 - 150 * k) + "' y='450'/>";
    positions += "</seriespositions>";
    auto* g = game<Series>("series", "iterations='2'",
                           std::string(kSounds) + positions + "<puzzles><puzzle level='1' min='2' max='2'>"
                               "<item left='300' top='150' width='100' height='100'><file>kind1.png</file></item>"
                               "<item left='600' top='150' width='100' height='100'><file>kind2.png</file></item>"
                               "</puzzle></puzzles>");
    g->startGame2(1);
    // A copy of a kind, made by touching its source.
    const auto source = [g](int kind) {
      const pf::ObjectPtr& s = g->pSourceItems[static_cast<std::size_t>(kind - 1)];
      return Piece{s.get(), {s->x, s->y}, 1, [g] { return g->copies.back()->object; }};
    };
    // The kind of the next slot to fill (the first kind once the series is full).
    const auto slotKind = [g] { return g->pIndex <= g->pSolution.size() ? g->pSolution[g->pIndex - 1] : 1; };
    Round r{g, [source, slotKind] { return source(slotKind()); }, g->pSeriesPositions[g->pIndex - 1], {0, 1},
            [source, slotKind] { return source(3 - slotKind()); }, nullptr};
    r.finish = [this, g, source, slotKind] {
      while (g->pIndex <= g->pSolution.size()) dragPiece(*g, source(slotKind()), g->pSeriesPositions[g->pIndex - 1]);
    };
    return r;
  }

  Round squarePuzzle() {
    auto* g = game<OneByOneSquarePuzzle>(
        "onebyonesquarepuzzle", "iterations='2'",
        std::string(kSounds) +
            "<images imagesize='300' referencesize='120' masksize='50' mask='mask.png' left='400' top='330' "
            "referenceleft='900' referencetop='120'><image>p1.png</image></images><cell>cell.png</cell>"
            "<piecestartposition x='900' y='600'/><pieceendposition x='900' y='400' rotation='30'/>"
            "<puzzles><puzzle rows='2'/></puzzles>");
    g->startGame2(1);
    advance(600);  // the first piece is handed out
    // The piece on offer, grabbed by its visible square.
    const auto offered = [g](std::size_t i) {
      const auto& p = g->pPuzzlePieces[i];
      return Piece{p.handle.get(), {p.group->x, p.group->y}, 1, [group = p.group] { return group; }};
    };
    Round r{g, [offered] { return offered(0); }, g->pPuzzlePieces[0].solution, {1, 0}, nullptr, nullptr};
    r.finish = [this, g, offered] {
      for (std::size_t i = 1; i < g->pPuzzlePieces.size(); ++i) {
        advance(600);
        dragPiece(*g, offered(i), g->pPuzzlePieces[i].solution);
      }
    };
    return r;
  }

  Round mirrorDots() {
    pf::setRandom(std::make_unique<pf::ScriptedRandom>(std::vector<double>{1, 2, 3}));
    auto* g = game<SimetryColorDots>(
        "simetrycolordots", "iterations='2'",
        std::string(kSounds) + kCheckButton +
            "<dots offset='100' leftgroupx='300' leftgroupy='300' rightgroupx='800' rightgroupy='300' "
            "maxwidth='400' maxheight='400'><dot width='80' height='80' left='200' top='600'>apple.png</dot>"
            "<dot width='80' height='80' left='350' top='600'>pear.png</dot>"
            "<dot width='80' height='80' left='500' top='600'>card.png</dot></dots>"
            "<whitedot width='80' height='80'>slot.png</whitedot><puzzles><puzzle level='1' rows='1' columns='3'/></puzzles>");
    g->startGame2(1);
    advance(600);
    // A copy of the colour cell j wants, from its palette dot.
    const auto dot = [g](std::size_t j) {
      const pf::ObjectPtr& pal = g->pMenu[static_cast<std::size_t>(g->pWhiteDots[j].solution - 1)];
      return Piece{pal.get(), {pal->x, pal->y}, pal->xScale, [g] { return g->pCreatedDots.back()->picture; }};
    };
    const auto cell = [g](std::size_t j) {
      const pf::Bounds b = g->pWhiteDots[j].picture->contentBounds();
      return g->roundGroup->contentToLocal((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    };
    // Upwards from a cell of the row: its neighbours lie farther.
    Round r{g, [dot] { return dot(0); }, cell(0), {0, -1}, nullptr, nullptr};
    r.finish = [this, g, dot, cell] {
      for (std::size_t j = 1; j < g->pWhiteDots.size(); ++j) dragPiece(*g, dot(j), cell(j));
      advance(150);
      tapCheck(*g);
    };
    return r;
  }
};

TEST_F(DropContractTable, EveryGameWithDrops) {
  struct Case {
    const char* name;
    Round (DropContractTable::*setup)();
    double radius;
    bool check;              // check mode: drops only put pieces down; the check button answers
    bool missIsWrong;        // a drop beside the target is a wrong answer, not a slip
    const char* rightEvent;  // what the right drop raises (immediate mode)
    bool keepsScale;         // a placed piece keeps its scale (mirrored objects, dots)
    bool copies;             // pieces are copies from sources: a copy sent home is removed there
  };
  const std::vector<Case> cases = {
      {"addition and items count", &DropContractTable::additionAndItemsCount, 100, false, true, "gameIterationOK", false, false},
      {"subtraction with pictures", &DropContractTable::subtraction, 100, false, true, "gameIterationOK", false, false},
      {"addition puzzle", &DropContractTable::additionPuzzle, 100, false, true, "gameOK", false, false},
      {"fill the gaps", &DropContractTable::fillTheGaps, 100, false, true, "gameOK", false, false},
      {"fill the gaps, check mode", &DropContractTable::fillTheGapsChecked, FillTheGaps::kCheckRadius, true, false, "", false, false},
      {"silhouettes", &DropContractTable::silhouettes, 100, false, true, "gameOK", false, false},
      {"match symmetric objects", &DropContractTable::symmetricObjects, MatchSymmetricObjects::kCellRadius, true, false, "", true, false},
      {"place in coordinates", &DropContractTable::coordinates, PlaceInCoordinates::kBoxRadius, true, false, "", false, false},
      {"series", &DropContractTable::series, Series::kSnapRadius, false, false, "gameOK", false, true},
      {"one-by-one square puzzle", &DropContractTable::squarePuzzle, 100, false, true, "gameOK", false, false},
      {"mirror colour dots", &DropContractTable::mirrorDots, SimetryColorDots::kSnapRadius, true, false, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    layers.clear();
    pf::setRandom(nullptr);
    pf::random().seed(7);
    Round r = (this->*c.setup)();
    ASSERT_TRUE(r.game);
    LearningGame& g = *r.game;
    events.clear();
    const auto settled = [&](const pf::ObjectPtr& o, pf::Point at, double scale) {
      ASSERT_TRUE(o);
      EXPECT_NEAR(o->x, at.x, 1e-6);
      EXPECT_NEAR(o->y, at.y, 1e-6);
      EXPECT_NEAR(o->xScale, scale, 1e-6);
      EXPECT_DOUBLE_EQ(o->alpha, 1);
    };
    const auto home = [&](const pf::ObjectPtr& o, const Piece& p) {
      if (!c.copies) return settled(o, p.at, p.scale);
      ASSERT_TRUE(o);
      EXPECT_NEAR(o->x, p.at.x, 1e-6);
      EXPECT_NEAR(o->y, p.at.y, 1e-6);
      EXPECT_TRUE(o->isDestroyed());
    };

    // Beside the target, exactly at the radius: not on it. It goes home, at its scale there.
    const Piece right = r.right();
    dragPiece(g, right, {r.target.x + r.missBy.x * c.radius, r.target.y + r.missBy.y * c.radius});
    const pf::ObjectPtr missed = right.moved();
    EXPECT_EQ(countOf("gameKO"), c.missIsWrong ? 1 : 0);
    EXPECT_EQ(activeChannels() > 0, c.missIsWrong);  // "snap" (and the spoken prompt) for a wrong answer
    advance(450);
    home(missed, right);

    // A piece that does not belong there, on the target: a wrong answer, and home.
    int wrongs = countOf("gameKO");
    if (r.wrong) {
      const Piece wrong = r.wrong();
      dragPiece(g, wrong, r.target);
      const pf::ObjectPtr moved = wrong.moved();
      EXPECT_EQ(countOf("gameKO"), ++wrongs);
      EXPECT_GT(activeChannels(), 0);  // "snap"
      advance(450);
      home(moved, wrong);
    }

    // The right piece within the radius: it snaps onto the target.
    const Piece again = r.right();
    dragPiece(g, again, {r.target.x + 30, r.target.y - 40});
    const pf::ObjectPtr placed = again.moved();
    EXPECT_EQ(countOf(c.check ? "gameOK" : c.rightEvent), c.check ? 0 : 1);
    EXPECT_EQ(g.stars.points.size(), c.check ? 0u : 1u);
    if (c.check) EXPECT_EQ(activeChannels(), 1);  // "snap"
    double wonAt = pf::engine().now();
    advance(150);
    settled(placed, r.target, c.keepsScale ? again.scale : 1);
    EXPECT_EQ(countOf("gameKO"), wrongs);

    // The rest of the round wins it; the last piece raises no "gameOK". Then nothing answers
    // again while the round waits: a second check, the right piece once more, a wrong one.
    if (r.finish) {
      r.finish();
      wonAt = pf::engine().now();
    }
    EXPECT_EQ(countOf("gameIterationOK"), 1);
    if (!c.check && std::string(c.rightEvent) == "gameOK") EXPECT_EQ(countOf("gameOK"), g.drops.toPlace - 1);
    const std::size_t raised = events.size();
    if (c.check) {
      tapCheck(g);
    } else {
      const pf::Point at = centre(*placed);
      dragBy(*placed, 200, 0);
      EXPECT_NEAR(centre(*placed).x, at.x, 1e-6);
      if (r.wrong) {
        const Piece wrong = r.wrong();
        const pf::Point from = centre(*wrong.grab);
        dragPiece(g, wrong, r.target);
        EXPECT_NEAR(centre(*wrong.grab).x, from.x, 1e-6);
      }
    }
    EXPECT_EQ(events.size(), raised);

    // The next round follows the round's end delay, and takes the last round's pieces away.
    advance(wonAt + g.rounds.endDelayMs - 100 - pf::engine().now());
    EXPECT_EQ(g.rounds.pIteration, 1);
    advance(200);
    EXPECT_EQ(g.rounds.pIteration, 2);
    EXPECT_FALSE(g.rounds.pGameFinished);
    EXPECT_TRUE(placed->isDestroyed());
  }
}

}  // namespace
