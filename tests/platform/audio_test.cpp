#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdlaudio.h"
#include "platform/soundfile.h"
#include "platform/virtualaudio.h"
#include "support/tempfolders.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

std::string audioData(const std::string& name) { return std::string(NOLU_TEST_DATA) + "/audio/" + name; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put16(std::string& s, std::uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// A silent PCM WAV; dataSizeField overrides the size written in the data chunk.
std::string makeWav(double ms, std::uint32_t rate = 8000, std::uint32_t channels = 1, std::uint32_t bits = 16,
                    std::int64_t dataSizeField = -1) {
  std::uint32_t block = channels * bits / 8;
  auto frames = static_cast<std::uint32_t>(ms * rate / 1000);
  std::uint32_t data = frames * block;
  std::string s = "RIFF";
  put32(s, 36 + 12 + data);
  s += "WAVE";
  s += "LIST";  // an unrelated chunk first, as editors write them
  put32(s, 4);
  s += "INFO";
  s += "fmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, channels);
  put32(s, rate);
  put32(s, rate * block);
  put16(s, block);
  put16(s, bits);
  s += "data";
  put32(s, dataSizeField < 0 ? data : static_cast<std::uint32_t>(dataSizeField));
  s.append(data, '\0');
  return s;
}

using nolu::testing::TempDir;

struct Completion {
  int channel;
  bool completed;
  bool operator==(const Completion&) const = default;
};

// What both mixers' tests play with: every completion is recorded in reports.
class MixerTest : public ::testing::Test {
 protected:
  PlayOptions opts(int channel = 0, int loops = 0) {
    PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.onComplete = [this](int c, bool done) { reports.push_back({c, done}); };
    return o;
  }

  std::vector<Completion> reports;
};

// The virtual mixer on a time the test sets with update(); files from a temporary folder.
class VirtualMixer : public MixerTest {
 protected:
  VirtualMixer()
      : audio([this](const std::string& file, BaseDir) { return dir.file(file); }, nullptr) {
    dir.write("one.wav", makeWav(1000));
    dir.write("half.wav", makeWav(500));
    one = audio.load("one.wav", BaseDir::Resource);
    half = audio.load("half.wav", BaseDir::Resource);
    audio.update(0);
  }

  TempDir dir;
  VirtualAudio audio;
  SoundId one = 0, half = 0;
};

}  // namespace

// ---- lengths read from the files ----

TEST(SoundFile, DurationOfGeneratedWavs) {
  struct Case {
    const char* name;
    std::string bytes;
    double ms;
  } cases[] = {
      {"mono 16-bit", makeWav(1000), 1000},
      {"stereo 44.1 kHz", makeWav(250, 44100, 2, 16), 250},
      {"8-bit", makeWav(1500, 11025, 1, 8), 1500},
      // A streamed file whose data size was never filled in: what is there is what plays.
      {"unset data size", makeWav(400, 8000, 1, 16, 0xFFFFFFFF), 400},
  };
  for (const auto& c : cases) {
    auto d = soundDurationMs(c.bytes);
    ASSERT_TRUE(d) << c.name;
    EXPECT_NEAR(*d, c.ms, 0.5) << c.name;
    EXPECT_EQ(detectSoundFormat(c.bytes), SoundFormat::Wav) << c.name;
  }
}

TEST(SoundFile, DurationOfMp3AndOggFixtures) {
  struct Case {
    const char* file;
    SoundFormat format;
    double ms;
  } cases[] = {
      {"tone-1s-vbr.mp3", SoundFormat::Mp3, 1000},  // Xing frame count less the encoder's delay and padding
      {"tone-1s-cbr.mp3", SoundFormat::Mp3, 1152},  // no table: 16 frames of 576 samples at 8 kHz
      {"tone-1s.ogg", SoundFormat::Ogg, 1000},
  };
  for (const auto& c : cases) {
    std::string bytes = readFile(audioData(c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    EXPECT_EQ(detectSoundFormat(bytes), c.format) << c.file;
    auto d = soundDurationMs(bytes);
    ASSERT_TRUE(d) << c.file;
    EXPECT_NEAR(*d, c.ms, 1) << c.file;
  }
}

TEST(SoundFile, Mp3TagsAroundTheFramesDoNotChangeTheLength) {
  std::string frames = readFile(audioData("tone-1s-cbr.mp3"));
  // An ID3v2 tag of 20 bytes (its size is written 7 bits a byte) before, an ID3v1 tag after.
  std::string id3 = std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
  std::string tagged = id3 + frames + "TAG" + std::string(125, ' ');
  auto d = soundDurationMs(tagged);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 1152, 1);
}

TEST(SoundFile, NotASoundGivesNothing) {
  for (std::string bytes : {std::string(), std::string("hello world"), std::string("RIFF\0\0\0\0WAVE", 12),
                            std::string("OggS") + std::string(40, '\0'), std::string(300, '\xFF')}) {
    EXPECT_FALSE(soundDurationMs(bytes)) << bytes.size();
  }
  EXPECT_FALSE(soundFileDurationMs("/nonexistent/sound.wav"));
  TempDir dir;
  std::filesystem::create_directories(dir.file("sound.wav"));  // a book may name a folder
  EXPECT_FALSE(soundFileDurationMs(dir.file("sound.wav")));
}

// ---- the channel model on the virtual mixer ----

TEST_F(VirtualMixer, LoadsAndReportsDurations) {
  EXPECT_NE(one, 0u);
  EXPECT_DOUBLE_EQ(audio.duration(one), 1000);
  EXPECT_DOUBLE_EQ(audio.duration(half), 500);
  EXPECT_DOUBLE_EQ(audio.duration(9999), 0);
  SoundId mp3 = audio.loadPath(audioData("tone-1s-vbr.mp3"));
  EXPECT_NEAR(audio.duration(mp3), 1000, 1);
}

TEST_F(VirtualMixer, LoadFailuresGiveNoSoundAndADiagnostic) {
  PrintCapture capture;
  dir.write("text.wav", "not a sound at all");
  EXPECT_EQ(audio.load("missing.wav", BaseDir::Resource), 0u);
  EXPECT_EQ(audio.load("text.wav", BaseDir::Resource), 0u);
  EXPECT_EQ(audio.load("", BaseDir::Resource), 0u);
  EXPECT_TRUE(capture.contains("missing.wav"));
  EXPECT_TRUE(capture.contains("text.wav"));
  EXPECT_EQ(audio.play(0, opts()), 0);
  EXPECT_EQ(audio.play(12345, opts()), 0);
  EXPECT_EQ(audio.play(one, opts(33)), 0);
  EXPECT_EQ(audio.play(one, opts(-2)), 0);
  EXPECT_EQ(audio.loadedCount(), 2u);
}

TEST_F(VirtualMixer, FreePlaysNeverTakeReservedChannels) {
  PrintCapture quiet;
  audio.reserveChannels(4);
  EXPECT_EQ(audio.reservedChannels(), 4);
  EXPECT_EQ(audio.findFreeChannel(), 5);
  for (int expect = 5; expect <= AudioSystem::kChannels; ++expect) EXPECT_EQ(audio.play(one, opts()), expect);
  EXPECT_EQ(audio.findFreeChannel(), 0);
  EXPECT_EQ(audio.play(one, opts()), 0);  // all unreserved channels busy
  for (int c = 1; c <= 4; ++c) EXPECT_FALSE(audio.isActive(c)) << c;
  // A reserved channel is still there for whoever names it.
  EXPECT_EQ(audio.play(half, opts(2)), 2);
  // A channel freed in the middle is the next one taken.
  audio.stop(17);
  EXPECT_EQ(audio.findFreeChannel(), 17);
  EXPECT_EQ(audio.play(one, opts()), 17);
  audio.reserveChannels(99);
  EXPECT_EQ(audio.reservedChannels(), AudioSystem::kChannels);
}

TEST_F(VirtualMixer, LoopCountsSetWhenTheSoundEnds) {
  struct Case {
    int loops;
    double endMs;  // infinity: never
  } cases[] = {{0, 1000}, {1, 2000}, {2, 3000}, {-1, std::numeric_limits<double>::infinity()},
               {-5, std::numeric_limits<double>::infinity()}};
  double t = 0;
  for (const auto& c : cases) {
    reports.clear();
    audio.update(t);
    int ch = audio.play(one, opts(0, c.loops));
    ASSERT_NE(ch, 0);
    if (std::isinf(c.endMs)) {
      audio.update(t + 100000);
      EXPECT_TRUE(audio.isPlaying(ch)) << c.loops;
      EXPECT_TRUE(reports.empty()) << c.loops;
      audio.stop(ch);
      t += 100000;
    } else {
      audio.update(t + c.endMs - 1);
      EXPECT_TRUE(audio.isPlaying(ch)) << c.loops;
      EXPECT_TRUE(reports.empty()) << c.loops;
      audio.update(t + c.endMs);
      EXPECT_FALSE(audio.isActive(ch)) << c.loops;
      EXPECT_EQ(reports, (std::vector<Completion>{{ch, true}})) << c.loops;
      t += c.endMs;
    }
    audio.update(t);
  }
}

TEST_F(VirtualMixer, StopReportsNotCompletedFromTheNextUpdate) {
  int a = audio.play(one, opts());
  int b = audio.play(half, opts());
  audio.update(100);
  audio.stop(a);
  EXPECT_FALSE(audio.isActive(a));
  EXPECT_TRUE(reports.empty());  // never from inside stop()
  audio.update(133);
  EXPECT_EQ(reports, (std::vector<Completion>{{a, false}}));
  audio.stop(a);  // already idle: no second report
  audio.stop(0);
  audio.update(166);
  EXPECT_EQ(reports, (std::vector<Completion>{{a, false}, {b, false}}));
  audio.update(5000);
  EXPECT_EQ(reports.size(), 2u);  // a stopped sound never completes later
}

TEST_F(VirtualMixer, ReplacingABusyChannelReportsTheFirstAsStopped) {
  std::vector<Completion> second;
  ASSERT_EQ(audio.play(one, opts(6)), 6);
  audio.update(200);
  PlayOptions o = opts(6);
  o.onComplete = [&](int c, bool done) { second.push_back({c, done}); };
  ASSERT_EQ(audio.play(half, o), 6);
  audio.update(233);
  EXPECT_EQ(reports, (std::vector<Completion>{{6, false}}));
  EXPECT_EQ(audio.soundOn(6), half);
  // The new sound runs its own length from its own start.
  audio.update(699);
  EXPECT_TRUE(second.empty());
  audio.update(700);
  EXPECT_EQ(second, (std::vector<Completion>{{6, true}}));
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(VirtualMixer, SoundLogTellsStartsAndEndsOfEveryKind) {
  std::vector<std::string> log;
  audio.setSoundLog([&](double ms, int ch, bool started, const std::string& file) {
    log.push_back(std::to_string(int(ms)) + " " + std::to_string(ch) + (started ? " start " : " end ") + file);
  });
  audio.update(100);
  ASSERT_EQ(audio.play(half, opts(5)), 5);  // ends by itself at 600
  ASSERT_EQ(audio.play(one, opts(6)), 6);
  audio.update(300);
  audio.play(half, opts(6));  // replaces "one"
  audio.update(600);
  audio.stop(6);
  EXPECT_EQ(log, (std::vector<std::string>{"100 5 start half.wav", "100 6 start one.wav", "300 6 end one.wav",
                                           "300 6 start half.wav", "600 5 end half.wav", "600 6 end half.wav"}));
  log.clear();
  audio.setSoundLog(nullptr);
  audio.play(one, opts(5));
  EXPECT_TRUE(log.empty());
}

TEST_F(VirtualMixer, PauseAndResumeShiftTheEnd) {
  int ch = audio.play(one, opts());
  audio.update(400);
  audio.pause(ch);
  EXPECT_TRUE(audio.isActive(ch));
  EXPECT_FALSE(audio.isPlaying(ch));
  audio.update(5000);  // paused for 4600 ms: nothing ends
  EXPECT_TRUE(reports.empty());
  audio.resume(ch);
  EXPECT_TRUE(audio.isPlaying(ch));
  EXPECT_DOUBLE_EQ(audio.endTime(ch), 5600);
  audio.update(5599);
  EXPECT_TRUE(reports.empty());
  audio.update(5600);
  EXPECT_EQ(reports, (std::vector<Completion>{{ch, true}}));
  // Pause and resume of idle or playing channels change nothing.
  audio.pause(ch);
  audio.resume(ch);
  EXPECT_FALSE(audio.isActive(ch));
}

TEST_F(VirtualMixer, SuspensionHoldsTimeButKeepsTheAppsPauses) {
  int playing = audio.play(one, opts(5));
  int paused = audio.play(one, opts(6));
  audio.pause(paused);
  audio.update(300);
  audio.setSuspended(true);
  EXPECT_TRUE(audio.isPlaying(playing));  // the app's view is unchanged
  audio.update(10300);
  EXPECT_TRUE(reports.empty());
  audio.setSuspended(false);
  EXPECT_TRUE(audio.isPlaying(playing));
  EXPECT_FALSE(audio.isPlaying(paused));  // what the app paused stays paused
  audio.update(11000);
  EXPECT_EQ(reports, (std::vector<Completion>{{playing, true}}));
  // A sound started while suspended waits for the app to come back.
  audio.setSuspended(true);
  int late = audio.play(half, opts(7));
  audio.update(20000);
  EXPECT_TRUE(audio.isActive(late));
  audio.setSuspended(false);
  audio.update(20500);
  EXPECT_FALSE(audio.isActive(late));
}

TEST_F(VirtualMixer, VolumesAndFadesOnTheClock) {
  audio.setVolume(3, 0.8);
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.8);
  audio.setVolume(3, 7);
  EXPECT_DOUBLE_EQ(audio.volume(3), 1);  // clamped
  audio.update(100);
  audio.fade(3, 0.2, 500);
  struct Step {
    double at, volume;
  } steps[] = {{100, 1}, {350, 0.6}, {599, 0.2 + 0.8 * 1 / 500.0}, {600, 0.2}, {2000, 0.2}};
  for (const auto& s : steps) {
    audio.update(s.at);
    EXPECT_NEAR(audio.volume(3), s.volume, 1e-9) << s.at;
  }
  // setVolume cancels a running fade.
  audio.fade(3, 1, 1000);
  audio.update(2500);
  audio.setVolume(3, 0.1);
  audio.update(3000);
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.1);
  // The master volume is apart from the channels'.
  audio.setVolume(0, 0.5);
  EXPECT_DOUBLE_EQ(audio.volume(0), 0.5);
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.1);
  // A channel's volume outlives its sounds.
  int ch = audio.play(half, opts(3));
  audio.update(4000);
  EXPECT_FALSE(audio.isActive(ch));
  EXPECT_DOUBLE_EQ(audio.volume(3), 0.1);
}

TEST_F(VirtualMixer, FadeOutStopsTheSoundAndRestoresTheVolume) {
  audio.setVolume(2, 0.4);
  int ch = audio.play(one, opts(2, -1));
  audio.update(1000);
  audio.fadeOut(2, 300);
  audio.update(1150);
  EXPECT_NEAR(audio.volume(2), 0.2, 1e-9);
  EXPECT_TRUE(audio.isPlaying(ch));
  audio.update(1300);
  EXPECT_FALSE(audio.isActive(ch));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.4);
  audio.update(1333);
  EXPECT_EQ(reports, (std::vector<Completion>{{2, false}}));
  // A new play on a channel fading out is not cut by the old fade.
  audio.play(one, opts(2, -1));
  audio.fadeOut(2, 300);
  audio.update(1400);
  audio.play(one, opts(2, -1));
  audio.update(2000);
  EXPECT_TRUE(audio.isPlaying(2));
  EXPECT_DOUBLE_EQ(audio.volume(2), 0.4);
}

TEST_F(VirtualMixer, CompletionCanChainTheNextSoundOnItsChannel) {
  // A narration sequence: each completed sound starts the next; a stop ends the chain.
  std::vector<SoundId> sequence = {half, one, half};
  std::size_t index = 0;
  std::vector<SoundId> started;
  std::function<void(int, bool)> next = [&](int, bool done) {
    if (!done || ++index >= sequence.size()) return;
    PlayOptions o;
    o.channel = 3;
    o.onComplete = next;
    started.push_back(sequence[index]);
    audio.play(sequence[index], o);
  };
  PlayOptions o;
  o.channel = 3;
  o.onComplete = next;
  audio.play(sequence[0], o);
  audio.update(500);  // the first ends; the second starts at 500
  EXPECT_EQ(started, (std::vector<SoundId>{one}));
  EXPECT_DOUBLE_EQ(audio.endTime(3), 1500);
  audio.update(1000);
  audio.stop(3);
  audio.update(1033);
  audio.update(3000);
  EXPECT_EQ(started, (std::vector<SoundId>{one}));  // the third never plays
  EXPECT_FALSE(audio.isActive(3));
}

TEST_F(VirtualMixer, ReleaseStopsItsChannelsFirst) {
  PrintCapture quiet;
  int a = audio.play(one, opts());
  int b = audio.play(half, opts());
  audio.release(one);
  EXPECT_FALSE(audio.isActive(a));
  EXPECT_TRUE(audio.isActive(b));
  EXPECT_DOUBLE_EQ(audio.duration(one), 0);
  EXPECT_EQ(audio.play(one, opts()), 0);
  audio.update(10);
  EXPECT_EQ(reports, (std::vector<Completion>{{a, false}}));
  audio.release(one);  // twice: nothing
}

TEST(VirtualMixerClock, PlaysStartAtTheClocksTimeNotTheLastUpdate) {
  TempDir dir;
  std::string path = dir.write("one.wav", makeWav(1000));
  double clock = 0;
  VirtualAudio audio(nullptr, [&] { return clock; });
  SoundId id = audio.load(path, BaseDir::Resource);  // no resolver: the name is the path
  ASSERT_NE(id, 0u);
  audio.update(0);
  clock = 400;  // a timer that fires in the middle of a frame
  int ch = audio.play(id);
  EXPECT_DOUBLE_EQ(audio.endTime(ch), 1400);
}

// ---- SDL2_mixer on the dummy driver ----

class SdlMixer : public MixerTest {
 protected:
  void SetUp() override {
    audio = SdlAudio::create(nullptr, [this] { return clock; });
    if (!audio) GTEST_SKIP() << "no SDL audio driver";
    wav = audio->load(dir.write("one.wav", makeWav(1000, 22050, 1, 16)), BaseDir::Resource);
  }
  // What SDL's audio thread does when a sound ends by itself.
  static void endOnAudioThread(int channel) {
    std::thread t([channel] { SdlAudio::channelFinished(channel - 1); });
    t.join();
  }

  TempDir dir;
  double clock = 0;
  std::unique_ptr<SdlAudio> audio;
  SoundId wav = 0;
};

TEST_F(SdlMixer, LoadsEveryFormatWithItsLength) {
  ASSERT_NE(wav, 0u);
  EXPECT_NEAR(audio->duration(wav), 1000, 1);
  for (const char* f : {"tone-1s-vbr.mp3", "tone-1s.ogg"}) {
    SoundId id = audio->load(audioData(f), BaseDir::Resource);
    ASSERT_NE(id, 0u) << f;
    // Decoded length against the length read from the headers.
    EXPECT_NEAR(audio->duration(id), *soundFileDurationMs(audioData(f)), 40) << f;
  }
  PrintCapture capture;
  EXPECT_EQ(audio->load(dir.write("bad.wav", "nothing"), BaseDir::Resource), 0u);
  EXPECT_FALSE(capture.lines().empty());
  EXPECT_EQ(SdlAudio::create(nullptr, nullptr), nullptr);  // one device at a time
}

TEST_F(SdlMixer, EndsFromTheAudioThreadArriveInUpdate) {
  int ch = audio->play(wav, opts(0, -1));
  ASSERT_EQ(ch, 1);
  EXPECT_TRUE(audio->isPlaying(ch));
  endOnAudioThread(ch);
  EXPECT_TRUE(reports.empty());  // nothing runs before the event thread's update
  EXPECT_TRUE(audio->isActive(ch));
  audio->update(33);
  EXPECT_EQ(reports, (std::vector<Completion>{{ch, true}}));
  EXPECT_FALSE(audio->isActive(ch));
}

TEST_F(SdlMixer, StopsAndReplacementsReportOnceAndStaleEndsAreIgnored) {
  int ch = audio->play(wav, opts(5, -1));
  ASSERT_EQ(ch, 5);
  audio->pause(ch);
  EXPECT_FALSE(audio->isPlaying(ch));
  audio->resume(ch);
  audio->stop(ch);  // SDL calls its callback at once, on this thread: not a second report
  audio->update(33);
  EXPECT_EQ(reports, (std::vector<Completion>{{5, false}}));

  reports.clear();
  audio->play(wav, opts(5, -1));
  endOnAudioThread(5);                // the first play ends by itself...
  audio->play(wav, opts(5, -1));      // ...and a new one takes the channel before update
  audio->update(66);
  EXPECT_EQ(reports, (std::vector<Completion>{{5, false}}));  // the end belonged to the old play
  EXPECT_TRUE(audio->isPlaying(5));
  audio->setVolume(5, 0.5);
  audio->fadeOut(5, 100);
  clock = 100;
  audio->update(200);
  EXPECT_FALSE(audio->isActive(5));
  EXPECT_DOUBLE_EQ(audio->volume(5), 0.5);
}

// ---- on the engine ----

TEST(EngineAudio, VirtualMixerRunsOnTheEngineClockAndStorage) {
  TempDir dir;
  dir.write("ding.wav", makeWav(500));
  EngineOptions eo;
  eo.resourceDir = dir.path().string();
  Engine& e = resetEngine(eo);
  e.setAudio(makeVirtualAudio());
  AudioSystem& audio = *e.audio();
  SoundId id = audio.load("ding.wav", BaseDir::Resource);
  ASSERT_NE(id, 0u);
  std::vector<std::pair<bool, double>> ends;
  e.performWithDelay(100, [&] {
    PlayOptions o;
    o.loops = 1;
    o.onComplete = [&](int, bool done) { ends.push_back({done, e.now()}); };
    audio.play(id, o);
  });
  e.advance(1000);
  EXPECT_TRUE(ends.empty());
  e.advance(200);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].first);
  // Started by a timer at 100 ms, twice 500 ms: the frame at or just past 1100 ms reports it.
  EXPECT_GE(ends[0].second, 1100 - 1e-6);
  EXPECT_LT(ends[0].second, 1100 + kFrameMs);
  e.setAudio(nullptr);
  resetEngine();
}
