/*
 * Runs the jigsaw from the cut pieces to the finished picture. create checks the layout, snapshots
 * and masks and notes the first fault; show either goes back to the choice or lays the puzzle out
 * once through nextPuzzle. A drag then passes through pieceBegan, pieceMoved and pieceEnded, which
 * move a piece between the box, the board and a snap point; the end of each glide tests for
 * completion, and that opens the finish popup after a delay. Handlers and tweens refer to pieces
 * by index or address, so the vector must keep its size and place while they can run.
 */
#include "scenes/puzzlegame/puzzlescreen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "platform/capture.h"
#include "platform/displayconfig.h"
#include "platform/mail.h"
#include "platform/names.h"
#include "platform/particleloader.h"
#include "platform/photolibrary.h"
#include "platform/sdl/maskcoverage.h"
#include "platform/tween.h"
#include "scenes/popupkit.h"
#include "scenes/puzzlegame/jigsawlevels.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace nolu {

PuzzleShareLinks gPuzzleShareLinks;

namespace {

constexpr const char* kStars = "resource/puzzlegame/puzzle/stars.json";
constexpr const char* kChoice = "scenes.puzzlegame.choosepuzzle";
constexpr const char* kLevelPopup = "scenes.puzzlegame.chooselevelpopup";
constexpr const char* kFinishedPopup = "scenes.puzzlegame.finishpuzzlepopup";
constexpr const char* kMessagePopup = "scenes.genericpopup";

// The masks are resources: read once a run.
std::shared_ptr<const pf::MaskCoverage> coverageOf(const std::string& file) {
  static std::map<std::string, std::shared_ptr<const pf::MaskCoverage>> read;
  auto it = read.find(file);
  if (it != read.end()) return it->second;
  auto c = pf::readMaskCoverage(file, pf::BaseDir::Resource);
  // A failed read is not remembered, so the next call tries the file again.
  if (c) read.emplace(file, c);
  return c;
}

pf::Point boardOrigin() {
  const auto& d = pf::engine().display();
  // A display that reports no size is taken as 1334 by 750. The board is centred, so its origin is
  // negative where the content is smaller than the board.
  const double w = d.contentWidth > 0 ? d.contentWidth : 1334, h = d.contentHeight > 0 ? d.contentHeight : 750;
  return {(w - PuzzleScreen::kBoardWidth) / 2, (h - PuzzleScreen::kBoardHeight) / 2};
}

double visibleHeight() {
  const auto& d = pf::engine().display();
  return d.contentHeight > 0 ? d.contentHeight : 750;
}

pf::SoundId loadSound(const std::string& file) {
  auto* audio = pf::engine().audio();
  return audio ? audio->load(file, pf::BaseDir::Resource) : 0;
}

void playSound(pf::SoundId id) {
  // An id of 0 stands for a sound that is not loaded.
  if (auto* audio = pf::engine().audio(); audio && id) audio->play(id);
}

std::string link(const std::string& href, const std::string& text) { return "<a href=\"" + href + "\">" + text + "</a>"; }

std::string domainOf(const std::string& url) {
  std::string d = url;
  if (auto p = d.find("://"); p != std::string::npos) d = d.substr(p + 3);
  if (auto p = d.find('/'); p != std::string::npos) d = d.substr(0, p);
  return d;
}

}  // namespace

// Gives the number of the point the piece may take, or 0 both when none is near and when the near
// one is taken; held tells these two apart. A distance equal to the radius is out of reach, and a
// point held by self counts as free.
int PuzzleScreen::pointInReach(const std::vector<SnapPoint>& points, pf::Point at, double radius, int self, bool* held) {
  if (held) *held = false;
  for (const auto& p : points) {
    if (std::hypot(p.x - at.x, p.y - at.y) >= radius) continue;
    // The first in reach decides, even when it is held and another free one is in reach too.
    if (p.heldBy != 0 && p.heldBy != self) {
      if (held) *held = true;
      return 0;
    }
    return p.pId;
  }
  return 0;
}

std::string PuzzleScreen::mailBody(const PuzzleShareLinks& links) {
  auto& t = _();
  return t.t("Do you like my jigsaw puzzle? I have done it with the Application") + " " + link(links.app, t.t("Nolu")) +
         " " + t.t("from") + " " + link(links.website, "Quillbrook") + "<br />" +
         t.t("You will find more applications of Quillbrook") + " " + link(links.developer, t.t("here")) + " " +
         t.t("or on our webpage") + " " + link(links.website, domainOf(links.website));
}

void PuzzleScreen::create(pf::SceneEvent& e) {
  screens::useInterfaceLanguage();
  sparkle_ = loadSound("resource/puzzlegame/sound/sparkle.mp3");
  snap_ = loadSound("resource/puzzlegame/sound/snap.mp3");

  layoutName_ = e.params["layout"].isString() ? e.params["layout"].asString() : "layout2x2.xml";
  // fault_ keeps the first problem found: the later checks run or write only while it is empty.
  if (auto id = PuzzleId::fromValue(e.params["puzzleId"])) puzzleId_ = *id;
  else fault_ = "no puzzle picture was given";
  // Without pieces the list stays empty, and the count check below turns that into a fault.
  if (auto pieces = e.params["pieces"].anyAs<std::shared_ptr<jigsaw::Snapshots>>()) snapshots_ = *pieces;
  if (auto level = jigsaw::levelOfLayout(layoutName_)) level_ = *level;
  else if (fault_.empty()) fault_ = "\"" + layoutName_ + "\" is none of the five piece layouts";

  if (!loadLayout({kLayout, kFolder, "puzzlescreen", "Error: Scene XML file doesn't exist"})) return;

  board_ = pf::newGroup(view.get());
  board_->name = "board";
  const pf::Point origin = boardOrigin();
  board_->x = origin.x;
  board_->y = origin.y;
  // The piece layout and the snapshots are checked whole before anything is laid out.
  if (fault_.empty()) {
    std::string why;
    layout_ = jigsaw::loadPieceLayout(layoutName_, &why);
    if (!layout_) fault_ = "the piece layout " + layoutName_ + " is unusable: " + why;
    else if (jigsaw::levelOfLayout(layoutName_) &&
             (layout_->columns != jigsaw::gridOf(level_).columns || layout_->rows != jigsaw::gridOf(level_).rows))
      fault_ = "the piece layout " + layoutName_ + " holds another grid";
    else if (static_cast<int>(snapshots_.size()) != layout_->pieces())
      fault_ = std::to_string(snapshots_.size()) + " pieces were cut for the " + std::to_string(layout_->pieces()) +
               " of " + layoutName_;
    // Stops at the first fault, so the message names the lowest piece number with a problem.
    for (int k = 1; fault_.empty() && layout_ && k <= layout_->pieces(); ++k) {
      const std::string mask = jigsaw::maskFile(layout_->columns, layout_->rows, k);
      auto c = coverageOf(mask);
      const auto& r = layout_->itemOf(k);
      if (!c) fault_ = "the mask " + mask + " cannot be read";
      else if (std::abs(c->width - r.width) > 1 || std::abs(c->height - r.height) > 1)
        fault_ = "the mask " + mask + " does not cover its piece";
      else if (!snapshots_[static_cast<std::size_t>(k - 1)])
        fault_ = "piece " + std::to_string(k) + " was not cut";
    }
  }
  if (!fault_.empty()) pf::print("[Jigsaw] - " + fault_ + "; back to the picture choice");

  wireButton("puzzlebutton", [this] { onBackButton(); });
  wireButton("restartbutton", [this] { onRestartButton(); });
  auto* off = item("referencebutton");
  auto* on = item("referencebutton_sel");
  // Both faces of the button move into one group, so a single tap listener serves them whichever
  // is visible.
  if (off && on && off->pDisplayGroup && on->pDisplayGroup && off->pDisplayGroup->parent()) {
    referenceToggle_ = pf::newGroup(off->pDisplayGroup->parent());
    referenceToggle_->name = "referencetoggle";
    referenceToggle_->x = off->pDisplayGroup->x;
    referenceToggle_->y = off->pDisplayGroup->y;
    referenceOff_ = off->pDisplayGroup;
    referenceOnFace_ = on->pDisplayGroup;
    for (auto& face : {referenceOff_, referenceOnFace_}) {
      referenceToggle_->insert(face);
      // The group has taken over the button's position, so the faces sit at its origin; otherwise
      // the offset would count twice.
      face->x = face->y = 0;
    }
    referenceOnFace_->isVisible = false;
    scope.addEventListener(referenceToggle_, "tap", [this](pf::Event&) {
      onReferenceButton();
      return true;
    });
  }
  stars_ = pf::loadEmitter(board_.get(), kStars);
  // Kept still until place() starts it at a piece's point.
  if (stars_) stars_->stop();
  stopMainMusic();
  if (gAnalytics)
    gAnalytics->logEvent("start_puzzle", {{"puzzleId", puzzleId_.custom ? pf::Value("custom") : pf::Value(puzzleId_.index)},
                                          {"level", level_}});
}

void PuzzleScreen::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || layoutMissing()) return;
  screens::removePreviousScreen(*this);
  // Leaving waits for the did phase, though the fault has been known since create.
  if (!fault_.empty()) {
    screens::goTo(kChoice, 300);
    return;
  }
  // A second showing must not lay the pieces out again: nextPuzzle has emptied snapshots_.
  if (!laidOut_) nextPuzzle();
}

void PuzzleScreen::nextPuzzle() {
  laidOut_ = true;
  const auto& l = *layout_;
  outline_ = pf::newImage(board_.get(), jigsaw::kLayoutsFolder + l.outlineFile, pf::BaseDir::Resource, l.outlineWidth,
                          l.outlineHeight);
  if (outline_) {
    outline_->name = "outline";
    outline_->x = l.outlineLeft;
    outline_->y = l.outlineTop;
    outline_->alpha = kOutlineAlpha;
  }
  const jigsaw::PictureFile picture = jigsaw::pictureOf(puzzleId_);
  auto ref = pf::newImage(board_.get(), picture.file, picture.dir);
  if (ref) {
    ref->name = "reference";
    if (puzzleId_.custom && ref->naturalWidth > 0) {
      // A photo keeps its proportions: 3000 by 2000 on an outline 900 wide gives k 0.3 and a
      // height of 600. A collection's picture is set to the outline's size instead.
      const double k = l.outlineWidth / ref->naturalWidth;
      ref->setSize(l.outlineWidth, ref->naturalHeight * k);
    } else {
      ref->setSize(l.outlineWidth, l.outlineHeight);
    }
    ref->x = l.outlineLeft;
    ref->y = l.outlineTop;
    ref->alpha = 0;
    // The button works from create on, so the reference may have been switched on before there was
    // a picture to fade in.
    if (reference_) {
      pf::TweenSpec t;
      t.set(pf::prop::alpha, kReferenceAlpha);
      t.time = kReferenceInMs;
      referenceFade_ = scope.transitionTo(ref, std::move(t));
    }
    referencePicture_ = ref;
    if (outline_) board_->toFront(outline_.get());
  }
  jigsaw::PiecesBox::Geometry g;
  g.left = l.boxLeft;
  // In the board's frame, this puts the box's top at the top of the visible area: for a visible
  // height 100 above the board's, the top is -50.
  g.top = (kBoardHeight - visibleHeight()) / 2;
  g.width = l.boxWidth - 1;
  g.height = visibleHeight();
  g.pitch = l.piecewidth;
  g.initscale = l.initscale;
  pieces_.clear();
  // Room for the full number, so that adding pieces does not move them; tweens later keep pointers
  // to them.
  pieces_.reserve(static_cast<std::size_t>(l.pieces()));
  box_ = std::make_unique<jigsaw::PiecesBox>(scope, *board_, g, pieces_);
  points_.clear();
  for (int k = 1; k <= l.pieces(); ++k) {
    makePiece(k, snapshots_[static_cast<std::size_t>(k - 1)]);
    const pf::Point at = l.snapPoint(k);
    // Point k lies at index k - 1, as piece k does; lookups by number rely on that. It starts held
    // by no piece.
    points_.push_back({at.x, at.y, k, 0});
  }
  // The pieces hold the images now, so the screen's own list can go.
  snapshots_.clear();
  box_->fill(TableHelper::unsortedTable(l.pieces()));
  // Last, so that no drag begins before the box is filled.
  input_ = true;
}

void PuzzleScreen::makePiece(int k, std::shared_ptr<pf::Image> snapshot) {
  const auto& l = *layout_;
  const auto& r = l.itemOf(k);
  jigsaw::Piece p;
  p.pId = k;
  p.image = std::move(snapshot);
  p.image->name = "piece" + std::to_string(k);
  p.image->isVisible = true;
  // Removes listeners the snapshot may have brought along, leaving the drag made below to handle
  // its touches.
  p.image->removeAllEventListeners();
  auto mask = std::make_shared<pf::Mask>();
  mask->file = jigsaw::maskFile(l.columns, l.rows, k);
  mask->coverage = coverageOf(mask->file);
  p.image->mask = std::move(mask);
  // The box test uses a part of the piece: one 300 wide in a grid of 3 columns counts as 100 wide
  // around its centre, so its edge may lie over the box without touching it.
  p.pRealWidth = r.width / l.columns;
  p.pRealHeight = r.height / l.rows;
  p.fullHeight = r.height;
  pieces_.push_back(std::move(p));
  // The handlers look the piece up by index, since the local p has been moved from.
  const std::size_t index = pieces_.size() - 1;
  pf::DragSpec spec;
  spec.follow = false;  // it is in the box or on the board: moved by pieceMoved
  spec.passThrough = true;
  // A piece on its own point is fixed and can no longer be taken up.
  spec.canBegin = [this, index] { return input_ && !pieces_[index].pPlaced; };
  spec.began = [this, index](const pf::Event& e) { pieceBegan(pieces_[index], e); };
  spec.moved = [this, index](const pf::Event& e, pf::Point) { pieceMoved(pieces_[index], e); };
  spec.ended = [this, index](const pf::Event&) { pieceEnded(pieces_[index]); };
  pieces_[index].drag = scope.drag(pieces_[index].image, std::move(spec));
}

void PuzzleScreen::pieceBegan(jigsaw::Piece& p, const pf::Event& e) {
  // Taken up while it glides onto a wrong point: the finger has it, not the glide.
  scope.cancelTween(p.glide);
  p.glide = 0;
  p.a = p.b = 0;
  p.last = {e.x, e.y};
  // Lifting a piece frees its point for others. Both sides of the link are cleared together, as
  // checkSnapPoints sets them together.
  if (p.pSnapPoint) {
    points_[static_cast<std::size_t>(p.pSnapPoint - 1)].heldBy = 0;
    p.pSnapPoint = 0;
  }
  if (auto* holder = p.image->parent()) {
    holder->toFront(p.image.get());
    const pf::Point f = holder->contentToLocal(e.x, e.y);
    // The offset is in the frame of the piece's present parent; it is measured anew when the piece
    // leaves the box.
    p.offset = {f.x - p.image->x, f.y - p.image->y};
  }
}

void PuzzleScreen::pieceMoved(jigsaw::Piece& p, const pf::Event& e) {
  if (!input_) return;
  if (p.pInScroll) {
    // Absolute steps are added up, so going 4 right and 4 left counts as 8 across and does not
    // cancel out.
    p.a += std::abs(e.x - p.last.x);
    p.b += std::abs(e.y - p.last.y);
    p.last = {e.x, e.y};
    switch (jigsaw::pullOutDecision(p.a, p.b)) {
      case jigsaw::PullOut::Undecided:
        return;
      case jigsaw::PullOut::Vertical:
        // The piece lets go of the touch before the scroll view takes it over, so one finger does
        // not drive both.
        p.drag->release();
        box_->view().takeFocus(e);
        return;
      case jigsaw::PullOut::Horizontal: {
        box_->takeOut(p);
        const pf::Point f = board_->contentToLocal(e.x, e.y);
        // The parent and the scale have just changed, so the old offset no longer fits; without a
        // new one the piece would jump at the next move.
        p.offset = {f.x - p.image->x, f.y - p.image->y};
        box_->sortScrollView();
        return;
      }
    }
  }
  const pf::Point f = board_->contentToLocal(e.x, e.y);
  p.image->x = f.x - p.offset.x;
  p.image->y = f.y - p.offset.y;
  // The gap closes while the piece is clear of the box. Pieces at rest in their slots or already
  // moving are skipped there, so repeated calls start nothing twice.
  if (!box_->overlapScrollView(&p)) box_->sortScrollView();
}

void PuzzleScreen::pieceEnded(jigsaw::Piece& p) {
  // A piece still in the box was tapped or scrolled, and keeps its slot.
  if (p.pInScroll || !input_) return;
  // Snapping comes first, so a piece near a free point takes it even where it overlaps the box.
  // With neither in reach it stays where it was let go.
  if (!checkSnapPoints(p) && box_->overlapScrollView(&p)) box_->dropBack(p);
}

bool PuzzleScreen::checkSnapPoints(jigsaw::Piece& p) {
  // The reach is half the piece's height: one 200 high snaps when its centre is less than 100 from
  // the point.
  const int k = pointInReach(points_, {p.image->x, p.image->y}, p.fullHeight / 2, p.pId, nullptr);
  if (k == 0) return false;
  SnapPoint& point = points_[static_cast<std::size_t>(k - 1)];
  point.heldBy = p.pId;
  p.pSnapPoint = k;
  pf::TweenSpec t;
  t.set(pf::prop::x, point.x).set(pf::prop::y, point.y);
  t.time = kGlideMs;
  t.easing = "outExpo";
  jigsaw::Piece* piece = &p;
  t.onComplete = [this, piece] {
    piece->glide = 0;
    // Tested when a glide ends, so the finish waits until the last piece has arrived.
    checkComplete();
  };
  p.glide = scope.transitionTo(p.image, std::move(t));
  // Kept so that hide can cancel glides still running.
  glides_.push_back(p.glide);
  // On its own point the piece is fixed at once, not when the glide ends, so it cannot be caught
  // on the way. On a wrong point it stays free to be taken up again.
  if (k == p.pId) {
    place(p);
  } else {
    playSound(snap_);
  }
  return true;
}

void PuzzleScreen::place(jigsaw::Piece& p) {
  p.pPlaced = true;
  // Loose pieces on the board are brought to the front, so the fixed one does not cover them.
  for (auto& other : pieces_)
    if (!other.pPlaced && other.image->parent() == board_.get()) board_->toFront(other.image.get());
  if (stars_ && !stars_->isDestroyed()) {
    // The stars use the point's position, because the piece itself is still gliding towards it.
    const SnapPoint& point = points_[static_cast<std::size_t>(p.pId - 1)];
    stars_->x = point.x;
    stars_->y = point.y;
    board_->toFront(stars_.get());
    stars_->start();
  }
  playSound(sparkle_);
}

void PuzzleScreen::checkComplete() {
  // Two glides can end after the last piece is fixed; the flag keeps the result from being stored
  // and announced twice.
  if (completed_) return;
  for (const auto& p : pieces_)
    if (!p.pPlaced) return;
  completed_ = true;
  input_ = false;
  // A photo has no stored level and counts as 0, so any level earns stars. For a collection's
  // picture stored at 2, level 4 gives 4 stars; stored at 4, level 2 gives 0.
  const int stored = (gPuzzlesData && !puzzleId_.custom) ? gPuzzlesData->getPuzzleLevel(puzzleId_).value_or(0) : 0;
  newStars_ = 0;
  if (stored < level_) {
    if (gPuzzlesData) gPuzzlesData->completePuzzle(puzzleId_, level_);
    newStars_ = level_;
  }
  finish_ = scope.performWithDelay(kFinishMs, [this] {
    finish_ = 0;
    openFinished();
  });
}

void PuzzleScreen::openFinished() {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{{"puzzleId", puzzleId_.toValue()},
                        {"level", newStars_},
                        {"sendButtonCallback", pf::Callback(scope.guard([this](const pf::Value&) { sendPuzzle(); }))},
                        {"saveButtonCallback", pf::Callback(scope.guard([this](const pf::Value&) { savePuzzle(); }))}};
  pf::engine().scenes().showOverlay(kFinishedPopup, o);
}

// Runs a capture of the board with the box and the stars hidden, then gives both the visibility
// they had before, so stars that were already hidden stay so. The capture's own result is passed
// back.
template <class F>
auto PuzzleScreen::withoutBox(F capture) {
  const bool boxShown = box_ && box_->viewPtr()->isVisible;
  const bool starsShown = stars_ && stars_->isVisible;
  if (box_) box_->viewPtr()->isVisible = false;
  if (stars_) stars_->isVisible = false;
  auto out = capture(board_.get());
  if (box_) box_->viewPtr()->isVisible = boxShown;
  if (stars_) stars_->isVisible = starsShown;
  return out;
}

void PuzzleScreen::message(const std::string& text, pf::SoundId speech) {
  pf::SceneOptions o;
  o.isModal = true;
  pf::Record params{{"okbuttontext", _().t("Ok")}, {"message", text}};
  // The popup is given a sound only if one was loaded; 0 leaves the entry out.
  if (speech) params["audioHandler"] = static_cast<double>(speech);
  o.params = std::move(params);
  pf::engine().scenes().showOverlay(kMessagePopup, o);
}

void PuzzleScreen::savePuzzle() {
  if (!board_) return;
  const auto saved = withoutBox([](pf::DisplayObject* b) { return pf::saveToPhotoLibrary(b); });
  // Said as it is: "saved" only when the picture is in the library.
  if (saved) message(_().t("Your jigsaw puzzle has been saved in the photo roll."), voice("savepuzzle.mp3"));
  else message(_().t("Your jigsaw puzzle could not be saved."), 0);
}

void PuzzleScreen::sendPuzzle() {
  if (!board_ || (gConfig && gConfig->pPlatform == "OEM")) return;
  // The file is written before the mail is put together, since the attachment names it by this
  // same name and folder.
  const bool written = withoutBox([](pf::DisplayObject* b) { return pf::capturePng(b, "tosend.png", pf::BaseDir::Temporary); });
  if (!written) {
    message(_().t("Your jigsaw puzzle could not be saved."), 0);
    return;
  }
  if (gAnalytics) gAnalytics->logEvent("share_puzzle");
  pf::Mail mail;
  mail.subject = _().t("My Jigsaw Puzzle");
  mail.htmlBody = mailBody(gPuzzleShareLinks);
  mail.attachments.push_back({"tosend.png", pf::BaseDir::Temporary, "image"});
  pf::composeMail(mail);
}

void PuzzleScreen::onBackButton() {
  pf::SceneOptions o;
  o.isModal = true;
  pf::Record params{{"okbuttontext", _().t("Yes")},
                    {"cancelbuttontext", _().t("No")},
                    {"message", _().t("Are you sure you want to quit?")},
                    {"callback", pf::Callback(scope.guard([this](const pf::Value&) { leaveToChoice(); }))}};
  if (auto speech = voice("exit.mp3")) params["audioHandler"] = static_cast<double>(speech);
  o.params = std::move(params);
  pf::engine().scenes().showOverlay(kMessagePopup, o);
}

void PuzzleScreen::leaveToChoice() { screens::goTo(kChoice, 300); }

pf::SoundId PuzzleScreen::voice(const std::string& fileName) {
  auto* audio = pf::engine().audio();
  if (!audio) return 0;
  // One spoken text is held at a time: the previous one is given up before voice_ is overwritten,
  // or its id would be lost and never released.
  audio->release(voice_);  // stops it where it still speaks
  voice_ = audio->load("resource/sound/speech/" + screens::interfaceLanguage() + "/" + fileName, pf::BaseDir::Resource);
  return voice_;
}

// Opens the level choice for the same picture; the present puzzle is not reset here.
void PuzzleScreen::onRestartButton() {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{{"puzzleId", puzzleId_.toValue()}};
  pf::engine().scenes().showOverlay(kLevelPopup, o);
}

void PuzzleScreen::onReferenceButton() {
  playSoundHandler("tap");
  reference_ = !reference_;
  if (referenceOff_) referenceOff_->isVisible = !reference_;
  if (referenceOnFace_) referenceOnFace_->isVisible = reference_;
  // Before nextPuzzle has made the picture just the state changes, and nextPuzzle fades it in if
  // it is on.
  if (!referencePicture_) return;
  // A fade still running would work against the new one on the same alpha.
  scope.cancelTween(referenceFade_);
  pf::TweenSpec t;
  t.set(pf::prop::alpha, reference_ ? kReferenceAlpha : 0);
  t.time = kReferenceMs;
  referenceFade_ = scope.transitionTo(referencePicture_, std::move(t));
}

void PuzzleScreen::hide(pf::SceneEvent& e) {
  if (e.phase != pf::phase::will) return;
  // Left: no glide ends in a completion and no popup opens over the next screen.
  for (auto id : glides_) scope.cancelTween(id);
  glides_.clear();
  scope.cancelTween(referenceFade_);
  scope.cancelTimer(finish_);
  finish_ = 0;
  if (box_) box_->cancelSlotMoves();
  // From here canBegin refuses new drags, and pieceMoved and pieceEnded ignore one still in
  // progress.
  input_ = false;
}

void PuzzleScreen::destroy(pf::SceneEvent& e) {
  scope.cancelTimer(finish_);
  // Timers, tweens and drags go first, because their handlers reach into the pieces; the box
  // follows, as it refers to the vector emptied after it.
  scope.clear();
  box_.reset();
  pieces_.clear();
  if (auto* audio = pf::engine().audio()) {
    for (auto id : {sparkle_, snap_, voice_}) audio->release(id);
  }
  // Zeroed so that playSound ignores the released ids.
  sparkle_ = snap_ = voice_ = 0;
  LayoutScreen::destroy(e);
}

}  // namespace nolu
