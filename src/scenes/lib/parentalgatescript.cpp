#include "scenes/lib/parentalgatescript.h"

#include <vector>

#include "core/booksystem/screenitems.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scriptrunner.h"
#include "platform/text.h"
#include "util/localize.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

const char* const kNumberKeys[9] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

const pf::Text* firstText(const pf::DisplayObject& obj) {
  if (auto* t = dynamic_cast<const pf::Text*>(&obj)) return t;
  if (obj.kind() != pf::ObjectKind::Group) return nullptr;
  for (const auto& child : static_cast<const pf::Group&>(obj).children())
    if (const pf::Text* t = firstText(*child)) return t;
  return nullptr;
}

// The digits the question spells, in the interface language; empty when a word is no number.
std::vector<int> digitsOf(const std::string& question) {
  std::vector<int> digits;
  for (const std::string& raw : TableHelper::explode(",", question).value_or(std::vector<std::string>{})) {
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
  auto question = findShownItem("textnumbers");
  if (!question || !pf::shownOnStage(*question)) return c.fail("answer-gate: no parental gate is shown");
  const pf::Text* text = firstText(*question);
  std::vector<int> digits = text ? digitsOf(text->text()) : std::vector<int>{};
  if (digits.size() != 4) return c.fail("answer-gate: the question is not four numbers: " + (text ? text->text() : ""));
  if (wrong) digits = {digits[0] % 9 + 1};
  for (int d : digits) {
    const std::string id = "button" + std::to_string(d);
    auto key = findShownItem(id);
    if (!key || !pf::shownOnStage(*key)) return c.fail("answer-gate: no key " + id);
    const pf::Bounds b = key->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  return pf::ScriptStatus::Continue;
}

}  // namespace

void registerParentalGateScriptCommands() { pf::addScriptCommand("answer-gate", answerGate); }

}  // namespace nolu
