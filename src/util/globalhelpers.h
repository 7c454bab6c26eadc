#pragma once
// App-wide free functions: colours written in XML, bounds tests between display objects, file
// helpers, free keys for the editor, an image from an XML element, and the menus' theme and
// end-game music on audio channel 1.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio.h"
#include "platform/basedir.h"
#include "platform/fwd.h"
#include "platform/geometry.h"
#include "util/xmlparser.h"

namespace nolu {

// The app-wide sounds, loaded once at start-up from "resource/sound/" and never released.
struct SoundHandlers {
  pf::SoundId tap = 0, snap = 0, sparkle = 0, crowd = 0, maintheme = 0, endgame = 0;
  pf::SoundId wrong = 0;  // the parental gate's wrong digit
  // By key ("tap", "snap", "sparkle", "crowd", "maintheme", "endgame", "wrong"); 0 when unknown.
  pf::SoundId get(std::string_view key) const;
};
extern SoundHandlers gSoundHandlers;
// Loads the seven sounds into gSoundHandlers and makes playAppSound play them (start-up).
void loadSoundHandlers();
// Plays an app-wide sound once on a free channel; an unknown key plays nothing.
void playSoundHandler(const std::string& key);

// A colour from "#RRGGBB"; a is set (to 0, fully transparent) only for a missing colour.
struct Rgb {
  double r = 0, g = 0, b = 0;
  std::optional<double> a;
  pf::Color color() const {
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a ? *a : 1.0)};
  }
};
Rgb hex2rgb(const std::optional<std::string>& text);
Rgb hex2rgb(const std::string* text);  // an attribute that may be absent
Rgb hex2rgb(const std::string_view* text);
std::string rgb2hex(double r, double g, double b);
// "." between groups of three digits of the leading whole part: 1000000 -> "1.000.000".
std::string formatNumber(double n);

// Screen bounds that overlap or touch; false when either object is missing.
bool objectsOverlap(const pf::DisplayObject* a, const pf::DisplayObject* b);
// Strictly inside the object's screen bounds; false when the object is missing.
bool isPointInside(const pf::Point& p, const pf::DisplayObject* obj);

// The base when the table has no such key, else the first free base + "1", base + "2", ...
template <class Table>
std::string getValidKey(const Table& table, const std::string& base) {
  if (table.find(base) == table.end()) return base;
  for (unsigned long i = 1;; ++i) {
    std::string key = base + std::to_string(i);
    if (table.find(key) == table.end()) return key;
  }
}

// Copies a file byte for byte; false (with a diagnostic, except for a missing source) on failure.
bool copyFile(const std::string& srcName, pf::BaseDir srcDir, const std::string& dstName, pf::BaseDir dstDir);
// True when the file can be opened for reading.
bool fileExists(const std::optional<std::string>& fileName, pf::BaseDir dir = pf::BaseDir::Resource);

// Set by start-up from the display shape.
extern double gWideScreenCorrection;  // width of each black side bar, content units
extern double gYOffset;

// Device-edge placement of an anchor point on the design stage (1332 x 960), as the scene layer
// places items: that many units from the visible edge, left and right measured from the inner
// edges of the side bars.
double fromDeviceLeft(double v);
double fromDeviceRight(double v);
double fromDeviceTop(double v);
double fromDeviceBottom(double v);

// The image prefix + the element's text from the resource folder, in the parent, sized `width`
// by `height`, centred at `left`, `top` and then placed by its device-edge attributes; null when
// the file cannot be read.
std::shared_ptr<pf::Image> newImageFromXML(const XmlNode& node, const std::string& prefix, pf::Group* parent);

// A group that anchors on its children's bounds stops doing so without moving anything: its
// children keep their place on the screen and its origin stays where the anchor put it, so
// something added later (a medal on a button) does not shift the picture.
void freezeAnchor(pf::Group& g);
// Puts a label on a button, so that it squashes and springs with it; the button's picture stays put.
void putOnButton(pf::Group& button, const pf::GroupPtr& label);

// The theme and the end-game jingle of the menus, on channel 1 (shared with the ambience).
void playMainMusic();
void stopMainMusic();
void playEndGameMusic();

}  // namespace nolu
