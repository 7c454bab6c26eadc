#pragma once
// "scenes.licensesplash": the title splash. The theme starts, the title is spoken, and the play
// button springs in 2000 ms after entry (or as soon as an overlay over it closes), once; it
// leads to the main menu.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class LicenseSplashScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.licensesplash";
  static constexpr double kButtonMs = 2000, kSpringMs = 1000;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void overlayEnded(const std::string& overlayName) override;
  // Makes the play button spring in, if it is not visible yet.
  void activateButton();

 private:
  pf::GroupPtr playButton_;
  pf::TimerId timer_ = 0;
};

}  // namespace nolu
