/*
 * Offers two sources for a photo and hands a finished one back to the caller through a callback.
 * create() keeps the caller's parameters and wires the buttons, whose handlers raise an alert when
 * the device lacks the source. onCameraCallback() ends a capture and leaves closing the popup to
 * the caller.
 */
#include "scenes/lib/camerapopup.h"

#include "platform/alert.h"
#include "platform/log.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"

namespace nolu {

void CameraPopup::create(pf::SceneEvent& e) {
  // Both parameters are taken before the layout loads, so they are set even when create() returns
  // early.
  pCallback = e.params["callback"];
  pImageName = e.params["imagename"].asString();
  screens::useInterfaceLanguage();
  pf::newBackdrop(*view, kBackdropAlpha);
  if (!loadLayout({"resource/popups/camerapopup.xml", "resource/popups/", "camerapopup",
                   "Error: Scene XML file doesn't exist"}))
    return;
  wireButton("camerabutton", [this] { onCameraButton(); });
  wireButton("albumbutton", [this] { onAlbumButton(); });
  wireButton("closebutton", [] { screens::closeOverlay(); });
}

void CameraPopup::onCameraButton() {
  if (!hasCamera()) pf::showAlert("Warning", kNoCamera, {"OK"});
}

void CameraPopup::onAlbumButton() {
  if (!hasPhotoLibrary()) pf::showAlert("Warning", kNoLibrary, {"OK"});
}

void CameraPopup::onCameraCallback(bool completed, const std::string& what) {
  pf::print("[Camera popup] " + what + (completed ? " completed" : " cancelled"));
  // The caller decides what follows a photo (it closes or replaces the popup).
  if (completed) pCallback.call();
}

}  // namespace nolu
