#pragma once
// "scenes.vrksplash": the maker's splash. Its jingle plays on entry; at 1500 ms the first
// picture gives way to the second with the crowd's cheer, and at 3500 ms the title splash follows.
#include "core/booksystem/layoutscreen.h"
#include "platform/audio.h"

namespace nolu {

class VrkSplashScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.vrksplash";
  static constexpr const char* kJingle = "resource/sound/quillbrook.mp3";
  static constexpr double kSwapMs = 1500, kLeaveMs = 3500;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

 private:
  void swapPictures();
  pf::SoundId jingle_ = 0;
};

}  // namespace nolu
