#pragma once
// "scenes.bookcover": the entry to the illustrated tale. The child picks "readtome" or "iread"
// (every visit starts with "readtome") and taps play, which opens the tale's first scene.
#include <string>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class BookCoverScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.bookcover";
  static constexpr const char* kTale = "nolutale";
  static constexpr const char* kFirstScene = "scene0";

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;

  // Stores the mode in the settings object, shows its pair and makes the play button jump.
  void setReadingMode(const std::string& mode);
  void playButtonJump();

 private:
  pf::GroupPtr modeGroup(const char* id, const char* selectedId, const char* mode);
  void setShown(const char* id, bool shown);
  void loadTale();
  void startTale();

  pf::Value pBookId;  // only for the return target and the analytics event
  pf::GroupPtr playButton_;
};

}  // namespace nolu
