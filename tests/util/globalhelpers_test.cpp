/*
 * Covers the app's general helpers in two groups. The first tests are pure conversions of colours,
 * numbers and keys and need no engine. The rest use HelpersEngineTest, whose env supplies the
 * stage, the mixer and the storage folders for geometry, file copies, images made from XML and
 * sound. The tests that change the global sound handlers or the wide-screen correction save the
 * old value first and put it back at the end, since these outlive a test.
 */
#include "util/globalhelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/booksystem/soundtestkit.h"
#include "platform/displayobject.h"
#include "platform/log.h"
#include "support/png.h"
#include "util/appsounds.h"

namespace nolu::testing {
namespace {

TEST(GlobalHelpers, Hex2rgb) {
  struct Case {
    const char* text;
    double r, g, b;
  };
  // Each "#" is dropped wherever it stands, then three pairs of digits are read from the left and
  // the rest is ignored. So "#FFF" is not a short form: it gives FF, then F, which is 15, then
  // nothing, which is 0. A pair with a bad digit, such as "1G", counts as 0 and leaves the other
  // pairs alone.
  for (const Case& c : {Case{"#FF8000", 1, 128 / 255.0, 0}, Case{"FF8000", 1, 128 / 255.0, 0},
                        Case{"#ff8000", 1, 128 / 255.0, 0}, Case{"#FFF", 1, 15 / 255.0, 0},
                        Case{"#000000", 0, 0, 0}, Case{"#FFFFFF", 1, 1, 1}, Case{"#1G2030", 0, 32 / 255.0, 48 / 255.0},
                        Case{"#102030FF", 16 / 255.0, 32 / 255.0, 48 / 255.0},
                        Case{"##10#2030", 16 / 255.0, 32 / 255.0, 48 / 255.0},
                        Case{"", 0, 0, 0}}) {
    Rgb rgb = hex2rgb(std::string(c.text));
    EXPECT_DOUBLE_EQ(rgb.r, c.r) << c.text;
    EXPECT_DOUBLE_EQ(rgb.g, c.g) << c.text;
    EXPECT_DOUBLE_EQ(rgb.b, c.b) << c.text;
    EXPECT_FALSE(rgb.a) << c.text;  // three components: the caller's colour stays opaque
  }
  // No text at all differs from empty text: it gives black with an alpha of 0, so nothing is seen,
  // where "" gives opaque black. The cast picks the overload that takes a pointer.
  Rgb none = hex2rgb(static_cast<const std::string*>(nullptr));
  ASSERT_TRUE(none.a);
  EXPECT_EQ(*none.a, 0);
  EXPECT_EQ(none.r + none.g + none.b, 0);
  EXPECT_EQ(none.color().a, 0.f);
  EXPECT_EQ(hex2rgb(std::nullopt).a, 0.0);
}

TEST(GlobalHelpers, Rgb2hex) {
  struct Case {
    double r, g, b;
    const char* hex;
  };
  // Channels are cut, not rounded: 0.5 * 255 is 127.5 and gives 7F, 0.999 gives 254.745 and FE.
  // Below zero becomes 00, but there is no upper limit: 2 gives 510, which is 1FE, and the text
  // grows to seven digits.
  for (const Case& c : {Case{0, 0, 0, "#000000"}, Case{1, 1, 1, "#FFFFFF"}, Case{1, 0.5, 0, "#FF7F00"},
                        Case{0.999, 0, 0, "#FE0000"}, Case{-1, 0.01, 0.004, "#000201"}, Case{2, 0, 0, "#1FE0000"}})
    EXPECT_EQ(rgb2hex(c.r, c.g, c.b), c.hex);
}

// What the editor reads and writes back again: every value of every channel, written in lower
// case, comes back as it was in upper case.
TEST(GlobalHelpers, HexRoundTrip) {
  // The buffer holds two digits and the closing zero, so v must stay within 0 to 255.
  auto hex = [](int v, bool lower) {
    char buf[3];
    std::snprintf(buf, sizeof buf, lower ? "%02x" : "%02X", v);
    return std::string(buf);
  };
  // Since rgb2hex cuts, a channel divided by 255 and multiplied again must not land just below its
  // whole number, or it would come back one lower. That is why all 256 values are tried in each
  // channel.
  int faults = 0;
  for (int channel = 0; channel < 3; ++channel)
    for (int v = 0; v <= 255; ++v) {
      // For channel 0 and v = 1 the parts start as 7, 254, 18; the first is then replaced by 1,
      // giving "#01fe12" in and "#01FE12" wanted.
      int parts[3] = {(v * 7) % 256, 255 - v, (v * 13 + 5) % 256};  // the others vary too
      parts[channel] = v;
      std::string in = "#", want = "#";
      for (int p : parts) {
        in += hex(p, true);
        want += hex(p, false);
      }
      const Rgb c = hex2rgb(in);
      const std::string out = rgb2hex(c.r, c.g, c.b);
      // Prints the first five mismatches only, while the count goes on for the check at the end.
      if (out != want && ++faults <= 5) ADD_FAILURE() << in << " -> " << out << ", wanted " << want;
    }
  EXPECT_EQ(faults, 0);
}

TEST(GlobalHelpers, FormatNumber) {
  struct Case {
    double n;
    const char* text;
  };
  // The dot groups the thousands and also marks the decimals, so -1234.5 reads "-1.234.5". The
  // sign and the fraction take no part in the grouping: 999 and -5 get no dot.
  for (const Case& c : {Case{1000000, "1.000.000"}, Case{-1234.5, "-1.234.5"}, Case{999, "999"}, Case{1000, "1.000"},
                        Case{0, "0"}, Case{-5, "-5"}, Case{12345678, "12.345.678"}, Case{100000.25, "100.000.25"}})
    EXPECT_EQ(formatNumber(c.n), c.text) << c.n;
}

TEST(GlobalHelpers, GetValidKey) {
  std::map<std::string, int> table{{"untitledSequence", 1}, {"untitledSequence1", 2}};
  // The plain name and the one ending in 1 are both taken, so the first free number is 2. A name
  // that is free comes back unchanged.
  EXPECT_EQ(getValidKey(table, "untitledSequence"), "untitledSequence2");
  EXPECT_EQ(getValidKey(table, "other"), "other");
}

class HelpersEngineTest : public ::testing::Test {
 protected:
  AudioEngine env;
};

TEST_F(HelpersEngineTest, OverlapAndPointInside) {
  // Rectangles are placed by their centre: 50 with a width of 100 covers 0 to 100.
  auto* stage = pf::engine().stage();
  auto a = pf::newRect(stage, 50, 50, 100, 100);   // 0..100
  auto b = pf::newRect(stage, 150, 50, 100, 100);  // shares the edge x = 100
  auto c = pf::newRect(stage, 50, 201, 100, 100);  // below, a gap of 1
  auto d = pf::newRect(stage, 60, 60, 10, 10);     // inside a
  // Touching counts as overlap: a ends and b begins at x = 100. Both orders are tried, as the
  // answer must not depend on which object comes first.
  EXPECT_TRUE(objectsOverlap(a.get(), b.get()));
  EXPECT_TRUE(objectsOverlap(b.get(), a.get()));
  EXPECT_FALSE(objectsOverlap(a.get(), c.get()));
  EXPECT_TRUE(objectsOverlap(a.get(), d.get()));
  EXPECT_TRUE(objectsOverlap(d.get(), a.get()));
  EXPECT_FALSE(objectsOverlap(a.get(), nullptr));
  EXPECT_FALSE(objectsOverlap(nullptr, a.get()));

  // Unlike the overlap, this test is strict: x = 100 and y = 0 lie on the edge and are outside.
  EXPECT_TRUE(isPointInside({50, 50}, a.get()));
  EXPECT_FALSE(isPointInside({100, 50}, a.get()));  // on the edge
  EXPECT_FALSE(isPointInside({50, 0}, a.get()));
  EXPECT_FALSE(isPointInside({101, 50}, a.get()));
  EXPECT_FALSE(isPointInside({50, 50}, nullptr));
  // Bounds are on the screen: a moved parent moves them.
  auto group = pf::newGroup(stage);
  // The rectangle has the same local place as a, but covers 1000 to 1100 on the screen, so the two
  // do not meet.
  group->x = 1000;
  auto e = pf::newRect(group.get(), 50, 50, 100, 100);
  EXPECT_TRUE(isPointInside({1050, 50}, e.get()));
  EXPECT_FALSE(objectsOverlap(a.get(), e.get()));
}

TEST_F(HelpersEngineTest, CopyFileAndItsMessages) {
  namespace fs = std::filesystem;
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // zero and the 0xff show that the copy is binary.
  std::ofstream(env.dir("resource") / "src.bin", std::ios::binary) << std::string("a\0b\xff", 4);
  pf::PrintCapture capture;
  EXPECT_TRUE(copyFile("src.bin", pf::BaseDir::Resource, "copy.bin", pf::BaseDir::Documents));
  EXPECT_EQ(*pf::engine().storage().read("copy.bin", pf::BaseDir::Documents), std::string("a\0b\xff", 4));
  // An empty source is no failure: the copy has to exist, with nothing in it.
  std::ofstream(env.dir("resource") / "empty.bin", std::ios::binary);
  EXPECT_TRUE(copyFile("empty.bin", pf::BaseDir::Resource, "empty.bin", pf::BaseDir::Temporary));
  EXPECT_TRUE(fs::exists(env.dir("temporary") / "empty.bin"));
  // A copy onto itself keeps the file.
  EXPECT_TRUE(copyFile("copy.bin", pf::BaseDir::Documents, "copy.bin", pf::BaseDir::Documents));
  EXPECT_EQ(fs::file_size(env.dir("documents") / "copy.bin"), 4u);
  EXPECT_TRUE(capture.lines().empty());

  // A missing source: false, the destination untouched.
  EXPECT_FALSE(copyFile("missing.bin", pf::BaseDir::Resource, "copy.bin", pf::BaseDir::Documents));
  // The old copy keeps its four bytes, so the destination must not be opened for writing before
  // the source is known to be there.
  EXPECT_EQ(fs::file_size(env.dir("documents") / "copy.bin"), 4u);

  EXPECT_FALSE(copyFile("src.bin", pf::BaseDir::Resource, "no/such/folder/x.bin", pf::BaseDir::Documents));
  EXPECT_TRUE(capture.contains("writeFileName open error!"));
  // Cleared before each further case, or the message of an earlier one would satisfy the next
  // check.
  capture.clear();
  EXPECT_FALSE(copyFile("src.bin", pf::BaseDir::Resource, "x.bin", pf::BaseDir::Resource));
  EXPECT_TRUE(capture.contains("writeFileName open error!"));
  capture.clear();
  EXPECT_FALSE(copyFile("src.bin", pf::BaseDir::Resource, "../outside.bin", pf::BaseDir::Documents));
  EXPECT_TRUE(capture.contains("writeFileName open error!"));
  // From the documents folder, ".." leads to the folder that holds it, so this is where the file
  // would have landed.
  EXPECT_FALSE(fs::exists(env.dir("outside.bin")));

  // A folder opens but cannot be read.
  fs::create_directories(env.dir("resource") / "folder");
  capture.clear();
  EXPECT_FALSE(copyFile("folder", pf::BaseDir::Resource, "copy.bin", pf::BaseDir::Documents));
  EXPECT_TRUE(capture.contains("read error!"));
  // The read failed before the destination was emptied, so the earlier copy is still whole.
  EXPECT_EQ(fs::file_size(env.dir("documents") / "copy.bin"), 4u);

  if (fs::exists("/dev/full")) {
    // On Linux this device opens like a file but refuses every write for lack of space, which
    // makes it a sure way to reach the write error. Other systems skip the case.
    pf::engine().storage().setRoot(pf::BaseDir::Temporary, "/dev");
    capture.clear();
    EXPECT_FALSE(copyFile("src.bin", pf::BaseDir::Resource, "full", pf::BaseDir::Temporary));
    EXPECT_TRUE(capture.contains("write error!"));
  }
}

TEST_F(HelpersEngineTest, FileExists) {
  std::ofstream(env.dir("resource") / "here.txt") << "x";
  std::ofstream(env.dir("documents") / "doc.txt") << "x";
  // Without a folder the resource folder is searched, and no other: doc.txt is found only when
  // Documents is named.
  EXPECT_TRUE(fileExists("here.txt"));
  EXPECT_FALSE(fileExists("doc.txt"));
  EXPECT_TRUE(fileExists("doc.txt", pf::BaseDir::Documents));
  EXPECT_FALSE(fileExists("nothing.txt"));
  pf::PrintCapture capture;
  EXPECT_FALSE(fileExists(std::nullopt));
  EXPECT_TRUE(capture.contains("fileName is missing"));
}

// "dot.png", 40 x 30 at (100, 200).
XmlNodePtr dotImageNode() {
  auto node = newNode("image");
  node->setValue("dot.png");
  node->setAttr("width", "40");
  node->setAttr("height", "30");
  node->setAttr("left", "100");
  node->setAttr("top", "200");
  return node;
}

TEST_F(HelpersEngineTest, NewImageFromXMLPlacesAndSizesTheImage) {
  // The file is 1 x 1, so a size of 40 x 30 can only come from the attributes.
  nolu::testing::solidPng(env.dir("resource") / "img" / "dot.png", 1, 1);
  auto parent = pf::newGroup(pf::engine().stage());
  auto node = dotImageNode();
  auto img = newImageFromXML(*node, "img/", parent.get());
  ASSERT_TRUE(img);
  EXPECT_EQ(img->parent(), parent.get());
  EXPECT_DOUBLE_EQ(img->width(), 40);
  EXPECT_DOUBLE_EQ(img->height(), 30);
  EXPECT_DOUBLE_EQ(img->x, 100);
  EXPECT_DOUBLE_EQ(img->y, 200);

  // On a 2:1 screen (content 1500 x 750, side bars of 84) the device-edge attributes win, the
  // right over the left and the bottom over the top.
  pf::engine().setDisplay(1500, 750);
  // The correction is global, so it is put back once the device-edge cases are done.
  const double saved = gWideScreenCorrection;
  gWideScreenCorrection = 84;
  node->setAttr("fromdeviceleft", "10");
  node->setAttr("fromdevicetop", "10");
  img = newImageFromXML(*node, "img/", parent.get());
  ASSERT_TRUE(img);
  // Comes to 84 + 10 - 84 = 10, in place of the plain left of 100; the line below gives 10 + 105 =
  // 115.
  EXPECT_DOUBLE_EQ(img->x, 84 + 10 + (1332 - 1500) / 2.0);
  EXPECT_DOUBLE_EQ(img->y, 10 + (960 - 750) / 2.0);
  node->setAttr("fromdeviceright", "10");
  node->setAttr("fromdevicebottom", "not a number");
  img = newImageFromXML(*node, "img/", parent.get());
  // Comes to -84 + 1332 + 84 - 10 = 1322, though fromdeviceleft is still set. The unreadable
  // bottom is passed over, so the top attribute keeps y at 115.
  EXPECT_DOUBLE_EQ(img->x, -84 + 1332 - (1332 - 1500) / 2.0 - 10);
  EXPECT_DOUBLE_EQ(img->y, 10 + (960 - 750) / 2.0);
  gWideScreenCorrection = saved;

  // With no usable position left the image goes to the origin. The unreadable fromdevicebottom is
  // still on the node and again changes nothing.
  node->removeProperty("left");
  node->removeProperty("top");
  node->removeProperty("fromdeviceleft");
  node->removeProperty("fromdeviceright");
  node->removeProperty("fromdevicetop");
  img = newImageFromXML(*node, "img/", parent.get());
  EXPECT_DOUBLE_EQ(img->x, 0);
  EXPECT_DOUBLE_EQ(img->y, 0);

  pf::PrintCapture capture;
  node->setValue("missing.png");
  // A picture that is not there gives null, so callers have to check the result.
  EXPECT_FALSE(newImageFromXML(*node, "img/", parent.get()));
}

// Whatever a book writes, the picture gets finite numbers: what is not a number leaves the
// default (the picture's own size, the origin, the plain position), what is huge is clamped.
TEST_F(HelpersEngineTest, NewImageFromXMLTakesOnlyBookNumbers) {
  // The file's own 2 x 3 differs from the 40 x 30 of the node, which shows where each side came
  // from.
  nolu::testing::solidPng(env.dir("resource") / "img" / "dot.png", 2, 3);
  auto parent = pf::newGroup(pf::engine().stage());
  struct Case {
    const char* attr;
    const char* value;
    double w, h, x, y;
  };
  // Each attribute falls back by itself: a width of "nan" takes the picture's 2 while the height
  // stays 30. A bad left or top becomes 0, a bad device-edge attribute leaves the plain 100 and
  // 200, and "1e400" is a number too large, so it is clamped to 1e6.
  const Case cases[] = {
      {"width", "nan", 2, 30, 100, 200},
      {"height", "inf", 40, 3, 100, 200},
      {"width", "-inf", 2, 30, 100, 200},
      {"left", "nan", 40, 30, 0, 200},
      {"top", "-inf", 40, 30, 100, 0},
      {"left", "1e400", 40, 30, 1e6, 200},
      {"top", "12px", 40, 30, 100, 0},
      {"fromdevicetop", "inf", 40, 30, 100, 200},
      {"fromdevicebottom", "nan", 40, 30, 100, 200},
      {"fromdeviceleft", "10abc", 40, 30, 100, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attr) + "=" + c.value);
    // A new node for each case, so that one bad attribute is tried at a time.
    auto node = dotImageNode();
    node->setAttr(c.attr, c.value);
    auto img = newImageFromXML(*node, "img/", parent.get());
    ASSERT_TRUE(img);
    EXPECT_DOUBLE_EQ(img->width(), c.w);
    EXPECT_DOUBLE_EQ(img->height(), c.h);
    EXPECT_DOUBLE_EQ(img->x, c.x);
    EXPECT_DOUBLE_EQ(img->y, c.y);
  }
}

TEST_F(HelpersEngineTest, FreezeAnchorKeepsThePictureWhereItIsWhenMoreIsAdded) {
  auto button = pf::newGroup(pf::engine().stage());
  button->x = 300, button->y = 200;
  button->anchorChildren = true;
  auto picture = pf::newRect(button.get(), 50, 20, 40, 30);
  const pf::Bounds before = picture->contentBounds();
  // While anchorChildren is set, the group's content bounds decide where its children are drawn,
  // so the rectangle added below would shift the picture. Freezing has to come before that
  // addition: it turns the flag off and keeps the place the picture has now.
  freezeAnchor(*button);
  EXPECT_FALSE(button->anchorChildren);
  pf::newRect(button.get(), 400, 400, 10, 10);  // a medal far off the picture
  const pf::Bounds after = picture->contentBounds();
  EXPECT_DOUBLE_EQ(after.xMin, before.xMin);
  EXPECT_DOUBLE_EQ(after.yMin, before.yMin);
  EXPECT_DOUBLE_EQ(after.xMax, before.xMax);
  EXPECT_DOUBLE_EQ(after.yMax, before.yMax);
  freezeAnchor(*button);  // once frozen, nothing moves again
  EXPECT_DOUBLE_EQ(picture->contentBounds().xMin, before.xMin);
}

TEST_F(HelpersEngineTest, ThemeAndEndGameMusicOnChannelOne) {
  auto& audio = env.audio();
  // The handlers loaded below belong to this test's engine, so the global table is put back at the
  // end.
  const SoundHandlers saved = gSoundHandlers;
  gSoundHandlers.maintheme = audio.load(env.wav("theme.wav", 2000), pf::BaseDir::Resource);
  gSoundHandlers.endgame = audio.load(env.wav("end.wav", 1000), pf::BaseDir::Resource);
  playMainMusic();
  EXPECT_EQ(audio.soundOn(1), gSoundHandlers.maintheme);
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.3);
  pf::engine().advance(1000);
  // The volume serves as a mark: a restart of the theme would set it to 0.3 again. The end-game
  // music also leaves a playing channel alone.
  audio.setVolume(1, 0.7);
  playMainMusic();  // already playing: neither restarted nor changed
  playEndGameMusic();
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.7);
  EXPECT_EQ(audio.soundOn(1), gSoundHandlers.maintheme);
  // Far longer than the two seconds of the theme, so it can only be still playing if it loops.
  pf::engine().advance(10000);
  EXPECT_TRUE(audio.isPlaying(1));  // forever

  // A paused channel counts as not playing: the theme replaces a paused ambience.
  audio.pause(1);
  playEndGameMusic();
  EXPECT_EQ(audio.soundOn(1), gSoundHandlers.endgame);
  EXPECT_TRUE(audio.isPlaying(1));
  // Just past the one second of the end-game sound, which is not repeated.
  pf::engine().advance(1100);
  EXPECT_FALSE(audio.isActive(1));  // once

  playMainMusic();
  stopMainMusic();
  EXPECT_FALSE(audio.isActive(1));
  EXPECT_EQ(gSoundHandlers.get("maintheme"), gSoundHandlers.maintheme);
  // An unknown name gives 0, the value for no sound.
  EXPECT_EQ(gSoundHandlers.get("nothing"), 0u);
  gSoundHandlers = saved;
}

TEST_F(HelpersEngineTest, AppSoundsLoadFromTheSoundFolderAndPlayOnFreeChannels) {
  auto& audio = env.audio();
  // Keeps channels 1 to 4 out of the choice of a free one, so the first app sound lands on 5.
  audio.reserveChannels(4);
  const SoundHandlers saved = gSoundHandlers;
  for (const char* f : {"tap", "snap", "sparkle", "crowd", "maintheme", "endgamemusic"})
    env.wav(std::string("resource/sound/") + f + ".mp3", 100);  // a WAV is found by its content
  loadSoundHandlers();
  for (const char* key : {"tap", "snap", "sparkle", "crowd", "maintheme", "endgame"})
    EXPECT_NE(gSoundHandlers.get(key), 0u) << key;
  // The clock stands still between the two calls, so the tap still holds channel 5 and the snap
  // has to take 6. An unknown name then takes nothing, which leaves 7 free.
  playAppSound("tap");
  playAppSound("snap");
  EXPECT_EQ(audio.soundOn(5), gSoundHandlers.tap);
  EXPECT_EQ(audio.soundOn(6), gSoundHandlers.snap);
  playAppSound("nothing");
  EXPECT_FALSE(audio.isActive(7));
  // The player is global like the handlers, so neither is left set for the next test.
  setAppSoundPlayer(nullptr);
  gSoundHandlers = saved;
}

}  // namespace
}  // namespace nolu::testing
