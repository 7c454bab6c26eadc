/*
 * Decodes a mask picture and reduces it to one byte a pixel, 1 for white and 0 for the rest.
 */
#include "platform/sdl/maskcoverage.h"

#include <SDL2/SDL_image.h>

#include "platform/engine.h"
#include "platform/imagesize.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

std::shared_ptr<const MaskCoverage> readMaskCoverage(const std::string& file, BaseDir dir) {
  const std::string path = hasEngine() ? engine().storage().pathFor(file, dir) : file;
  // An empty path skips the size check and ends in the general read error below.
  if (const std::string tooLarge = path.empty() ? "" : pictureTooLarge(path); !tooLarge.empty()) {
    print("ERROR: cannot read the mask " + file + ": " + tooLarge);
    return nullptr;
  }
  SDL_Surface* raw = path.empty() ? nullptr : IMG_Load(path.c_str());
  SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  if (raw) SDL_FreeSurface(raw);
  if (!rgba) {
    print("ERROR: cannot read the mask " + file);
    return nullptr;
  }
  auto out = std::make_shared<MaskCoverage>();
  out->width = rgba->w;
  out->height = rgba->h;
  out->white.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are reached through the pitch, which may be larger than four bytes times the width.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const std::uint8_t* p = row + 4 * x;
      // The weights add up to 1, so a white pixel with alpha 128 gives 128 and counts, while alpha
      // 127 gives 127 and does not.
      const double light = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) * p[3] / 255.0;
      out->white[static_cast<std::size_t>(y * rgba->w + x)] = light > 127.5 ? 1 : 0;
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace pf
