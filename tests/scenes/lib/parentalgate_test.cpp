// The parental gate: four digits spelt as words, tapped in order on the keypad. Right answers
// pass once, a wrong digit marks the slots red and asks anew a second later, closing cancels
// that, and each showing answers to its own listener only.
#include "scenes/lib/parentalgate.h"

#include <gtest/gtest.h>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/stage.h"
#include "gatetestkit.h"
#include "platform/log.h"
#include "util/globalhelpers.h"

namespace nolu {
namespace {

using Colour = std::array<double, 3>;

Colour colourOf(const char* hex) {
  const Rgb c = hex2rgb(std::optional<std::string>(hex));
  return {c.r, c.g, c.b};
}

class ParentalGateTest : public testing::GateFixture {
 protected:
  void SetUp() override {
    GateFixture::SetUp();
    sm().registerScene("host", [] { return std::make_unique<pf::Scene>(); });
    open("host");
    // Under the gate: a tap that gets through would be counted here.
    auto under = pf::newRect(sm().currentScene()->view.get(), 667, 375, 1334, 750);
    under->addEventListener("tap", [this](pf::Event&) {
      ++tapsBelow;
      return true;
    });
    gate = ParentalGate::create(*sm().currentScene()->view);
    ASSERT_TRUE(gate);
  }
  void TearDown() override {
    gate.reset();
    GateFixture::TearDown();
  }
  // Shown with the question 2, 2, 9, 1 and a listener that counts.
  void showAsked() {
    nextDigits({2, 2, 9, 1, 3, 4, 5, 6});
    gate->show([this] { ++passed; });
  }
  std::vector<Colour> slotColours() const {
    std::vector<Colour> out;
    for (auto* slot : gate->pNumbers) out.push_back(slot->pColor);
    return out;
  }

  std::unique_ptr<ParentalGate> gate;
  int passed = 0, tapsBelow = 0;
};

TEST_F(ParentalGateTest, HiddenUntilShownThenAsksFourNumberWords) {
  EXPECT_FALSE(gate->visible());
  EXPECT_FALSE(gate->pActive);
  tapDigits(*gate, {2});  // hidden: the keys take no tap
  EXPECT_EQ(passed, 0);
  showAsked();
  EXPECT_TRUE(gate->visible());
  EXPECT_EQ(gate->question(), "two, two, nine, one");
  EXPECT_EQ(gate->pSolution, (std::array<int, 4>{2, 2, 9, 1}));
  EXPECT_EQ(slots(*gate), "[][][][]");
  EXPECT_EQ(slotColours(), std::vector<Colour>(4, colourOf("#0E3947")));
}

TEST_F(ParentalGateTest, TheDigitsAskedInOrderPassOnceAndHideTheGate) {
  showAsked();
  tapsBelow = 0;
  tapDigits(*gate, {2, 2, 9});
  EXPECT_EQ(slots(*gate), "[2][2][9][]");
  EXPECT_EQ(passed, 0);
  tapDigits(*gate, {1});
  EXPECT_EQ(passed, 1);
  EXPECT_FALSE(gate->visible());
  EXPECT_FALSE(gate->pActive);
  EXPECT_EQ(tapsBelow, 0);  // the keys took their taps
  // Passed: more taps (even straight onto the keys' places) answer nothing.
  gate->onTapButton(2);
  EXPECT_EQ(passed, 1);
}

TEST_F(ParentalGateTest, AWrongDigitTurnsTheSlotsRedAndAsksAgainASecondLater) {
  showAsked();
  pf::PrintCapture capture;
  tapDigits(*gate, {2, 9});
  EXPECT_EQ(slots(*gate), "[2][9][][]");
  EXPECT_EQ(slotColours(), std::vector<Colour>(4, colourOf("#9D2108")));
  EXPECT_FALSE(gate->pActive);
  EXPECT_GE(voicesPlaying(), 1);  // the app-wide "wrong"
  // The second after a wrong digit takes no key.
  tapDigits(*gate, {2, 9, 1});
  EXPECT_EQ(slots(*gate), "[2][9][][]");
  EXPECT_TRUE(capture.contains("returning"));
  pf::engine().advance(ParentalGate::kNewQuestionMs - 50);
  EXPECT_EQ(gate->question(), "two, two, nine, one");
  pf::engine().advance(100);
  EXPECT_EQ(gate->question(), "three, four, five, six");
  EXPECT_EQ(slots(*gate), "[][][][]");
  EXPECT_EQ(slotColours(), std::vector<Colour>(4, colourOf("#0E3947")));
  EXPECT_TRUE(gate->pActive);
  tapDigits(*gate, {3, 4, 5, 6});
  EXPECT_EQ(passed, 1);
}

TEST_F(ParentalGateTest, ClosingDuringTheWrongSecondCancelsTheNewQuestion) {
  showAsked();
  tapDigits(*gate, {2, 9});
  tapGate(*gate, "closebutton");
  EXPECT_FALSE(gate->visible());
  pf::engine().advance(3000);
  EXPECT_EQ(gate->question(), "two, two, nine, one");  // no new question was set
  EXPECT_EQ(slots(*gate), "[2][9][][]");
  // The next showing asks anew anyway.
  nextDigits({7, 7, 7, 7});
  gate->show([this] { ++passed; });
  EXPECT_EQ(gate->question(), "seven, seven, seven, seven");
  EXPECT_TRUE(gate->pActive);
  tapDigits(*gate, {7, 7, 7, 7});
  EXPECT_EQ(passed, 1);
}

TEST_F(ParentalGateTest, ASecondShowingRunsOnlyItsOwnListenerAndEachKeyAnswersOnce) {
  int first = 0, second = 0;
  nextDigits({5, 5, 5, 5});
  gate->show([&] { ++first; });
  tapGate(*gate, "closebutton");
  gate->show([&] { ++second; });
  gate->show([&] { ++second; });  // shown twice over: still one listener per key
  tapDigits(*gate, {5});
  EXPECT_EQ(gate->pCurrentNumber, 2);
  tapDigits(*gate, {5, 5, 5});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(ParentalGateTest, TheBackdropSwallowsTapsAndTheSlotsSitTenUnitsRight) {
  showAsked();
  tapsBelow = 0;
  pf::engine().tap(40, 700);  // outside the panel, on the dark backdrop
  EXPECT_EQ(tapsBelow, 0);
  EXPECT_TRUE(gate->visible());
  // number1 is laid out at left 491: drawn 10 units right of that in the gate's group.
  EXPECT_DOUBLE_EQ(gate->pNumbers[0]->pDisplayGroup->x, 491 + ParentalGate::kSlotShift);
  // The group undoes the layer's centring (1 unit on this screen): it sits where its holder is.
  ASSERT_NE(stage::layerX(), 0);
  EXPECT_DOUBLE_EQ(gate->group()->x, 0);
  EXPECT_DOUBLE_EQ(gate->group()->y, 0);
}

TEST_F(ParentalGateTest, AMissingLayoutGivesNoGate) {
  std::filesystem::remove(env.dir("resource") / "parentalgate" / "parentalgate.xml");
  pf::PrintCapture capture;
  EXPECT_EQ(ParentalGate::create(*sm().currentScene()->view), nullptr);
  EXPECT_TRUE(capture.contains("[Login Scene] - Error: Login XML file doesn't exist"));
}

}  // namespace
}  // namespace nolu
