#pragma once
// Pictures of what the screen shows, for the games that save or send them. The drawing layer
// installs the capturer; code running without one (no window, no offscreen renderer) gets a
// diagnostic and a failure, never a crash.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/basedir.h"
#include "platform/fwd.h"

namespace pf {

class Image;

// Straight-alpha RGBA pixels, rows top to bottom, at the device's pixel scale.
struct CapturedPixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool empty() const { return width <= 0 || height <= 0; }
  // Channels of one pixel; all zero outside the pixels.
  struct Px {
    int r = 0, g = 0, b = 0, a = 0;
  };
  Px at(int x, int y) const;
};

// The object (a group and everything in it) as the screen shows it now, cropped to its bounds.
CapturedPixels capturePixels(DisplayObject* obj);
// An image object (not inserted anywhere) holding the capture, sized and centred on the object.
std::shared_ptr<Image> captureImage(DisplayObject* obj);
// The same image with its picture left with the renderer (no pixels in memory, `pixels` null):
// cheaper, for a capture that is only drawn again. Falls back to captureImage.
std::shared_ptr<Image> captureTextureImage(DisplayObject* obj);
// Writes the capture as a PNG file of a base directory (its folders made; written beside the
// target, then renamed); never into the resource folder.
bool capturePng(DisplayObject* obj, const std::string& file, BaseDir dir);
// Writes straight-alpha pixels as a PNG at a full path, beside and renamed; false on failure.
bool writePng(const CapturedPixels& px, const std::string& path);

// Installed by the drawing layer (null removes it): the renderer installs itself when it becomes
// the current one. A missing `image` is made from `pixels`.
struct Capturer {
  std::function<CapturedPixels(DisplayObject*)> pixels;
  std::function<std::shared_ptr<Image>(DisplayObject*)> image;
  std::function<std::shared_ptr<Image>(DisplayObject*)> textureImage;  // missing: `image`
  std::function<bool(const CapturedPixels&, const std::string& path)> png;
};
void setCapturer(std::shared_ptr<Capturer> c);
std::shared_ptr<Capturer> currentCapturer();

}  // namespace pf
