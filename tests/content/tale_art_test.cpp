// The tale's drawn pictures as the build makes them: a prop fits its canvas, so its edges are
// clear and nothing of the drawing is cut off.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The most opaque alpha found on the outermost rows and columns.
int edgeAlpha(SDL_Surface* s) {
  int most = 0;
  SDL_LockSurface(s);
  auto alphaAt = [s](int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    return static_cast<int>(row[4 * x + 3]);
  };
  for (int x = 0; x < s->w; ++x) most = std::max({most, alphaAt(x, 0), alphaAt(x, s->h - 1)});
  for (int y = 0; y < s->h; ++y) most = std::max({most, alphaAt(0, y), alphaAt(s->w - 1, y)});
  SDL_UnlockSurface(s);
  return most;
}

TEST(TaleArt, CloudsAreDrawnWhole) {
  const std::filesystem::path images = std::filesystem::path(NOLU_DEFAULT_RESOURCES) / "nolutale" / "images";
  if (!std::filesystem::exists(images / "cloud1.png")) GTEST_SKIP() << "the resource folder is not built";
  for (const char* name : {"cloud1", "cloud2", "cloud3", "cloud-storm"}) {
    SDL_Surface* raw = IMG_Load((images / (std::string(name) + ".png")).string().c_str());
    ASSERT_NE(raw, nullptr) << name << ": " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(edgeAlpha(s), 0) << name << " touches the edge of its canvas";
    SDL_FreeSurface(s);
  }
}

}  // namespace
