#pragma once
// "scenes.lib.camerapopup": take a photo with the camera or pick one from the photo library;
// the photo goes to the temporary storage under the caller's file name and the caller's
// callback runs. This desktop has neither a camera nor a photo library, so both buttons say
// so in an alert and the popup stays open.
#include <string>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class CameraPopup : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.lib.camerapopup";
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr const char* kNoCamera = "This device does not have a camera.";
  static constexpr const char* kNoLibrary = "This device does not have a photo library.";

  void create(pf::SceneEvent& e) override;
  void onCameraButton();
  void onAlbumButton();
  // A capture or choice has ended: its outcome is printed; a completed one runs the callback.
  void onCameraCallback(bool completed, const std::string& what);

  // What the device offers; none on this desktop.
  static bool hasCamera() { return false; }
  static bool hasPhotoLibrary() { return false; }

  pf::Value pCallback;
  std::string pImageName;
};

}  // namespace nolu
