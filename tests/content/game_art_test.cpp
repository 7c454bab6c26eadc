// The games' generated pictures as the build makes them: a free-standing picture (an object, a
// character, a marker, an outline) lies on whatever is behind it, so nothing of it may be cut
// at its canvas edge; a full-bleed picture (a background, a reward, a picture to uncover) fills
// its box, so no white band may show along an edge.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(NOLU_BINARY_DIR) / "resource";

// The same rule as tools/art/build_art.py: pictures cut from a larger one or filling their box
// (pieces, tiles, masks, the strips' frame) reach their edge by design.
const std::regex kGameFolders(R"(^(nolu001b/games|nolu002/games|nolu002/gamescene\d+/assets)/.*)");
const std::regex kFillsItsBox(R"(mask|-piece\d|-base\.png$|/maze/(floor|wall)\.png$|/strips/frame\.png$)");

std::vector<std::string> gamePictures(const std::string& ending) {
  std::vector<std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(kResources, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string rel = it->path().lexically_relative(kResources).generic_string();
    if (rel.size() > ending.size() && rel.compare(rel.size() - ending.size(), ending.size(), ending) == 0 &&
        std::regex_match(rel, kGameFolders))
      out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Picture {
  SDL_Surface* s = nullptr;
  explicit Picture(const std::string& rel) {
    if (SDL_Surface* raw = IMG_Load((kResources / rel).string().c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
      SDL_FreeSurface(raw);
    }
    if (s) SDL_LockSurface(s);
  }
  ~Picture() {
    if (!s) return;
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  const std::uint8_t* at(int x, int y) const {
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
  }
};

class GameArt : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    if (!fs::exists(kResources / "nolu001b/games/background-abacus.jpg", ec)) GTEST_SKIP() << "resources not built";
  }
};

TEST_F(GameArt, FreeStandingPicturesHaveAClearBorder) {
  int checked = 0;
  for (const auto& rel : gamePictures(".png")) {
    if (std::regex_search(rel, kFillsItsBox)) continue;
    Picture p(rel);
    ASSERT_NE(p.s, nullptr) << rel << ": " << IMG_GetError();
    int most = 0;
    for (int x = 0; x < p.s->w; ++x) most = std::max({most, int(p.at(x, 0)[3]), int(p.at(x, p.s->h - 1)[3])});
    for (int y = 0; y < p.s->h; ++y) most = std::max({most, int(p.at(0, y)[3]), int(p.at(p.s->w - 1, y)[3])});
    EXPECT_EQ(most, 0) << rel << " is cut at the edge of its canvas";
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST_F(GameArt, FullBleedPicturesShowNoWhiteBandAlongAnEdge) {
  // Rows and columns up to this far in from each edge (a frame drawn along the edge may lie
  // over the outermost ones) must not be half near-white.
  constexpr int kBand = 24;
  auto nearWhite = [](const std::uint8_t* px) { return px[0] >= 235 && px[1] >= 235 && px[2] >= 235; };
  int checked = 0;
  for (const auto& rel : gamePictures(".jpg")) {
    Picture p(rel);
    ASSERT_NE(p.s, nullptr) << rel << ": " << IMG_GetError();
    const int w = p.s->w, h = p.s->h;
    auto rowWhite = [&](int y) {
      int n = 0;
      for (int x = 0; x < w; ++x) n += nearWhite(p.at(x, y));
      return n * 2 >= w;
    };
    auto columnWhite = [&](int x) {
      int n = 0;
      for (int y = 0; y < h; ++y) n += nearWhite(p.at(x, y));
      return n * 2 >= h;
    };
    for (int i = 0; i < std::min({kBand, w / 2, h / 2}); ++i) {
      EXPECT_FALSE(rowWhite(i)) << rel << ": white row " << i << " from the top";
      EXPECT_FALSE(rowWhite(h - 1 - i)) << rel << ": white row " << i << " from the bottom";
      EXPECT_FALSE(columnWhite(i)) << rel << ": white column " << i << " from the left";
      EXPECT_FALSE(columnWhite(w - 1 - i)) << rel << ": white column " << i << " from the right";
      if (rowWhite(i) || rowWhite(h - 1 - i) || columnWhite(i) || columnWhite(w - 1 - i)) break;
    }
    ++checked;
  }
  EXPECT_GT(checked, 30);
}

// The colour of a picture's middle (the mean of its central 20 x 20 pixels).
std::array<int, 3> middleColour(const std::string& rel) {
  Picture p(rel);
  std::array<int, 3> sum{};
  if (!p.s) return sum;
  int n = 0;
  for (int y = p.s->h / 2 - 10; y < p.s->h / 2 + 10; ++y)
    for (int x = p.s->w / 2 - 10; x < p.s->w / 2 + 10; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum[c] += p.at(x, y)[c];
  for (auto& v : sum) v /= std::max(n, 1);
  return sum;
}

TEST_F(GameArt, SeriesPiecesStandOutOnTheirSlots) {
  const auto slot = middleColour("nolu001b/games/series/square.png");
  for (const char* piece : {"apple", "star", "fish", "flower"}) {
    const auto c = middleColour(std::string("nolu001b/games/series/") + piece + ".png");
    const int distance = std::abs(c[0] - slot[0]) + std::abs(c[1] - slot[1]) + std::abs(c[2] - slot[2]);
    EXPECT_GT(distance, 90) << piece << " is the colour of its slot";
  }
}

TEST_F(GameArt, TracingOutlinesShowNoOutlineInsideTheShape) {
  // The T's bar runs along y 40 of its 300 x 360 outline, 60 units of fill between dark edges;
  // the stem's edge (x 115 to 120) must stay under the bar's fill, not drawn across it.
  Picture p("nolu002/games/tracing/shapes/placeholders/lettert.png");
  ASSERT_NE(p.s, nullptr);
  for (int y = 28; y <= 52; y += 4) {
    const std::uint8_t* px = p.at(117, y);
    EXPECT_GT(px[0] + px[1] + px[2], 3 * 120) << "the stem's outline crosses the bar at y " << y;
  }
}

}  // namespace
