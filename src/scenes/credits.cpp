/*
 * Puts up the backdrop, then the layout, and wires the close button only once that layout has
 * loaded.
 */
#include "scenes/credits.h"

#include "scenes/popupkit.h"

namespace nolu {

void CreditsPopup::create(pf::SceneEvent&) {
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({"resource/credits/credits.xml", "resource/credits/", "moreappspopup",
                   "[Login Scene] - Error: Login XML file doesn't exist"}))
    return;
  wireButton("closebutton", [] { screens::closeOverlay(); });
}

}  // namespace nolu
