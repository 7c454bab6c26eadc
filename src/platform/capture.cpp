/*
 * Turns display objects into pixels, images or PNG files through a replaceable set of functions,
 * the installed capturer. Each capture or write first checks that the functions it needs are
 * present and otherwise returns an empty result, null or false. Writing a file chains the steps:
 * resolve the path, make the folder, capture, then encode.
 */
#include "platform/capture.h"

#include <filesystem>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

namespace {

std::shared_ptr<Capturer>& installed() {
  static std::shared_ptr<Capturer> c;
  return c;
}

}  // namespace

CapturedPixels::Px CapturedPixels::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Four bytes per pixel, row by row: at width 10, pixel (2, 1) starts at byte (10 + 2) * 4 = 48.
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  // Covers a buffer shorter than its stated width and height.
  if (i + 3 >= rgba.size()) return {};
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void setCapturer(std::shared_ptr<Capturer> c) { installed() = std::move(c); }
std::shared_ptr<Capturer> currentCapturer() { return installed(); }

CapturedPixels capturePixels(DisplayObject* obj) {
  const auto c = installed();  // held: a capture may swap the capturer
  if (!c || !c->pixels) {
    print("Error: capture needs a renderer");
    return {};
  }
  if (!obj) return {};
  return c->pixels(obj);
}

std::shared_ptr<Image> captureTextureImage(DisplayObject* obj) {
  const auto c = installed();
  if (c && c->textureImage) {
    if (!obj) return nullptr;
    return c->textureImage(obj);
  }
  // Without a texture function the picture comes from captureImage, which also reports a missing
  // renderer.
  return captureImage(obj);
}

std::shared_ptr<Image> captureImage(DisplayObject* obj) {
  const auto c = installed();
  if (!c || (!c->image && !c->pixels)) {
    print("Error: capture needs a renderer");
    return nullptr;
  }
  if (!obj) return nullptr;
  if (c->image) return c->image(obj);
  CapturedPixels px = c->pixels(obj);
  const Bounds b = obj->contentBounds();
  if (px.empty() || b.empty) return nullptr;
  auto img = std::make_shared<Image>();
  img->name = "capture";
  img->pixelsWidth = img->naturalWidth = px.width;
  img->pixelsHeight = img->naturalHeight = px.height;
  img->pixels = std::make_shared<std::vector<std::uint8_t>>(std::move(px.rgba));
  img->pixelsVersion = 1;
  // Sized in content units, not pixels: 200 pixels captured from an object 100 units wide still
  // show 100 wide, centred where the object was.
  img->setSize(b.width(), b.height());
  img->x = (b.xMin + b.xMax) / 2;
  img->y = (b.yMin + b.yMax) / 2;
  return img;
}

bool writePng(const CapturedPixels& px, const std::string& path) {
  const auto c = installed();
  if (!c || !c->png) {
    print("Error: writing a PNG needs a renderer:", path);
    return false;
  }
  // The encoder gets the size and the buffer together, so a buffer too short for width * height *
  // 4 is refused here.
  if (px.empty() || px.rgba.size() < static_cast<std::size_t>(px.width) * px.height * 4) {
    print("Error: no pixels to write to", path);
    return false;
  }
  return c->png(px, path);
}

bool capturePng(DisplayObject* obj, const std::string& file, BaseDir dir) {
  if (dir == BaseDir::Resource) {
    print("Error: captures are not written into the resource folder:", file);
    return false;
  }
  if (!hasEngine()) {
    print("Error: a capture file needs the engine's storage:", file);
    return false;
  }
  // Checked before the folder is made, so a run without a renderer leaves no empty folders behind.
  const auto c = installed();
  if (!c || !c->pixels || !c->png) {
    print("Error: capture needs a renderer:", file);
    return false;
  }
  const auto path = engine().storage().safePath(file, dir);
  if (!path) return false;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(*path).parent_path();
  // With an error code this overload does not throw on a file system error; the result then rests
  // on the write below.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  // A null obj gives empty pixels and ends in the message below.
  CapturedPixels px = capturePixels(obj);
  if (px.empty()) {
    print("Error: nothing to capture for", file);
    return false;
  }
  return writePng(px, *path);
}

}  // namespace pf
