// The memory game's screen and popups on the virtual clock, built from the generated resource
// folder: the first deal behind the level popup, the knob, the spoken question and the end-game
// music cut short by a quick close, and a screen left in the middle of a turn leaving nothing
// running.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "main/registry.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/virtualaudio.h"
#include "scenes/memorygame/memoryfinishedpopup.h"
#include "scenes/memorygame/memorylevelpopup.h"
#include "scenes/memorygame/memorylevels.h"
#include "scenes/memorygame/memoryscreen.h"
#include "support/tempfolders.h"
#include "support/xml.h"
#include "scenes/screenkit.h"
#include "util/globalhelpers.h"

namespace nolu {
namespace {

const std::string kResources = std::string(NOLU_BINARY_DIR) + "/resource";

class MemoryScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the built folder the tests are skipped, not failed. gtest still calls TearDown after
    // a skip, so TearDown must manage without the set-up below.
    if (!std::filesystem::exists(kResources + "/memorygame/memoryscreen.xml")) GTEST_SKIP() << "resources not built";
    registerModules();
    pf::EngineOptions o;
    o.resourceDir = kResources;
    o.documentsDir = env.dir("documents").string();
    // Replaces the engine, so the audio and the scenes have to be set up after this call.
    pf::resetEngine(o);
    pf::engine().setAudio(pf::makeVirtualAudio());
    // Keeps the first four channels from being handed out to ordinary sounds. The end-game music
    // is looked for on channel 1.
    pf::engine().audio()->reserveChannels(4);
    loadSoundHandlers();
    auto& sm = pf::engine().scenes();
    sm.registerScene("base", [] { return std::make_unique<pf::Scene>(); });
    sm.registerScene("scenes.mainmenu", [] { return std::make_unique<pf::Scene>(); });
    registerScreen<MemoryScreen>(sm);
    registerScreen<MemoryLevelPopup>(sm);
    registerScreen<MemoryFinishedPopup>(sm);
  }
  void TearDown() override {
    pf::resetEngine();
    // The handlers are a global filled for this test's engine, so they are emptied once that
    // engine is gone.
    gSoundHandlers = SoundHandlers{};
  }
  pf::SceneManager& sm() { return pf::engine().scenes(); }
  void advance(double ms) { pf::engine().advance(ms); }
  // Goes through the base scene so that the screen is entered by a real change even when called
  // again. The result is null if the screen did not become current within the 400 ms.
  MemoryScreen* openScreen() {
    sm().gotoScene("base");
    sm().gotoScene(MemoryScreen::kName);
    advance(400);
    return dynamic_cast<MemoryScreen*>(sm().currentScene());
  }
  // A popup over the base scene, with a callback that counts the levels it is given.
  void showOverlay(const char* name) {
    sm().gotoScene("base");
    pf::SceneOptions o;
    o.params = pf::Record{{"callback", pf::Callback([this](const pf::Value& v) { levels.push_back(v.asInt()); })}};
    sm().showOverlay(name, o);
  }
  int activeChannels() const {
    int n = 0;
    // Channels are numbered from 1, so the last one is kChannels itself.
    for (int c = 1; c <= pf::AudioSystem::kChannels; ++c) n += pf::engine().audio()->isActive(c) ? 1 : 0;
    return n;
  }
  // The two cards of a pair, and a card of another pair.
  static std::array<int, 3> pairAndOther(const MemoryScreen& s) {
    const auto& cards = s.turns().cards();
    std::array<int, 3> out{-1, -1, -1};
    for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
      // The value -1 marks a place not yet filled. Cards with the pIds 2, 1, 1, 3 give {1, 2, 0}:
      // the pair at 1 and 2, and the first card that is not of it at 0.
      if (cards[i].pId == 1) (out[0] < 0 ? out[0] : out[1]) = i;
      else if (out[2] < 0) out[2] = i;
    }
    return out;
  }

  testing::TempEngine env;
  std::vector<int> levels;
};

// Of three items the empty one is dropped, and the two left are fewer than ten, which gives the
// one message. The sizes "nan" and 1e9 must come out within 1 and 4096. A picture of 400 by 200 is
// scaled by its longer side, 186 / 400, and so becomes 186 by 93.
TEST(MemoryPictures, FewerThanTenAreReportedAndSizesAreBounded) {
  auto layer = testing::xml(R"(<layer><memoryitems><item width="400" height="200">a.png</item>)"
                            R"(<item width="nan" height="1e9">b.png</item><item/></memoryitems></layer>)");
  pf::PrintCapture capture;
  const auto pictures = MemoryScreen::readPictures(*layer);
  ASSERT_EQ(pictures.size(), 2u) << "an item without a file is no picture";
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_DOUBLE_EQ(MemoryScreen::pictureScale(pictures[0].width, pictures[0].height), 186.0 / 400);
  EXPECT_LE(pictures[1].height, 4096);
  EXPECT_GE(pictures[1].width, 1);
}

TEST_F(MemoryScreens, FirstDealIsLevelOneBehindThePopupWhateverIsStored) {
  // Stored before the screen opens, to show that the popup takes up the stored level (knob at 729,
  // 16 cards) while the deal behind it keeps to 8 cards.
  memory::saveLevel(3);
  auto* screen = openScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(sm().overlayName(), MemoryLevelPopup::kName);
  EXPECT_EQ(screen->cards().size(), 8u);
  EXPECT_GE(screen->pictures().size(), 10u);
  auto* popup = dynamic_cast<MemoryLevelPopup*>(sm().overlay());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->level(), 3);
  EXPECT_DOUBLE_EQ(popup->knob()->x, 729);
  EXPECT_EQ(popup->item<SimpleTextItem>("numpieces")->pTextAsString, "16");
  // Every card's picture is one of two cards, and the names say the pair.
  for (const auto& c : screen->cards()) {
    // Compares only the start of the name, "card" and the pair's number; 4 is the length of
    // "card".
    EXPECT_EQ(c.group->name.substr(0, 4 + std::to_string(c.pId).size()), "card" + std::to_string(c.pId));
    EXPECT_EQ(std::count_if(screen->cards().begin(), screen->cards().end(),
                            [&](const auto& o) { return o.picture == c.picture; }),
              2);
  }
}

TEST_F(MemoryScreens, PlayDealsTheChosenLevelInItsGrid) {
  auto* screen = openScreen();
  auto* popup = dynamic_cast<MemoryLevelPopup*>(sm().overlay());
  ASSERT_TRUE(screen && popup);
  popup->moveKnobTo(2000);  // past the right end
  EXPECT_EQ(popup->level(), 4);
  // The level is stored by moving the knob, before play is pressed.
  EXPECT_EQ(memory::loadLevel(), 4);
  popup->startMemory();
  EXPECT_EQ(sm().overlayName(), "");
  advance(700);  // the old cards shrink, the new grow
  ASSERT_EQ(screen->cards().size(), 20u);
  EXPECT_DOUBLE_EQ(screen->cardsGroup()->xScale, 700.0 / 864);
  EXPECT_FALSE(screen->turns().busy());
  // Card 19 is the last of twenty: fifth column, fourth row, so its centre is (884, 668) before
  // the group's scale.
  EXPECT_DOUBLE_EQ(screen->cards()[19].group->x, 216 * 4 + 20);
  EXPECT_DOUBLE_EQ(screen->cards()[19].group->y, 216 * 3 + 20);
}

TEST_F(MemoryScreens, KnobMovesWithinALevelWriteButDoNotSnap) {
  showOverlay(MemoryLevelPopup::kName);
  auto* popup = dynamic_cast<MemoryLevelPopup*>(sm().overlay());
  ASSERT_NE(popup, nullptr);
  EXPECT_DOUBLE_EQ(popup->knob()->x, 571) << "first use";
  // 580 is still level 1, whose range ends below 598, so the file is written but nothing is heard.
  // 650 then crosses into level 2.
  popup->moveKnobTo(580);
  EXPECT_TRUE(std::filesystem::exists(env.dir("documents") / memory::kDataFile));
  EXPECT_EQ(activeChannels(), 0) << "no snap within a level";
  popup->moveKnobTo(650);
  EXPECT_EQ(popup->item<SimpleTextItem>("numpieces")->pTextAsString, "12");
  EXPECT_EQ(activeChannels(), 1) << "the snap";
  popup->startMemory();
  EXPECT_EQ(levels, std::vector<int>{2});
}

TEST_F(MemoryScreens, TheQuestionIsNotAskedWhenThePopupClosesWithinASecond) {
  showOverlay(MemoryLevelPopup::kName);
  // Closes 100 ms before the question is due. The long wait that follows would catch a timer that
  // outlived the popup.
  advance(900);
  sm().hideOverlay();
  advance(2000);
  EXPECT_EQ(activeChannels(), 0);
  EXPECT_TRUE(levels.empty()) << "close does not call back";
  showOverlay(MemoryLevelPopup::kName);
  advance(1100);
  EXPECT_EQ(activeChannels(), 1) << "asked after a second";
}

TEST_F(MemoryScreens, TheQuestionWaitsForAVoiceStillSpeaking) {
  // The main menu names the game as the screen opens; its voice lasts past the second.
  const int menuVoice = screens::playPrompt("memory.mp3");
  ASSERT_GT(menuVoice, 0);
  const double voiceMs = pf::engine().audio()->duration(pf::engine().audio()->soundOn(menuVoice));
  // The voice must outlast the check at 1100 ms, or that check could not tell waiting from asking
  // on time.
  ASSERT_GT(voiceMs, 1200);
  showOverlay(MemoryLevelPopup::kName);
  advance(1100);
  EXPECT_EQ(activeChannels(), 1) << "only the menu's voice";
  // Stops 150 ms after the voice has ended, so the one active channel can no longer be the voice.
  advance(voiceMs - 1100 + 150);
  EXPECT_EQ(activeChannels(), 1) << "the question, after the voice";
}

TEST_F(MemoryScreens, NoEndMusicAfterAQuickCloseAndNoSoundAfterALateOne) {
  showOverlay(MemoryFinishedPopup::kName);
  EXPECT_FALSE(sm().overlay()->view->isDestroyed());
  // The first round closes at 1000 ms, before the music begins; the second waits until 1600 ms,
  // when it is playing.
  advance(1000);
  sm().hideOverlay();
  advance(3000);
  EXPECT_FALSE(pf::engine().audio()->isActive(1));
  EXPECT_EQ(activeChannels(), 0);

  showOverlay(MemoryFinishedPopup::kName);
  advance(1600);
  EXPECT_TRUE(pf::engine().audio()->isActive(1)) << "the end-game music";
  sm().hideOverlay();
  EXPECT_EQ(activeChannels(), 0);
  // Closing leaves channel 1 at volume 0, so music started on it later would be silent unless it
  // set its own volume.
  EXPECT_DOUBLE_EQ(pf::engine().audio()->volume(1), 0);
  playEndGameMusic();
  EXPECT_DOUBLE_EQ(pf::engine().audio()->volume(1), 0.3) << "music sets its volume again";
}

TEST_F(MemoryScreens, RestartOpensTheLevelPopupWithTheSameCallback) {
  showOverlay(MemoryFinishedPopup::kName);
  dynamic_cast<MemoryFinishedPopup*>(sm().overlay())->onRestartButton();
  advance(300);
  auto* popup = dynamic_cast<MemoryLevelPopup*>(sm().overlay());
  ASSERT_NE(popup, nullptr);
  // Nothing has been stored, so the level handed to the callback is the default, 1. That it
  // arrives at all shows the finished popup passed its callback on.
  popup->startMemory();
  EXPECT_EQ(levels, std::vector<int>{1});
}

// Left with removal in the middle of a shrink, of a wrong pair's wait and of the wait before the
// finished popup: nothing fires later, nothing moves and no popup opens.
TEST_F(MemoryScreens, LeavingMidTurnLeavesNothingRunning) {
  for (const char* moment : {"shrink", "wrong pair", "before the popup"}) {
    auto* screen = openScreen();
    ASSERT_NE(screen, nullptr) << moment;
    // The level popup opens with the screen and has to go before the cards are played.
    sm().hideOverlay();
    advance(400);
    const std::string m = moment;
    if (m == "shrink") {
      screen->startGame(2);
      advance(100);
    } else if (m == "wrong pair") {
      const auto p = pairAndOther(*screen);
      // One card of pair 1 and one of another pair. The 500 ms after it ends inside the wrong
      // pair's wait of 1200 ms.
      screen->tapCard(p[0]);
      screen->tapCard(p[2]);
      advance(500);
    } else {
      for (int pair = 1; pair <= screen->pairs(); ++pair) {
        for (int i = 0; i < static_cast<int>(screen->cards().size()); ++i)
          if (screen->turns().cards()[i].pId == pair) screen->tapCard(i);
        // 300 ms lets a match run past its stars at 200 ms. After the last pair only 100 ms pass,
        // so the finished popup is still to come.
        advance(pair < screen->pairs() ? 300 : 100);
      }
      ASSERT_TRUE(screen->turns().finishing()) << moment;
    }
    sm().gotoScene("base");
    // Besides leaving nothing behind, the removal makes openScreen build a new screen for the next
    // moment.
    sm().removeScene(MemoryScreen::kName);
    advance(3000);
    EXPECT_EQ(sm().overlayName(), "") << moment;
    EXPECT_EQ(pf::engine().tweenCount(), 0u) << moment;
  }
}

}  // namespace
}  // namespace nolu
