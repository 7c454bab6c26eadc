#pragma once
// "scenes.genericpopup": the app's message and confirmation popup. A message, a yes button that
// runs the caller's callback and closes, an optional no button and a close button that only
// close, and an optional spoken message played as it opens.
#include "core/booksystem/layoutscreen.h"

namespace nolu {

class GenericPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.genericpopup";
  static constexpr double kBackdropAlpha = 0.8;
  void create(pf::SceneEvent& e) override;
  // Runs the callback when there is one, then closes.
  void onOkButton();

 private:
  // Makes the label part of its button, so it squashes and springs with it.
  void joinLabel(const std::string& buttonId, const std::string& labelId);
  pf::Value pCallback;
};

}  // namespace nolu
