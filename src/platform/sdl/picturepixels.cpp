/*
 * Decodes a picture file into a tightly packed RGBA buffer that no longer depends on SDL.
 */
#include "platform/sdl/picturepixels.h"

#include <cstring>

#include <SDL2/SDL_image.h>

#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

CapturedPixels readPicturePixels(const std::string& file, BaseDir dir) {
  const std::string path = hasEngine() ? engine().storage().pathFor(file, dir) : file;
  if (const std::string tooLarge = path.empty() ? "" : pictureTooLarge(path); !tooLarge.empty()) {
    print("ERROR: cannot read the picture " + file + ": " + tooLarge);
    return {};
  }
  SDL_Surface* raw = path.empty() ? nullptr : IMG_Load(path.c_str());
  // This format has the bytes in the order R, G, B, A on any machine, whatever the file held.
  SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  // One test covers an empty path, a failed decode and a failed conversion.
  if (!rgba) {
    print("ERROR: cannot read the picture " + file);
    return {};
  }
  CapturedPixels out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  // Copied row by row, because SDL may pad its rows while the result has exactly four bytes times
  // the width in each.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace pf
