// Placeholders until the capture, photo library and mail services are built.
#include "platform/capture.h"
#include "platform/log.h"
#include "platform/mail.h"
#include "platform/photolibrary.h"

namespace pf {

// The result is 0 by 0, so empty() is true and callers can detect the failure.
CapturedPixels capturePixels(DisplayObject*) { return {}; }
std::shared_ptr<Image> captureImage(DisplayObject*) { return nullptr; }
bool capturePng(DisplayObject*, const std::string&, BaseDir) { return false; }
bool writePng(const CapturedPixels&, const std::string&) { return false; }
// The capturer is dropped, not kept, so its functions are never called from here.
void setCapturer(std::shared_ptr<Capturer>) {}
void setPhotoLibraryFolder(const std::string&) {}
std::string photoLibraryFolder() { return {}; }
std::optional<std::string> saveToPhotoLibrary(DisplayObject*) { return std::nullopt; }
bool composeMail(const Mail&) { return false; }
// Nothing is recorded, so takeComposedMails() returns an empty list even after this call.
void recordComposedMails() {}
std::vector<Mail> takeComposedMails() { return {}; }

}  // namespace pf
