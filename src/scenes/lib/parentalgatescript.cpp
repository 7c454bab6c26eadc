/*
 * Lets a script answer the gate on the stage. answerGate() finds the question's text, digitsOf()
 * turns its words back into digits, and the engine taps the matching keys at their centres, so the
 * answer takes the same path through the gate as a real tap.
 */
#include "scenes/lib/parentalgatescript.h"

#include <vector>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"
#include "platform/text.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

// Must hold the same keys in the same order as the gate's own table, since digit d is looked up at
// d - 1.
const char* const kNumberKeys[9] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The digits the question spells, in the interface language; empty when a word is no number.
std::vector<int> digitsOf(const std::string& question) {
  std::vector<int> digits;
  for (const std::string& raw : TableHelper::explode(",", question).value_or(std::vector<std::string>{})) {
    // Splitting "two, nine" at the comma leaves " nine", so leading spaces go before the
    // comparison.
    std::string word = raw;
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    int found = 0;
    for (int d = 1; d <= 9 && !found; ++d)
      if (_().t(kNumberKeys[d - 1]) == word) found = d;
    if (!found) return {};
    digits.push_back(found);
  }
  return digits;
}

pf::ScriptStatus answerGate(pf::ScriptCommand& c) {
  const bool wrong = c.args.size() == 1 && c.args[0] == "wrong";
  if (!c.args.empty() && !wrong) return c.fail("answer-gate needs nothing or: wrong");
  auto question = pf::findScriptItem("textnumbers");
  if (!question || !pf::shownOnStage(*question)) return c.fail("answer-gate: no parental gate is shown");
  const pf::Text* text = pf::firstText(*question);
  std::vector<int> digits = text ? digitsOf(text->text()) : std::vector<int>{};
  if (digits.size() != 4) return c.fail("answer-gate: the question is not four numbers: " + (text ? text->text() : ""));
  // Gives a digit that is still 1 to 9 but never the right one: 4 becomes 5, 9 becomes 1. One tap
  // is enough, as the gate rejects at the first wrong digit.
  if (wrong) digits = {digits[0] % 9 + 1};
  // The keys as tap-item taps them.
  for (int d : digits) {
    pf::Point p;
    if (!c.itemCentre("button" + std::to_string(d), p)) return pf::ScriptStatus::Fail;
    pf::engine().tap(p.x, p.y);
  }
  return pf::ScriptStatus::Continue;
}

}  // namespace

void registerParentalGateScriptCommands() { pf::addScriptCommand("answer-gate", answerGate); }

}  // namespace nolu
