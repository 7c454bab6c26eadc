#pragma once
// "scenes.puzzlegame.choosepuzzle": the jigsaw's twenty pictures in a strip that scrolls
// sideways, each framed by the best level it was completed at; a tap opens the level popup for
// it. With the camera on, a first place offers a puzzle of the user's own photo.
#include "core/booksystem/layoutscreen.h"
#include "platform/scrollview.h"
#include "scenes/puzzlegame/puzzlesdata.h"

namespace nolu {

class ChoosePuzzle : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.puzzlegame.choosepuzzle";
  static constexpr const char* kLayout = "resource/puzzlegame/choosepuzzle/choosepuzzle.xml";
  static constexpr const char* kFolder = "resource/puzzlegame/choosepuzzle/";
  static constexpr const char* kCollection = "puzzlepackage1";
  static constexpr int kPictures = 20;
  static constexpr double kThumbWidth = 280, kThumbHeight = 198, kFrameWidth = 317, kFrameHeight = 235;

  struct Place {
    int column = 0, row = 0;
    bool operator==(const Place&) const = default;
  };
  // The place of picture i (1 to 20): column by column, top row first, after the photo button
  // when there is one.
  static Place placeOf(int picture, bool photoButton);
  // The centre of a place in the strip's content.
  static pf::Point centreOf(Place p) { return {140.0 + 340 * p.column, 130.0 + 240 * p.row}; }
  // The frame of a picture whose best level is `level` (0: never completed).
  static std::string frameFile(int level);

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;

  // Opens the level popup for that puzzle.
  void choosePuzzle(const PuzzleId& id);
  // The photo flow: camera, storage, then the camera popup.
  void checkCamera();
  void askStoragePermission();
  void cameraIsOk();

  const pf::ScrollViewPtr& strip() const { return strip_; }

 private:
  pf::GroupPtr createPuzzleThumbnail(int i);
  pf::ScrollViewPtr strip_;
};

}  // namespace nolu
