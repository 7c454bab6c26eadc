/*
 * Drives a sound manager against a virtual mixer and checks which sound sits on which channel, how
 * loud it is, and whether it is paused or over. Channel 1 carries ambience, 2 music, 3 narration
 * and 4 forced effects; other effects take a free channel from 5 up. The tests move time with
 * advance(), so that sounds end, fades run and delayed starts fire at known moments. The last
 * tests reach the same manager through named action callbacks, which find it by the global
 * gSoundManager.
 */
#include "core/booksystem/soundmanager.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/booksystem/soundtestkit.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/log.h"

namespace nolu::testing {
namespace {

// The checks depend on two different questions: a paused channel is still active but not playing,
// while a channel whose sound has ended or was stopped is neither.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lengths matter to the timings below: a, b and c last one second, the two music pieces
    // five, and x 300 ms. Only the first entry names std::pair; the others take their type from
    // it.
    for (auto [id, ms] : {std::pair{"a", 1000.0}, {"b", 1000.0}, {"c", 1000.0}, {"m1", 5000.0}, {"m2", 5000.0},
                          {"x", 300.0}})
      sm.preload(id, env.wav(std::string(id) + ".wav", ms));
    sm.init();
  }
  pf::AudioSystem& audio() { return env.audio(); }
  pf::SoundId on(int channel) { return audio().soundOn(channel); }
  pf::SoundId h(const char* id) { return sm.getHandlerById(id); }
  void advance(double ms) { pf::engine().advance(ms); }

  // Declared before the manager, so the engine and its mixer exist when the manager is made and
  // are still there when it is destroyed.
  AudioEngine env;
  SoundManager sm;
};

TEST_F(SoundManagerTest, InitSetsVolumesAndReservesFourChannels) {
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.05);
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.1);
  EXPECT_DOUBLE_EQ(audio().volume(3), 1);
  EXPECT_EQ(audio().reservedChannels(), 4);
  EXPECT_EQ(audio().findFreeChannel(), 5);
}

TEST_F(SoundManagerTest, PreloadKeepsReplacesAndReportsSounds) {
  EXPECT_NE(h("a"), 0u);
  // 0 is the handle of an id that has no sound, and its duration is 0 as well.
  EXPECT_EQ(h("nothing"), 0u);
  EXPECT_NEAR(sm.getDuration("a"), 1000, 1);
  EXPECT_NEAR(sm.getDuration("x"), 300, 1);
  EXPECT_EQ(sm.getDuration("nothing"), 0);
  EXPECT_EQ(sm.getLoadedSounds().size(), 6u);

  // Preloading under an id already in use replaces its sound, which shows in the new length.
  sm.preload("a", env.wav("long.wav", 2000));
  EXPECT_NEAR(sm.getDuration("a"), 2000, 1);
  // A file that cannot be loaded leaves nothing under its id.
  pf::PrintCapture capture;
  sm.preload("a", "missing.wav");
  EXPECT_EQ(h("a"), 0u);
  sm.playVoiceOff("a");
  EXPECT_FALSE(audio().isActive(3));
}

TEST_F(SoundManagerTest, VoiceOffIsNotInterruptedUnlessForced) {
  sm.playVoiceOff("b");
  EXPECT_EQ(on(3), h("b"));
  sm.playVoiceOff("a");
  EXPECT_EQ(on(3), h("b"));
  // The second argument forces the new narration onto the channel; without it a playing narration
  // stays.
  sm.playVoiceOff("a", true);
  EXPECT_EQ(on(3), h("a"));
  EXPECT_DOUBLE_EQ(audio().volume(3), 1);
  // A paused narration does not count as playing.
  sm.pauseVoiceOff();
  sm.playVoiceOff("c");
  EXPECT_EQ(on(3), h("c"));
  EXPECT_TRUE(audio().isPlaying(3));
}

TEST_F(SoundManagerTest, ForcedEffectsUseChannelFourOnlyWhileItIsSilent) {
  // Lowered beforehand to show that a forced effect puts the channel back to full volume.
  audio().setVolume(4, 0.2);
  sm.playFX("x", 0, 1);
  EXPECT_EQ(on(4), h("x"));
  EXPECT_DOUBLE_EQ(audio().volume(4), 1);
  sm.playFX("a", 0, 1);  // dropped
  EXPECT_EQ(on(4), h("x"));
  sm.playFX("a", 0, 0);  // a free channel above 4 at the same moment
  EXPECT_EQ(on(5), h("a"));
  // The value 1 selects channel 4. Here 7 goes the same way as 0, to the next free channel, which
  // is 6 because 5 is still busy.
  sm.playFX("b", 0, 7);
  EXPECT_EQ(on(6), h("b"));
  advance(400);
  EXPECT_FALSE(audio().isActive(4));
  sm.playFX("a", 2, 1);  // silent again: plays, with its repeats
  EXPECT_EQ(on(4), h("a"));
  // Two repeats make three plays of one second, 3000 ms in all: still active after 2500 ms, over
  // after 3100.
  advance(2500);
  EXPECT_TRUE(audio().isActive(4));
  advance(600);
  EXPECT_FALSE(audio().isActive(4));
  sm.playFX("nothing", 0, 1);
  EXPECT_FALSE(audio().isActive(4));
}

TEST_F(SoundManagerTest, AmbienceLoopsForeverOnChannelOne) {
  sm.playAmbience("a");
  EXPECT_EQ(on(1), h("a"));
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.05);
  // Ten times the length of the sound, so it can still be playing only if it loops.
  advance(10000);
  EXPECT_TRUE(audio().isPlaying(1));
  sm.pauseAmbience();
  EXPECT_TRUE(audio().isActive(1));
  EXPECT_FALSE(audio().isPlaying(1));
  sm.resumeAmbience();
  EXPECT_TRUE(audio().isPlaying(1));
  // New ambience takes the channel at once, without the fade and the wait that music has.
  sm.playAmbience("b");
  EXPECT_EQ(on(1), h("b"));
  sm.stopAmbience();
  EXPECT_FALSE(audio().isActive(1));
}

TEST_F(SoundManagerTest, SecondMusicFadesTheFirstAndStartsSixHundredMsLater) {
  sm.playMusic("m1", 0);
  EXPECT_EQ(on(2), h("m1"));
  advance(1000);
  // Fixes the level that the fading check below compares with.
  audio().setVolume(2, 0.1);
  sm.playMusic("m2", -1);
  EXPECT_TRUE(sm.musicRestartPending());
  advance(250);
  EXPECT_EQ(on(2), h("m1"));
  EXPECT_LT(audio().volume(2), 0.1);  // fading
  advance(300);                       // 550 ms: the fade is over and the channel stopped
  EXPECT_FALSE(audio().isActive(2));
  advance(100);  // 650 ms
  EXPECT_EQ(on(2), h("m2"));
  // The fade has lowered the channel's volume, so the delayed start has to bring it back or the
  // new music would be inaudible.
  EXPECT_DOUBLE_EQ(audio().volume(2), 0.1);
  EXPECT_FALSE(sm.musicRestartPending());
  advance(20000);
  EXPECT_TRUE(audio().isPlaying(2));  // -1: forever
}

TEST_F(SoundManagerTest, PendingMusicStartIsCancelledByStopDestroyAndANewerRequest) {
  sm.playMusic("m1");
  sm.playMusic("m2");
  advance(200);
  // Comes 200 ms into the wait. The 2000 ms that follow reach well past the moment at which m2 was
  // due, so a start that was not cancelled would show.
  sm.stopMusic();
  advance(2000);
  EXPECT_FALSE(audio().isActive(2));

  sm.playMusic("m1");
  sm.playMusic("m2");
  advance(200);
  sm.destroy();
  advance(2000);
  EXPECT_FALSE(audio().isActive(2));

  // destroy() emptied the list of loaded sounds, so they are preloaded again before the next
  // round.
  SetUp();
  sm.playMusic("m1");
  sm.playMusic("m2");  // fades m1, m2 pending
  advance(550);         // m1 gone
  // The timer for m2 is due 50 ms from here, at 600 ms. m1 lasts five seconds and must still hold
  // the channel after the next second.
  sm.playMusic("m1");   // starts at once; the pending m2 must not cut it off
  advance(1000);
  EXPECT_EQ(on(2), h("m1"));
}

TEST_F(SoundManagerTest, MusicSwitchOffStartsMusicPausedAndResumeDoesNothing) {
  bool music = false;
  // The hooks are, in order, the music switch, the voice switch and the language. The lambda reads
  // the local by reference, so flipping it takes effect at the next call.
  sm.setSettingsHooks({[&] { return music; }, nullptr, nullptr});
  sm.playMusic("m1");
  // Music that is switched off is started and then held paused, which lets resumeMusic() bring it
  // in once the switch is on.
  EXPECT_TRUE(audio().isActive(2));
  EXPECT_FALSE(audio().isPlaying(2));
  sm.resumeMusic();
  EXPECT_FALSE(audio().isPlaying(2));
  music = true;
  sm.resumeMusic();
  EXPECT_TRUE(audio().isPlaying(2));
}

TEST_F(SoundManagerTest, VoiceSwitchOffPausesNarrationAndSilencesSequences) {
  bool voice = false;
  sm.setSettingsHooks({nullptr, [&] { return voice; }, nullptr});
  // With the voice switch off a sequence does not start at all, whereas a single narration is
  // loaded onto the channel and paused.
  sm.playVoiceOffSequence({"a", "b"});
  EXPECT_FALSE(audio().isActive(3));
  sm.playVoiceOff("a");
  EXPECT_TRUE(audio().isActive(3));
  EXPECT_FALSE(audio().isPlaying(3));
  sm.resumeVoiceOff();
  EXPECT_FALSE(audio().isPlaying(3));
  voice = true;
  sm.resumeVoiceOff();
  EXPECT_TRUE(audio().isPlaying(3));
}

TEST_F(SoundManagerTest, VoiceOffSequencePlaysBackToBack) {
  sm.playVoiceOffSequence({"a", "b", "c"});
  EXPECT_EQ(on(3), h("a"));
  // Each sound lasts 1000 ms, so the checks at 1100 and 2100 ms fall just inside the second and
  // third, and 3100 ms lies past the end.
  advance(1100);
  EXPECT_EQ(on(3), h("b"));
  advance(1000);
  EXPECT_EQ(on(3), h("c"));
  advance(1000);
  EXPECT_FALSE(audio().isActive(3));
}

TEST_F(SoundManagerTest, VoiceOffSequenceEndsOnAStopOrAMissingSound) {
  sm.playVoiceOffSequence({"a", "b", "c"});
  advance(1500);  // b halfway
  EXPECT_EQ(on(3), h("b"));
  // Stopping also ends the sound on the channel, and that end must not be taken for a natural one
  // that starts the next sound.
  sm.stopVoiceOff();
  advance(5000);
  EXPECT_FALSE(audio().isActive(3));  // c never plays

  // A new narration ends the chain as well.
  sm.playVoiceOffSequence({"a", "b"});
  advance(500);
  sm.playVoiceOff("c", true);
  // c was forced in at 500 ms and ends at 1500. At 1600 the channel must be silent: its end does
  // not continue the old chain with b.
  advance(1100);
  EXPECT_FALSE(audio().isActive(3));

  // A new sequence replaces the old one; the old one's stop report does not advance it.
  sm.playVoiceOffSequence({"a", "b", "c"});
  advance(500);
  sm.playVoiceOffSequence({"c", "a"});
  EXPECT_EQ(on(3), h("c"));
  advance(1100);
  EXPECT_EQ(on(3), h("a"));
  advance(1000);
  EXPECT_FALSE(audio().isActive(3));

  // An id without a sound ends the chain; it is not skipped, so b is never reached.
  sm.playVoiceOffSequence({"a", "nothing", "b"});
  advance(1100);
  EXPECT_FALSE(audio().isActive(3));
  advance(2000);
  EXPECT_FALSE(audio().isActive(3));
}

TEST_F(SoundManagerTest, DirectVoiceOffPlaysTheLanguageFileIgnoringTheSwitch) {
  // The three files have different lengths, so the duration on the channel tells which one was
  // played. The path is the folder, the language and the file name, with resource/speech/ as the
  // default folder and the hook's language unless one is passed.
  env.wav("resource/speech/en/hello.wav", 800);
  env.wav("resource/speech/es/hello.wav", 400);
  env.wav("prompts/en/hello.wav", 200);
  bool voice = true;
  sm.setSettingsHooks({nullptr, [&] { return voice; }, [] { return std::string("en"); }});
  sm.playVoiceOff("a");
  ASSERT_TRUE(audio().isPlaying(3));
  voice = false;
  EXPECT_TRUE(sm.directPlayVoiceOff("hello.wav"));
  EXPECT_TRUE(audio().isPlaying(3));
  EXPECT_NE(on(3), h("a"));
  EXPECT_NEAR(audio().duration(on(3)), 800, 1);
  // An explicit false gives way to a narration that plays.
  EXPECT_FALSE(sm.directPlayVoiceOff("hello.wav", "resource/speech/", false, "es"));
  EXPECT_NEAR(audio().duration(on(3)), 800, 1);
  EXPECT_TRUE(sm.directPlayVoiceOff("hello.wav", "resource/speech/", true, "es"));
  EXPECT_NEAR(audio().duration(on(3)), 400, 1);
  EXPECT_TRUE(sm.directPlayVoiceOff("hello.wav", "prompts/"));
  EXPECT_NEAR(audio().duration(on(3)), 200, 1);
  advance(300);
  EXPECT_FALSE(audio().isActive(3));
  // Without force it plays here, because the earlier prompt of 200 ms has ended.
  EXPECT_TRUE(sm.directPlayVoiceOff("hello.wav", "prompts/", false));
  pf::PrintCapture capture;
  // The prompt started just above is gone afterwards, so a direct play that fails still clears the
  // channel.
  EXPECT_FALSE(sm.directPlayVoiceOff("missing.wav"));
  EXPECT_FALSE(audio().isActive(3));
}

TEST_F(SoundManagerTest, PauseAllAndDestroy) {
  sm.playAmbience("a");
  sm.playMusic("m1");
  sm.playVoiceOff("b");
  sm.playFX("x", 0, 1);
  sm.playFX("c", 0, 0);
  sm.pauseAll();
  for (int c = 1; c <= 4; ++c) {
    EXPECT_TRUE(audio().isActive(c)) << c;
    EXPECT_FALSE(audio().isPlaying(c)) << c;
  }
  EXPECT_TRUE(audio().isPlaying(5));  // effects on free channels are not paused
  sm.destroy();
  for (int c = 1; c <= 5; ++c) EXPECT_FALSE(audio().isActive(c)) << c;
  EXPECT_TRUE(sm.getLoadedSounds().empty());
  EXPECT_EQ(h("a"), 0u);
  sm.destroy();  // harmless twice
  // The manager can be filled and used again after destroy(). The WAV itself was written by SetUp
  // and is still in the folder.
  sm.preload("a", "a.wav");
  sm.playVoiceOff("a");
  EXPECT_EQ(on(3), h("a"));
}

TEST_F(SoundManagerTest, ReportsArrivingAfterTheManagerIsGoneAreIgnored) {
  // Kept on the heap so that it can be deleted while its sounds and its timer are still running.
  auto other = std::make_unique<SoundManager>();
  other->preload("a", "a.wav");
  other->playVoiceOffSequence({"a", "a"});
  other->playMusic("a");
  other->playMusic("a");  // a pending start
  other.reset();
  advance(3000);  // reports and the timer must not reach the deleted manager
  // There is no value left to check: the test passes by getting through the advance.
  SUCCEED();
}

// ---------------------------------------------------------------- action callbacks

struct Item : SceneItem {
  pf::GroupPtr build(const std::string&, const XmlNodePtr&, const std::string&, pf::BaseDir, SceneItem*) override {
    return pDisplayGroup;
  }
};

class SoundCallbacksTest : public SoundManagerTest {
 protected:
  void SetUp() override {
    SoundManagerTest::SetUp();
    registerSoundCallbacks();
    gSoundManager = &sm;
  }
  // The manager is a member of the fixture, so the global must let go of it before the fixture is
  // destroyed.
  void TearDown() override { gSoundManager = nullptr; }
  void run(const std::string& name, std::vector<std::string> params = {}) {
    ActionRecord rec;
    rec.callback = name;
    rec.params = std::move(params);
    // at() throws for a name that was not registered, so a misspelt callback fails the test. No
    // item or event is passed.
    actionCallbacks().at(name)(tm, nullptr, rec, nullptr);
  }
  TriggersManager tm;
};

TEST_F(SoundCallbacksTest, PlayMusicOnTwoAffectedIdsFadesAndRestarts) {
  run("playMusic", {"m1", "0"});
  // An action runs once for each affected id, so the same music is requested twice. The second
  // request counts as new music: m1 fades out and starts again 600 ms later.
  run("playMusic", {"m1", "0"});  // the second affected id
  EXPECT_EQ(on(2), h("m1"));
  advance(550);
  EXPECT_FALSE(audio().isActive(2));
  advance(100);
  EXPECT_EQ(on(2), h("m1"));
  run("pauseMusic");
  EXPECT_FALSE(audio().isPlaying(2));
  run("resumeMusic");
  EXPECT_TRUE(audio().isPlaying(2));
  run("stopMusic");
  EXPECT_FALSE(audio().isActive(2));
}

TEST_F(SoundCallbacksTest, VoiceAmbienceAndEffects) {
  run("playVoiceOff", {"a"});
  run("playVoiceOff", {"b"});  // a narration already playing is not interrupted
  EXPECT_EQ(on(3), h("a"));
  run("pauseVoiceOff");
  EXPECT_FALSE(audio().isPlaying(3));
  run("resumeVoiceOff");
  EXPECT_TRUE(audio().isPlaying(3));
  run("stopVoiceOff");
  run("playVoiceOffSequence", {"b", "c"});
  EXPECT_EQ(on(3), h("b"));
  advance(1100);
  EXPECT_EQ(on(3), h("c"));

  run("playAmbience", {"a", "ignored"});
  EXPECT_EQ(on(1), h("a"));
  run("pauseAmbience");
  run("resumeAmbience");
  EXPECT_TRUE(audio().isPlaying(1));
  run("stopAmbience");
  EXPECT_FALSE(audio().isActive(1));

  // Parameters arrive as text: the sound, its repeats and the channel choice. When the last two
  // are missing, as further down, the effect goes to a free channel.
  run("playFX", {"x", "0", "1"});
  EXPECT_EQ(on(4), h("x"));
  run("playFX", {"a", "0", "1"});
  EXPECT_EQ(on(4), h("x"));
  run("playFX", {"a"});
  EXPECT_EQ(on(5), h("a"));
  run("stopFX");
  EXPECT_FALSE(audio().isActive(4));
}

// A parameter with text after its number is no number: "1x" is not the effects-only flag, and a
// loop count past any range is clamped, not cast as it stands.
TEST_F(SoundCallbacksTest, ParametersThatAreNotWhollyNumbersAreMissing) {
  run("playFX", {"x", "0", "1"});
  EXPECT_EQ(on(4), h("x"));
  // Channel 4 is busy with x, so a reading of "1x" as 1 would have dropped this effect; it appears
  // on channel 5 instead.
  run("playFX", {"a", "0", "1x"});
  EXPECT_EQ(on(5), h("a"));
  run("playMusic", {"m1", "1e300"});
  EXPECT_EQ(on(2), h("m1"));
}

TEST_F(SoundCallbacksTest, NothingHappensBeforeStartUpMadeTheManagers) {
  gSoundManager = nullptr;
  for (const char* name : {"playMusic", "playVoiceOff", "playVoiceOffSequence", "playAmbience", "playFX", "stopFX"})
    run(name, {"a"});
  for (int c = 1; c <= 5; ++c) EXPECT_FALSE(audio().isActive(c));
  Item item;
  // A group at x = 0 gives the three animations something to move, and the 100 ms below give them
  // time to do it.
  item.pDisplayGroup = pf::newGroup();
  ActionRecord rec;
  rec.params = {"0", "100", "10", "10", "left"};
  for (const char* name : {"ticker", "float", "thunder"})
    actionCallbacks().at(name)(tm, &item, rec, nullptr);  // no code animations manager yet
  pf::engine().advance(100);
  EXPECT_EQ(item.pDisplayGroup->x, 0);
}

}  // namespace
}  // namespace nolu::testing
