#pragma once
// "scenes.credits": the credits page of its layout over a dark backdrop, and a close button.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class CreditsPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.credits";
  static constexpr double kBackdropAlpha = 0.8;
  void create(pf::SceneEvent& e) override;
};

}  // namespace nolu
