/*
 * Turns text and a font name into wrapped lines, a measured box and a white premultiplied surface.
 * Layout and drawing both go through openFont, which resolves the name to a file, then opens that
 * file at a pixel size; each step has its own process-wide cache. The caches have no lock, so
 * calls must not overlap between threads. Font pointers belong to the cache and hold until
 * closeFonts.
 */
#include "platform/sdl/text.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Bundled stand-ins for the fonts the layouts name, best match first.
struct FontEntry {
  const char* name;
  std::vector<const char*> files;
};
const std::vector<FontEntry>& fontTable() {
  static const std::vector<FontEntry> table = {
      {"CoopBlack", {"DejaVuSans-Bold.ttf", "FreeSansBold.ttf", "LiberationSans-Bold.ttf"}},
      {"Questrian", {"DejaVuSans.ttf", "FreeSans.ttf", "LiberationSans-Regular.ttf"}},
      {"Molot", {"DejaVuSansCondensed-Bold.ttf", "DejaVuSans-Bold.ttf", "FreeSansBold.ttf"}},
      {"Bariol-Bold", {"FreeSansBold.ttf", "DejaVuSans-Bold.ttf", "LiberationSans-Bold.ttf"}},
      {"Verdana", {"DejaVuSans.ttf", "FreeSans.ttf"}},
      {"Verdana-Bold", {"DejaVuSans-Bold.ttf", "FreeSansBold.ttf"}},
      {"Arial", {"LiberationSans-Regular.ttf", "FreeSans.ttf", "DejaVuSans.ttf"}},
      {"system", {"DejaVuSans.ttf", "FreeSans.ttf", "LiberationSans-Regular.ttf"}},
      {"native.systemFont", {"DejaVuSans.ttf", "FreeSans.ttf", "LiberationSans-Regular.ttf"}},
  };
  return table;
}

const char* kSystemDirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation",
                             "/usr/share/fonts/truetype/freefont"};
const char* kLastResort = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string g_resourceDir;
bool g_resourceDirSet = false;
// A failed search is kept as an empty path, so a font file added later is not noticed until
// setFontResourceDir clears the cache.
std::map<std::string, std::string> g_fileCache;          // resource dir + name -> file
std::map<std::pair<std::string, int>, TTF_Font*> g_fonts;  // file + size -> font

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string resourceDir() {
  if (g_resourceDirSet) return g_resourceDir;
  if (hasEngine()) return engine().storage().root(BaseDir::Resource);
  return {};
}

// Tries each candidate in the resource fonts, then in the system directories, before moving to the
// next. "Arial" therefore takes a system LiberationSans-Regular.ttf ahead of a bundled
// FreeSans.ttf. When no candidate exists, any bundled font will do, then the last resort; empty
// means none was found.
std::string findFontFile(const std::string& name) {
  fs::path fonts = fs::path(resourceDir()) / "fonts";
  std::vector<std::string> candidates;
  for (auto& e : fontTable())
    if (name == e.name) candidates.assign(e.files.begin(), e.files.end());
  // A name that is itself a file in fonts/ ("MyFont" or "MyFont.ttf").
  candidates.push_back(name);
  candidates.push_back(name + ".ttf");
  for (auto& c : candidates) {
    // Names with a slash or ".." are skipped, so a font name cannot lead outside the searched
    // directories.
    if (c.find('/') != std::string::npos || c.find("..") != std::string::npos) continue;
    if (!resourceDir().empty() && isFile(fonts / c)) return (fonts / c).string();
    for (auto* d : kSystemDirs)
      if (isFile(fs::path(d) / c)) return (fs::path(d) / c).string();
  }
  std::error_code ec;
  if (!resourceDir().empty() && fs::is_directory(fonts, ec)) {
    std::vector<std::string> any;
    for (auto& ent : fs::directory_iterator(fonts, ec)) {
      auto ext = ent.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
      if (ext == ".ttf" || ext == ".otf") any.push_back(ent.path().string());
    }
    // Directory order is unspecified; sorting makes the fallback the same on each run.
    std::sort(any.begin(), any.end());
    if (!any.empty()) return any.front();
  }
  if (isFile(kLastResort)) return kLastResort;
  return {};
}

bool ensureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    print("Error: text system unavailable:", TTF_GetError());
    return false;
  }
  return true;
}

double lineWidth(TTF_Font* f, const std::string& s) {
  if (s.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Steps over one UTF-8 character by skipping its continuation bytes (10xxxxxx): from 0 in a string
// starting with a two-byte letter it returns 2. The index must be inside the string.
std::size_t utf8Next(const std::string& s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

// Greedy word wrap of one paragraph; a word wider than the box is split between characters.
void wrapParagraph(TTF_Font* f, const std::string& para, double width, std::vector<std::string>& out) {
  if (width <= 0 || lineWidth(f, para) <= width) {
    out.push_back(para);
    return;
  }
  std::string line;
  std::size_t i = 0;
  // The bound includes size() so that a trailing space yields a last, empty word and stays on the
  // line. Leading spaces of a paragraph that needs wrapping are lost, as an empty line takes the
  // next word without a separator.
  while (i <= para.size()) {
    std::size_t j = para.find(' ', i);
    if (j == std::string::npos) j = para.size();
    std::string word = para.substr(i, j - i);
    std::string trial = line.empty() ? word : line + " " + word;
    if (lineWidth(f, trial) <= width) {
      line = trial;
    } else {
      if (!line.empty()) out.push_back(line);
      line.clear();
      // Split an overlong word.
      while (lineWidth(f, word) > width && word.size() > 1) {
        // Finds the longest prefix that fits. With characters 10 wide and a width of 25, five of
        // them become pieces of 2 and 2, and the last one starts the next line.
        std::size_t cut = 0, k = 0;
        while (k < word.size()) {
          std::size_t n = utf8Next(word, k);
          if (lineWidth(f, word.substr(0, n)) > width) break;
          cut = n;
          k = n;
        }
        // Takes one character even when it is wider than the box; otherwise the word would never
        // shrink and the loop would not end.
        if (cut == 0) cut = utf8Next(word, 0);
        out.push_back(word.substr(0, cut));
        word = word.substr(cut);
      }
      line = word;
    }
    if (j == para.size()) break;
    i = j + 1;
  }
  out.push_back(line);
}

}  // namespace

void setFontResourceDir(const std::string& dir) {
  g_resourceDir = dir;
  // An empty dir hands the choice back to the engine's resource root.
  g_resourceDirSet = !dir.empty();
  g_fileCache.clear();
}

std::string fontFileFor(const std::string& fontName) {
  std::string key = resourceDir() + '\n' + fontName;
  auto it = g_fileCache.find(key);
  if (it != g_fileCache.end()) return it->second;
  std::string file = findFontFile(fontName);
  g_fileCache[key] = file;
  return file;
}

TTF_Font* openFont(const std::string& fontName, int pixelSize) {
  if (!ensureTtf()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 2000);
  std::string file = fontFileFor(fontName);
  if (file.empty()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) print("Error: cannot open font", file, TTF_GetError());
  // A failure is cached as null too, so the error is printed once for a file and size and the open
  // is not retried until closeFonts.
  g_fonts[key] = f;
  return f;
}

// Without a font the layout comes back with no lines. Empty text still gets one empty line but a
// height of 0, and a final newline adds an empty line.
TextLayout layoutText(const std::string& text, const std::string& fontName, double size, double wrapWidth) {
  TextLayout lay;
  TTF_Font* f = openFont(fontName, static_cast<int>(std::lround(size)));
  if (!f) return lay;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    wrapParagraph(f, para, wrapWidth, lay.lines);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  lay.lineHeight = std::max(TTF_FontLineSkip(f), TTF_FontHeight(f));
  double widest = 0;
  for (auto& l : lay.lines) widest = std::max(widest, lineWidth(f, l));
  // A wrapped text reports the full wrap width even when its lines are shorter, which leaves room
  // for alignment.
  lay.width = wrapWidth > 0 ? wrapWidth : widest;
  lay.height = text.empty() ? 0 : lay.lineHeight * static_cast<double>(lay.lines.size());
  return lay;
}

// Fonts are closed before TTF_Quit, which shuts down the library they depend on. Pointers from
// openFont dangle afterwards; the next openFont starts the library again.
void closeFonts() {
  for (auto& [k, f] : g_fonts)
    if (f) TTF_CloseFont(f);
  g_fonts.clear();
  if (TTF_WasInit()) TTF_Quit();
}

bool installTextMeasurer() {
  if (!ensureTtf()) return false;
  setTextMeasurer([](const Text& t) {
    TextLayout lay = layoutText(t.text(), t.font(), t.fontSize(), t.wrapWidth());
    return TextMetrics{lay.width, lay.height};
  });
  return true;
}

// The caller frees the returned surface. Null means there was nothing to draw or a font or surface
// could not be made.
SDL_Surface* renderTextSurface(const std::string& text, const std::string& fontName, double size, double wrapWidth,
                               TextAlign align, double scale) {
  if (text.empty() || size <= 0 || scale <= 0) return nullptr;
  // Lines are broken at layout size so the drawing matches the measured box.
  TextLayout lay = layoutText(text, fontName, size, wrapWidth);
  if (lay.lines.empty()) return nullptr;
  TTF_Font* big = openFont(fontName, static_cast<int>(std::lround(size * scale)));
  if (!big) return nullptr;
  int skip = std::max(TTF_FontLineSkip(big), TTF_FontHeight(big));
  std::vector<SDL_Surface*> rendered;
  int widest = 0;
  for (auto& l : lay.lines) {
    SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(big, l.c_str(), SDL_Color{255, 255, 255, 255});
    // Empty lines keep a null entry, so the index still gives the line's row.
    rendered.push_back(s);
    if (s) widest = std::max(widest, s->w);
  }
  // Glyph widths do not scale exactly with font size. If a box of 100 at scale 1.5 gives 150 but a
  // line renders 153 wide, the surface is 153 and nothing is cut off.
  int w = std::max(widest, static_cast<int>(std::ceil(lay.width * scale)));
  int h = skip * static_cast<int>(lay.lines.size());
  SDL_Surface* out = nullptr;
  if (w > 0 && h > 0) out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (out) {
    SDL_FillRect(out, nullptr, 0);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
      SDL_Surface* s = rendered[i];
      if (!s) continue;
      int x = 0;
      if (align == TextAlign::Center) x = (w - s->w) / 2;
      if (align == TextAlign::Right) x = w - s->w;
      SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
      // Copies the glyph's alpha as it is; blending onto the transparent surface would alter the
      // pixels.
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_BlitSurface(s, nullptr, out, &dst);
    }
    // White glyphs: premultiplied colour equals coverage.
    SDL_LockSurface(out);
    // A half-covered pixel goes from 255, 255, 255, 128 to 128 in all four bytes.
    for (int y = 0; y < out->h; ++y) {
      auto* row = static_cast<std::uint8_t*>(out->pixels) + y * out->pitch;
      for (int x = 0; x < out->w; ++x) row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = row[4 * x + 3];
    }
    SDL_UnlockSurface(out);
  }
  for (auto* s : rendered)
    if (s) SDL_FreeSurface(s);
  return out;
}

}  // namespace pf
