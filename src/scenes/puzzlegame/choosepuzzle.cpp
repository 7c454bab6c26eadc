/*
 * Builds a two-row strip of pictures and hands the chosen puzzle's id to the level popup. create
 * needs the layout first, because the scroll view is placed inside its layer. A collection picture
 * goes straight to choosePuzzle; the photo button passes through checkCamera, askStoragePermission
 * and cameraIsOk, and reaches choosePuzzle from the camera popup's callback. The camera setting is
 * read once in create and decides both whether the button shows and where the pictures stand.
 */
#include "scenes/puzzlegame/choosepuzzle.h"

#include "core/booksystem/config.h"
#include "platform/alert.h"
#include "platform/displayobject.h"
#include "scenes/lib/camerapopup.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {
constexpr const char* kLevelPopup = "scenes.puzzlegame.chooselevelpopup";
}

// With the photo button, place {0, 0} is taken and the pictures move on by one: picture 1 gives
// {0, 1}, picture 2 {1, 0} and picture 20 {10, 0}. Without it, picture 1 gives {0, 0}, picture 2
// {0, 1} and picture 20 {9, 1}.
ChoosePuzzle::Place ChoosePuzzle::placeOf(int i, bool photoButton) {
  if (photoButton) return {i / 2, i % 2 == 1 ? 1 : 0};
  return {(i - 1) / 2, i % 2 == 1 ? 0 : 1};
}

std::string ChoosePuzzle::frameFile(int level) {
  return std::string(kFolder) + (level > 0 ? "framedone" + std::to_string(level) + ".png" : std::string("puzzleframe.png"));
}

pf::GroupPtr ChoosePuzzle::createPuzzleThumbnail(int i) {
  auto g = pf::newGroup();
  g->name = "thumb" + std::to_string(i);
  const std::string thumb = "resource/puzzlegame/" + std::string(kCollection) + "/thumbs/scene" + std::to_string(i) + ".jpg";
  if (auto img = pf::newImage(g.get(), thumb, pf::BaseDir::Resource, kThumbWidth, kThumbHeight)) {
    img->y = -1;
    auto mask = std::make_shared<pf::Mask>();
    mask->file = std::string(kFolder) + "thumbmask.png";
    img->mask = std::move(mask);
  }
  if (auto lines = pf::newImage(g.get(), std::string(kFolder) + "puzzlelayout.png", pf::BaseDir::Resource, kThumbWidth,
                                kThumbHeight))
    lines->alpha = 0.4;
  const PuzzleId id = PuzzleId::picture(kCollection, i);
  // No puzzle data or no stored level counts as 0, which gives the plain frame. The level is read
  // while the thumbnail is built, so a later best does not change a frame already made.
  const int level = gPuzzlesData ? gPuzzlesData->getPuzzleLevel(id).value_or(0) : 0;
  // Added last, so that the larger frame lies over the edges of the picture and its lines.
  pf::newImage(g.get(), frameFile(level), pf::BaseDir::Resource, kFrameWidth, kFrameHeight);
  scope.addEventListener(g, "tap", [this, id](pf::Event&) {
    playSoundHandler("tap");
    choosePuzzle(id);
    return true;
  });
  return g;
}

void ChoosePuzzle::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  auto* layer = loadLayout({kLayout, kFolder, "mainmenu", "Error: Login XML file doesn't exist"});
  if (!layer) return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  pf::ScrollViewOptions o;
  o.left = 0;
  o.top = 200;
  o.width = 1333;
  o.height = 500;
  o.verticalScrollDisabled = true;
  o.leftPadding = 70;
  o.rightPadding = 30;
  o.parent = layer->pDisplayGroup.get();
  strip_ = pf::newScrollView(o);
  strip_->name = "strip";
  const bool photo = gConfig && gConfig->pCameraEnabled;
  auto* button = item("custompuzzlebutton");
  auto* label = item("custompuzzlelabel");
  if (button && button->pDisplayGroup) {
    if (label && label->pDisplayGroup) {
      freezeAnchor(*button->pDisplayGroup);
      // The label becomes part of the button's group, so the two scroll together in the strip or
      // are hidden together when the camera is off.
      button->pDisplayGroup->insert(label->pDisplayGroup, true);
    }
    auto g = button->pDisplayGroup;
    if (photo) {
      strip_->insertContent(g);
      const pf::Point at = centreOf({0, 0});
      g->x = at.x;
      g->y = at.y;
      wireButton("custompuzzlebutton", [this] {
        playSoundHandler("tap");
        checkCamera();
      });
    } else {
      g->isVisible = false;
    }
  }
  for (int i = 1; i <= kPictures; ++i) {
    auto thumb = createPuzzleThumbnail(i);
    const pf::Point at = centreOf(placeOf(i, photo));
    thumb->x = at.x;
    thumb->y = at.y;
    strip_->insertContent(thumb);
  }
  // The offset equals the strip's left padding; no vertical position is given because that
  // direction is disabled.
  strip_->scrollToPosition(70, std::nullopt);
  playMainMusic();
  if (gAnalytics) gAnalytics->logEvent("enter_choose_puzzle");
}

void ChoosePuzzle::show(pf::SceneEvent& e) {
  if (e.phase == pf::phase::did) screens::removePreviousScreen(*this);
}

void ChoosePuzzle::choosePuzzle(const PuzzleId& id) {
  pf::SceneOptions o;
  o.isModal = true;
  o.params = pf::Record{{"puzzleId", id.toValue()}};
  pf::engine().scenes().showOverlay(kLevelPopup, o);
}

// This desktop asks for no permissions: the camera check alone decides.
void ChoosePuzzle::checkCamera() {
  if (CameraPopup::hasCamera()) {
    askStoragePermission();
    return;
  }
  pf::showAlert("Error", CameraPopup::kNoCamera, {"OK"});
}

void ChoosePuzzle::askStoragePermission() { cameraIsOk(); }

void ChoosePuzzle::cameraIsOk() {
  pf::SceneOptions o;
  o.isModal = true;
  // The callback captures this and is handed to another scene, so it goes through the scope's
  // guard. Its argument is ignored: the photo is known by the customPhoto id alone.
  o.params = pf::Record{{"imagename", "custom.jpg"},
                        {"callback", pf::Callback(scope.guard([this](const pf::Value&) { choosePuzzle(PuzzleId::customPhoto()); }))}};
  pf::engine().scenes().showOverlay(CameraPopup::kName, o);
}

}  // namespace nolu
