/*
 * Gathers helpers shared across the app: short sounds and menu music, colour and number text,
 * bounds tests, file access and placement by the screen's edges. loadSoundHandlers fills
 * gSoundHandlers, which the play functions read later, and gWideScreenCorrection shifts the left
 * and right placements. The sound functions do nothing without an engine, while copying files and
 * placing by an edge need one running.
 */
#include "util/globalhelpers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "util/appsounds.h"
#include "util/booknumber.h"

namespace nolu {

double gWideScreenCorrection = 0;
double gYOffset = 0;

SoundHandlers gSoundHandlers;

pf::SoundId SoundHandlers::get(std::string_view key) const {
  if (key == "tap") return tap;
  if (key == "snap") return snap;
  if (key == "sparkle") return sparkle;
  if (key == "crowd") return crowd;
  if (key == "maintheme") return maintheme;
  if (key == "endgame") return endgame;
  if (key == "wrong") return wrong;
  // 0 stands both for an unknown key and for a sound not loaded, and playSoundHandler skips
  // either.
  return 0;
}

void loadSoundHandlers() {
  auto* a = pf::hasEngine() ? pf::engine().audio() : nullptr;
  if (!a) return;
  auto load = [a](const char* file) { return a->load(std::string("resource/sound/") + file, pf::BaseDir::Resource); };
  gSoundHandlers.tap = load("tap.mp3");
  gSoundHandlers.snap = load("snap.mp3");
  gSoundHandlers.sparkle = load("sparkle.mp3");
  gSoundHandlers.crowd = load("crowd.mp3");
  gSoundHandlers.maintheme = load("maintheme.mp3");
  gSoundHandlers.endgame = load("endgamemusic.mp3");
  gSoundHandlers.wrong = load("wrong.mp3");
  // Installed after the handles are filled, so keys reach loaded sounds at once; without audio the
  // function has already returned and the player is left as it was.
  setAppSoundPlayer(playSoundHandler);
}

void playSoundHandler(const std::string& key) {
  auto* a = pf::hasEngine() ? pf::engine().audio() : nullptr;
  if (pf::SoundId s = gSoundHandlers.get(key); a && s) a->play(s);
}

// ---------------------------------------------------------------- colours and numbers

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A pair (or a lone last character) read as hexadecimal; 0 when missing or not hexadecimal.
double component(const std::string& digits, std::size_t at) {
  if (at >= digits.size()) return 0;
  int value = 0;
  for (std::size_t i = at; i < digits.size() && i < at + 2; ++i) {
    const int d = hexDigit(digits[i]);
    // One bad character voids the whole pair: "1G" gives 0, not 1/255.
    if (d < 0) return 0;
    value = value * 16 + d;
  }
  return value / 255.0;
}
}  // namespace

Rgb hex2rgb(const std::optional<std::string>& text) {
  Rgb c;
  if (!text) {
    c.a = 0;
    return c;
  }
  std::string digits;
  for (char ch : *text)
    if (ch != '#') digits += ch;
  // Pairs are taken by position and short forms are not expanded: "#F80" reads as "F8", a lone "0"
  // and nothing, so r is 248/255 and g and b are 0.
  c.r = component(digits, 0);
  c.g = component(digits, 2);
  c.b = component(digits, 4);
  return c;
}

Rgb hex2rgb(const std::string* text) { return hex2rgb(text ? std::optional<std::string>(*text) : std::nullopt); }
Rgb hex2rgb(const std::string_view* text) { return hex2rgb(text ? std::optional<std::string>(*text) : std::nullopt); }

std::string rgb2hex(double r, double g, double b) {
  std::string out = "#";
  for (double c : {r, g, b}) {
    const double whole = std::trunc(c * 255);
    // Worded as a negation so that NaN lands here along with zero and negatives, before the cast
    // to unsigned. Fractions are cut, not rounded: 0.5 gives 127.5, then 127, written "7F".
    if (!(whole > 0)) {
      out += "00";
      continue;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02llX", static_cast<unsigned long long>(whole));
    out += buf;
  }
  return out;
}

std::string formatNumber(double n) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14g", n);
  std::string s = buf;
  // The sign is stepped over so that it does not count as a digit: "-1000" becomes "-1.000".
  std::size_t start = s.size() > 0 && s[0] == '-' ? 1 : 0;
  std::size_t end = start;
  while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
  std::string run = s.substr(start, end - start), grouped;
  for (std::size_t i = 0; i < run.size(); ++i) {
    // A point goes in wherever a multiple of three digits remains: "1234567" has 6 left at i = 1
    // and 3 left at i = 4, giving "1.234.567".
    if (i > 0 && (run.size() - i) % 3 == 0) grouped += '.';
    grouped += run[i];
  }
  return s.substr(0, start) + grouped + s.substr(end);
}

// ---------------------------------------------------------------- bounds

bool objectsOverlap(const pf::DisplayObject* a, const pf::DisplayObject* b) {
  if (!a || !b) return false;
  const pf::Bounds ba = a->contentBounds(), bb = b->contentBounds();
  auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
  // Two spans meet when the start of either lies within the other. Both directions are tested
  // because the first alone misses cases: with a at 5 to 8 and b at 0 to 10, b's start is outside
  // a, but a's start is within b.
  const bool h = within(bb.xMin, ba.xMin, ba.xMax) || within(ba.xMin, bb.xMin, bb.xMax);
  const bool v = within(bb.yMin, ba.yMin, ba.yMax) || within(ba.yMin, bb.yMin, bb.yMax);
  return h && v;
}

bool isPointInside(const pf::Point& p, const pf::DisplayObject* obj) {
  if (!obj) return false;
  const pf::Bounds b = obj->contentBounds();
  return p.x > b.xMin && p.x < b.xMax && p.y > b.yMin && p.y < b.yMax;
}

// ---------------------------------------------------------------- files

namespace {
// App file names stay inside their base folder.
bool insideFolder(const std::string& file) {
  // Checks whole path components, so "a..b" passes, while "a/../b" is refused even though it would
  // end up inside the folder.
  std::filesystem::path p(file);
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

bool copyFile(const std::string& srcName, pf::BaseDir srcDir, const std::string& dstName, pf::BaseDir dstDir) {
  auto& st = pf::engine().storage();
  if (!insideFolder(srcName)) return false;
  std::FILE* in = std::fopen(st.pathFor(srcName, srcDir).c_str(), "rb");
  if (!in) return false;
  // The whole source is read before the destination is opened, so a failed read (or a copy onto
  // itself) never truncates the destination.
  std::string data;
  char chunk[8192];
  std::size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.append(chunk, n);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, and
  // must be asked before the file is closed.
  const bool readFailed = std::ferror(in) != 0;
  std::fclose(in);
  if (readFailed) {
    pf::print("read error!");
    return false;
  }
  // The resource folder is never written to. A refused destination leaves out null and so ends in
  // the same message as a failed open.
  std::FILE* out = nullptr;
  if (dstDir != pf::BaseDir::Resource && insideFolder(dstName))
    out = std::fopen(st.pathFor(dstName, dstDir).c_str(), "wb");
  if (!out) {
    pf::print("writeFileName open error!");
    return false;
  }
  const bool written = std::fwrite(data.data(), 1, data.size(), out) == data.size();
  // fclose flushes what is still buffered, so a full disk may show only here. It runs even after a
  // short write, which keeps the handle from leaking.
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    pf::print("write error!");
    return false;
  }
  return true;
}

bool fileExists(const std::optional<std::string>& fileName, pf::BaseDir dir) {
  if (!fileName || fileName->empty()) {
    pf::print("fileName is missing");
    return false;
  }
  if (!insideFolder(*fileName)) return false;
  const std::string path = pf::engine().storage().pathFor(*fileName, dir);
  // The error_code form keeps is_directory from throwing. Directories are ruled out first because
  // on some platforms opening one as a stream succeeds.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  return static_cast<bool>(std::ifstream(path, std::ios::binary));
}

// ---------------------------------------------------------------- images

namespace {
constexpr double kStageWidth = 1332, kStageHeight = 960;
double visibleWidth() { return pf::engine().display().actualContentWidth; }
double visibleHeight() { return pf::engine().display().actualContentHeight; }
}  // namespace

// Half the difference between stage and visible width is where the visible left edge lies. With
// 1532 visible units that is (1332 - 1532) / 2 = -100, so v = 20 without side bars gives x = -80.
double fromDeviceLeft(double v) { return gWideScreenCorrection + v + (kStageWidth - visibleWidth()) / 2; }
// The mirror image of fromDeviceLeft: with the same 1532 units the right edge lies at 1432, so v =
// 20 gives 1412.
double fromDeviceRight(double v) {
  return -gWideScreenCorrection + kStageWidth - (kStageWidth - visibleWidth()) / 2 - v;
}
double fromDeviceTop(double v) { return v + (kStageHeight - visibleHeight()) / 2; }
double fromDeviceBottom(double v) { return kStageHeight - (kStageHeight - visibleHeight()) / 2 - v; }

std::shared_ptr<pf::Image> newImageFromXML(const XmlNode& node, const std::string& prefix, pf::Group* parent) {
  using namespace booklimits;
  auto img = pf::newImage(parent, prefix + node.valueOr(), pf::BaseDir::Resource,
                          numberAttrIn(node, "width", 0, 0, kMaxSize), numberAttrIn(node, "height", 0, 0, kMaxSize));
  if (!img) return nullptr;
  img->x = numberAttrIn(node, "left", 0, -kMaxCoordinate, kMaxCoordinate);
  img->y = numberAttrIn(node, "top", 0, -kMaxCoordinate, kMaxCoordinate);
  // In this order, so the right edge wins over the left and the bottom over the top.
  auto number = [&node](const char* name) { return readNumberIn(node.attr(name), -kMaxCoordinate, kMaxCoordinate); };
  if (auto v = number("fromdeviceleft")) img->x = fromDeviceLeft(*v);
  if (auto v = number("fromdeviceright")) img->x = fromDeviceRight(*v);
  if (auto v = number("fromdevicetop")) img->y = fromDeviceTop(*v);
  if (auto v = number("fromdevicebottom")) img->y = fromDeviceBottom(*v);
  return img;
}

void freezeAnchor(pf::Group& g) {
  // Also makes a second call harmless, since the offset would otherwise be added to the children
  // twice.
  if (!g.anchorChildren) return;
  // Read while anchoring is still on; the children then take this offset into their own positions,
  // which makes up for the group no longer applying it.
  const pf::Point off = g.childOffset();
  g.anchorChildren = false;
  for (auto& child : g.children()) {
    child->x += off.x;
    child->y += off.y;
  }
}

void putOnButton(pf::Group& button, const pf::GroupPtr& label) {
  if (!label) return;
  // Must come before the insert, or the label would widen the bounds the group anchors on and
  // shift the picture.
  freezeAnchor(button);
  button.insert(label, true);
}

// ---------------------------------------------------------------- theme music

namespace {
constexpr int kThemeChannel = 1;
constexpr double kThemeVolume = 0.3;

// A request made while the channel is playing is dropped, not queued. The end-game music therefore
// stays silent while the theme plays, unless stopMainMusic is called first.
void playOnThemeChannel(pf::SoundId s, int loops) {
  auto* a = pf::hasEngine() ? pf::engine().audio() : nullptr;
  // A paused channel counts as free: the theme replaces a paused ambience.
  if (!a || !s || a->isPlaying(kThemeChannel)) return;
  pf::PlayOptions opts;
  opts.channel = kThemeChannel;
  opts.loops = loops;
  a->play(s, opts);
  a->setVolume(kThemeChannel, kThemeVolume);
}
}  // namespace

void playMainMusic() { playOnThemeChannel(gSoundHandlers.maintheme, -1); }

void stopMainMusic() {
  // Stops whatever is on the channel, a shared ambience included, not just the theme.
  if (auto* a = pf::hasEngine() ? pf::engine().audio() : nullptr) a->stop(kThemeChannel);
}

void playEndGameMusic() { playOnThemeChannel(gSoundHandlers.endgame, 0); }

}  // namespace nolu
