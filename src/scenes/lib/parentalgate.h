#pragma once
// The parental gate: an adult check a screen builds into its own layer and shows before an
// action meant for grown-ups. Four random digits are spelt as words; the adult taps the same
// digits in order on a keypad of nine keys. Four right digits hide the gate and run the action;
// a wrong one marks the slots red and sets a new question a second later. The close button
// hides the gate without the action.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/booksystem/scenelayer.h"
#include "platform/displayobject.h"
#include "platform/scope.h"

namespace nolu {

class SimpleTextItem;

class ParentalGate {
 public:
  static constexpr const char* kLayout = "resource/parentalgate/parentalgate.xml";
  static constexpr const char* kImages = "resource/parentalgate/";
  static constexpr const char* kMissingMessage = "[Login Scene] - Error: Login XML file doesn't exist";
  static constexpr double kNewQuestionMs = 1000;
  static constexpr double kSlotShift = 10;  // the slots sit this far right of their layout place
  static constexpr double kBackdropWidth = 1334, kBackdropHeight = 960, kBackdropAlpha = 0.8;
  static constexpr const char* kAnswerColor = "#0E3947";
  static constexpr const char* kWrongColor = "#9D2108";

  // Builds the gate, hidden, into group; null (with the message) when the layout is missing.
  static std::unique_ptr<ParentalGate> create(pf::Group& group);
  ~ParentalGate();
  ParentalGate(const ParentalGate&) = delete;
  ParentalGate& operator=(const ParentalGate&) = delete;

  // Arms the keys and the close button, sets a new question and shows the gate; listener runs
  // when the gate is passed (it replaces the listener of an earlier showing).
  void show(std::function<void()> listener);
  // A new question and empty slots.
  void reset();
  // A tap on the key of that digit.
  void onTapButton(int digit);
  // Hides the gate without running the listener.
  void hide();
  // The gate's display objects go with the screen that holds them.
  void destroy() {}

  bool visible() const { return pSceneLayer && pSceneLayer->pDisplayGroup && pSceneLayer->pDisplayGroup->isVisible; }
  const pf::GroupPtr& group() const { return pSceneLayer->pDisplayGroup; }
  // The question as shown ("two, two, nine, one").
  std::string question() const;

  std::unique_ptr<SceneLayer> pSceneLayer;
  SimpleTextItem* pTextNumbers = nullptr;
  std::array<SimpleTextItem*, 4> pNumbers{};
  bool pActive = false;
  std::array<int, 4> pSolution{0, 0, 0, 0};
  std::array<std::string, 9> pStringNumbers;
  int pCurrentNumber = 1;
  pf::TimerId pTimer = 0;
  std::function<void()> pListener;

 private:
  ParentalGate() = default;
  void colourSlots(const char* hex);
  pf::Scope scope_;  // the new-question timer
  pf::Scope keys_;   // the keys' and the close button's tap listeners of the current showing
};

}  // namespace nolu
