/*
 * Decides what a tap on a card does and reports it to the screen through Effects. The first tap
 * turns one card up and the second is judged at once, while the outcome waits on a timer: stars
 * for a pair, turning back for a wrong one. After a found pair the state stays TwoUp until the
 * next tap, which starts a new turn from there.
 */
#include "scenes/memorygame/memoryturns.h"

#include <algorithm>

namespace nolu::memory {

void Turns::deal(std::vector<int> pairIds) {
  // The old timers go first, since their callbacks hold or read card indices of the deal being
  // replaced.
  cancel();
  cards_.clear();
  cards_.reserve(pairIds.size());
  for (int id : pairIds) cards_.push_back(Card{id, false, false});
  state_ = State::AllDown;
  first_ = second_ = -1;
}

void Turns::cancel() {
  scope_.cancelTimer(pending_);
  scope_.cancelTimer(finish_);
  pending_ = finish_ = 0;
}

bool Turns::allMatched() const {
  return !cards_.empty() && std::all_of(cards_.begin(), cards_.end(), [](const Card& c) { return c.pIsOK; });
}

bool Turns::tap(int card) {
  if (busy_ || card < 0 || card >= static_cast<int>(cards_.size())) return false;
  Card& c = cards_[static_cast<std::size_t>(card)];
  if (c.pIsOK || c.pIsUp) return false;
  switch (state_) {
    case State::AllDown:
      state_ = State::OneUp;
      first_ = card;
      break;
    case State::OneUp:
      state_ = State::TwoUp;
      second_ = card;
      break;
    case State::TwoUp:
      // Whatever waits (a wrong pair's turning back, a found pair's stars) gives way to the
      // new turn at once.
      scope_.cancelTimer(pending_);
      pending_ = 0;
      turnBackPair();
      state_ = State::OneUp;
      first_ = card;
      second_ = -1;
      break;
  }
  c.pIsUp = true;
  turn(card);
  return true;
}

void Turns::turn(int card) {
  // Judging comes before the flip is shown, so when the screen hears turnUp for a second card, the
  // match flags and the timer are already set.
  if (state_ == State::TwoUp && first_ >= 0 && second_ >= 0) judge();
  effects_.turnUp(card);
}

void Turns::judge() {
  Card& a = cards_[static_cast<std::size_t>(first_)];
  Card& b = cards_[static_cast<std::size_t>(second_)];
  const int first = first_, second = second_;
  if (a.pId == b.pId) {
    a.pIsOK = b.pIsOK = true;
    pending_ = scope_.performWithDelay(kStarsMs, [this, first, second] {
      pending_ = 0;
      effects_.stars(first, second);
    });
    if (allMatched() && !finish_)
      finish_ = scope_.performWithDelay(kFinishedMs, [this] {
        finish_ = 0;
        effects_.finished();
      });
    return;
  }
  pending_ = scope_.performWithDelay(kTurnBackMs, [this] {
    pending_ = 0;
    turnBackPair();
    state_ = State::AllDown;
  });
}

void Turns::turnBackPair() {
  if (first_ >= 0 && second_ >= 0) effects_.turnBack(first_, second_);
}

void Turns::cardDown(int card) {
  if (card < 0 || card >= static_cast<int>(cards_.size())) return;
  Card& c = cards_[static_cast<std::size_t>(card)];
  // A matched card keeps pIsUp even if a late report arrives for it.
  if (!c.pIsOK) c.pIsUp = false;
}

}  // namespace nolu::memory
