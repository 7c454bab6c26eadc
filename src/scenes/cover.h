#pragma once
// "scenes.cover": the older, simpler cover of the open book, over the book's own cover picture:
// "read to me" turns the voice on, "I read" off, and either opens the book's next scene. No
// screen opens it any more.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class CoverScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.cover";

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  static void startReading(bool voiceOn);
};

}  // namespace nolu
