#pragma once
// "scenes.puzzlegame.puzzle": the jigsaw board. The pieces cut by the piece creator wait in
// the pieces box at the left; the child drags them onto the board, where each snaps to a point
// near where it is dropped (the lowest-numbered point in reach, never one already held) and is
// fixed once it lies on its own. When every piece is fixed the record keeps a new best and the
// finished popup opens two seconds later, offering to save or send the finished picture.
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "scenes/puzzlegame/jigsawcut.h"
#include "scenes/puzzlegame/piecesbox.h"
#include "scenes/puzzlegame/puzzlesdata.h"

namespace nolu {

// The links of a sent puzzle's mail, set by start-up (none on "OEM", which sends nothing).
struct PuzzleShareLinks {
  std::string app, developer, website;
};
extern PuzzleShareLinks gPuzzleShareLinks;

class PuzzleScreen : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.puzzlegame.puzzle";
  static constexpr const char* kLayout = "resource/puzzlegame/puzzle/puzzlescreen.xml";
  static constexpr const char* kFolder = "resource/puzzlegame/puzzle/";
  static constexpr double kBoardWidth = 1132, kBoardHeight = 960;
  static constexpr double kGlideMs = 300, kFinishMs = 2000, kReferenceMs = 300, kReferenceInMs = 400;
  static constexpr double kReferenceAlpha = 0.4, kOutlineAlpha = 0.5;

  struct SnapPoint {
    double x = 0, y = 0;
    int pId = 0;
    int heldBy = 0;  // the piece holding it, 0 for none
  };

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // The finished popup's buttons: the board into the photo library, and by mail.
  void savePuzzle();
  void sendPuzzle();
  void onBackButton();
  void onRestartButton();
  void onReferenceButton();

  // A piece let go at its place on the board: snaps to the first point within half its height
  // unless that point is held; true when it snaps.
  bool checkSnapPoints(jigsaw::Piece& p);
  void checkComplete();

  int level() const { return level_; }
  const PuzzleId& puzzleId() const { return puzzleId_; }
  bool inputOn() const { return input_; }
  bool referenceOn() const { return reference_; }
  bool completed() const { return completed_; }
  int newStars() const { return newStars_; }
  // Why the puzzle could not be laid out (empty when it was).
  const std::string& fault() const { return fault_; }
  std::vector<jigsaw::Piece>& pieces() { return pieces_; }
  const std::vector<SnapPoint>& snapPoints() const { return points_; }
  jigsaw::PiecesBox* box() const { return box_.get(); }
  const pf::GroupPtr& board() const { return board_; }
  const std::optional<jigsaw::PieceLayout>& pieceLayout() const { return layout_; }

  // The catch radius of a piece and the point it would take (0 for none): the first point
  // nearer than the radius, refused when held by another piece.
  static int pointInReach(const std::vector<SnapPoint>& points, pf::Point at, double radius, int self, bool* held);
  // The mail of a sent puzzle, as HTML.
  static std::string mailBody(const PuzzleShareLinks& links);

 private:
  void nextPuzzle();
  void makePiece(int k, std::shared_ptr<pf::Image> snapshot);
  void pieceBegan(jigsaw::Piece& p, const pf::Event& e);
  void pieceMoved(jigsaw::Piece& p, const pf::Event& e);
  void pieceEnded(jigsaw::Piece& p);
  void place(jigsaw::Piece& p);
  void openFinished();
  void message(const std::string& text, pf::SoundId speech);
  void leaveToChoice();
  // A spoken message for a popup: the one spoken before is stopped (one voice at a time).
  pf::SoundId voice(const std::string& fileName);
  // The board as it is to be kept: without the box and the stars.
  template <class F>
  auto withoutBox(F capture);

  PuzzleId puzzleId_ = PuzzleId::picture("puzzlepackage1", 1);
  std::string layoutName_;
  int level_ = 1;
  std::optional<jigsaw::PieceLayout> layout_;
  jigsaw::Snapshots snapshots_;
  std::vector<jigsaw::Piece> pieces_;
  std::vector<SnapPoint> points_;
  std::unique_ptr<jigsaw::PiecesBox> box_;
  pf::GroupPtr board_, referenceToggle_;
  pf::ObjectPtr outline_, referencePicture_, referenceOff_, referenceOnFace_;
  pf::EmitterPtr stars_;
  pf::SoundId sparkle_ = 0, snap_ = 0, voice_ = 0;
  std::vector<pf::TweenId> glides_;
  pf::TweenId referenceFade_ = 0;
  pf::TimerId finish_ = 0;
  std::string fault_;
  bool input_ = false, reference_ = false, completed_ = false, laidOut_ = false;
  int newStars_ = 0;
};

}  // namespace nolu
