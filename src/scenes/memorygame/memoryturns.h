#pragma once
// The turns of the memory card game, without a screen: which cards are up, which pairs are
// found, the one timer pending (a found pair's stars, or a wrong pair turning back) and the
// finish. The screen shows what it is told through Effects and says when a card it turned back
// is down again; tests drive it with taps and the engine clock.
#include <vector>

#include "platform/scope.h"

namespace nolu::memory {

class Turns {
 public:
  enum class State { AllDown, OneUp, TwoUp };
  static constexpr double kStarsMs = 200, kTurnBackMs = 1200, kFinishedMs = 200;

  struct Card {
    int pId = 0;        // the pair number
    bool pIsUp = false;  // face up, or turning
    bool pIsOK = false;  // matched
  };

  // What the screen shows; cards by their index in the deal.
  class Effects {
   public:
    virtual ~Effects() = default;
    // The flip sound and the card turned face up.
    virtual void turnUp(int card) = 0;
    // The flip sound (once, even when neither card turns) and each of the two cards that is not
    // matched turned face down; the screen calls cardDown for each when it is down.
    virtual void turnBack(int first, int second) = 0;
    // The sparkle and the stars over a found pair.
    virtual void stars(int first, int second) = 0;
    // Every pair is found.
    virtual void finished() = 0;
  };

  explicit Turns(Effects& effects) : effects_(effects) {}

  // A new deal, the pair number of each card in table order: everything down, nothing pending.
  void deal(std::vector<int> pairIds);
  // Cancels the pending timers (the screen is left, or a new deal begins).
  void cancel();
  // Taps are ignored while busy (a deal moving in or out).
  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  // A tap on a card; false when it is ignored (busy, matched, up, or no such card).
  bool tap(int card);
  // The screen has turned that card face down.
  void cardDown(int card);

  State state() const { return state_; }
  const std::vector<Card>& cards() const { return cards_; }
  int first() const { return first_; }    // -1: none
  int second() const { return second_; }  // -1: none
  bool pending() const { return pending_ != 0; }
  bool finishing() const { return finish_ != 0; }
  bool allMatched() const;

 private:
  void turn(int card);
  void judge();
  void turnBackPair();

  Effects& effects_;
  pf::Scope scope_;
  std::vector<Card> cards_;
  State state_ = State::AllDown;
  int first_ = -1, second_ = -1;
  pf::TimerId pending_ = 0, finish_ = 0;
  bool busy_ = false;
};

}  // namespace nolu::memory
