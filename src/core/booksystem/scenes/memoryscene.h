#pragma once
// "core.booksystem.scenes.memory": a grid of face-down cards, each picture on two of them. Two
// cards turn up at a time; a pair stays up, a wrong pair turns back a second after its later
// face has turned. Every pair up shows the game popup.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenes/scenegame.h"

namespace nolu {

class MemoryScene : public SceneGame {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.memory";
  static constexpr double kFadeMs = 300, kRedealMs = 500, kTurnMs = 100, kMismatchMs = 1000;
  static constexpr double kFlat = 0.001, kHiddenFace = 0.00001;
  static constexpr int kMaxSide = 10;  // rows or columns of cards: past this a card is too small to tap

  enum class State { AllDown, OneUp, TwoUp, Finish };

  struct Card {
    int pId = 0;  // the pair number, shared by both cards of a pair
    std::unique_ptr<ImageItem> front, image, back;
    pf::GroupPtr face;  // the face background with the picture over it
    bool turning = false;  // turned up (or turning) and not yet turned back down
    bool listening = false;
    bool found = false;
  };

  State state() const { return state_; }
  int pairs() const { return pairs_; }
  int pairsFound() const { return found_; }
  const std::vector<std::unique_ptr<Card>>& cards() const { return cards_; }
  // Turns a card as a tap on its back does.
  void tapCard(Card& card);
  // The picture elements of the deal, by pair number (1 first).
  const std::vector<XmlNodePtr>& dealtPictures() const { return dealt_; }

 protected:
  void readGame(const XmlNodePtr& sceneXML) override;
  void newGame() override;
  void stopGame() override;
  void destroyGame() override;

 private:
  void deal();
  void removeCards();
  void listen(Card& card, bool on);
  void faceTurned();
  void turnBack();
  void turnGroup(const pf::ObjectPtr& obj, double xScale, std::function<void()> done);

  int rows_ = 0, columns_ = 0;
  double cardWidth_ = 0, cardHeight_ = 0, left_ = 0, top_ = 0;
  std::vector<XmlNodePtr> pictures_, dealt_;
  XmlNodePtr frontXML_, backXML_;

  std::vector<std::unique_ptr<Card>> cards_;
  int pairs_ = 0, found_ = 0;
  State state_ = State::AllDown;
  Card* first_ = nullptr;
  Card* second_ = nullptr;
  pf::TimerId timer_ = 0;  // held by scope
  std::vector<pf::ListenerId> tapListeners_;
};

}  // namespace nolu
