#pragma once
// "scenes.memorygame.memory": the memory card game of the main menu. Pairs of picture cards lie
// face down in a grid; the child turns two at a time, a pair stays up with a burst of stars, a
// wrong pair turns back. A level-1 deal lies behind the level popup at once; the popup, and the
// finished popup through it, deal again at the chosen level. The turns themselves are
// memory::Turns; this screen draws them.
#include <string>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "scenes/memorygame/memoryturns.h"

namespace nolu {

class MemoryScreen : public LayoutScreen, private memory::Turns::Effects {
 public:
  static constexpr const char* kName = "scenes.memorygame.memory";
  static constexpr const char* kLayout = "resource/memorygame/memoryscreen.xml";
  static constexpr const char* kFolder = "resource/memorygame/";
  static constexpr double kCardSize = 216, kPictureMax = 186;
  static constexpr double kDealMs = 300, kHalfTurnMs = 100, kFlat = 0.0001;
  static constexpr int kWantedPictures = 10;

  // A picture of the layout's `memoryitems`.
  struct Picture {
    std::string file;  // under kFolder
    double width = 0, height = 0;
  };
  struct Card {
    int pId = 0;
    pf::GroupPtr group;  // named "card" + pair + "a" or "b"
    pf::ObjectPtr pBack;
    pf::GroupPtr pFront;
    std::string picture;
    pf::TweenId turn = 0;  // the half turn running
  };

  MemoryScreen();
  ~MemoryScreen() override;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // Deals at a level (1 to 4), logged unless noAnalytics.
  void startGame(int level, bool noAnalytics = false);
  // The deal itself, at once: the old cards go, the new ones are made from the pictures in a
  // random order, laid out in their grid and start to grow (startGame runs it once the old
  // cards have shrunk).
  void startGame2(int level);
  // The level popup over the screen, dealing anew on play.
  void openLevelPopup();
  // What the popups call with the chosen level; does nothing once the screen is gone.
  pf::Value dealCallback();

  const memory::Turns& turns() const { return turns_; }
  const std::vector<Card>& cards() const { return cards_; }
  const std::vector<Picture>& pictures() const { return pictures_; }
  const pf::GroupPtr& cardsGroup() const { return cardsGroup_; }
  // The pairs of the deal on the table (0 while none).
  int pairs() const { return static_cast<int>(cards_.size()) / 2; }
  int level() const { return level_; }
  // Taps a card as a finger does (for the runner and tests: by its index in the deal).
  bool tapCard(int card) { return turns_.tap(card); }

  // The scale a picture of that size is drawn at on its card: its longer side at most 186.
  static double pictureScale(double width, double height);
  // The layout's pictures: every `item` of its `memoryitems` (a diagnostic when fewer than ten).
  static std::vector<Picture> readPictures(const XmlNode& layer);

 private:
  // Turns::Effects
  void turnUp(int card) override;
  void turnBack(int first, int second) override;
  void stars(int first, int second) override;
  void finished() override;

  // Nothing more moves or opens: the deal's tweens, the half turns and the turns' timers end.
  void stopAll();
  void removeCards();
  void buildCards(int level);
  Card makeCard(int pair, char side, const Picture& picture);
  // Half a turn: the card flattens, swaps its faces, and widens again; then `done`.
  void halfTurns(int card, bool faceUp, std::function<void()> done);
  void playSound(pf::SoundId id);

  memory::Turns turns_;
  std::vector<Picture> pictures_;
  std::vector<Card> cards_;
  pf::GroupPtr cardsGroup_;
  pf::EmitterPtr stars_[2];
  pf::SoundId sparkle_ = 0, flip_ = 0;
  std::vector<pf::TweenId> dealTweens_;
  int level_ = 1;
  unsigned deal_ = 0;  // counts deals, so a late turn of an old card is not taken for a new one
  bool popupOpened_ = false;
};

}  // namespace nolu
