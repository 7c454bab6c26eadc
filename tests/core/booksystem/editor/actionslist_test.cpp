/*
 * Checks the action catalogue and the parameter form in both directions: which actions and
 * parameter descriptors a type offers, how the form's rows become stored texts on OK, and how
 * stored texts go back into the rows. Most expectations sit in tables that the tests walk row by
 * row. The form tests mix real SmartTextField objects with FakeChoice drop-downs, so FormTest
 * resets the engine before each of its tests; the others run without that.
 */
#include "core/booksystem/editor/actionslist.h"

#include <gtest/gtest.h>

#include "core/booksystem/editor/smarttextfield.h"
#include "platform/engine.h"
#include "platform/log.h"

using namespace nolu;

namespace {

// An absent type and a type listed without actions both give an empty result, so the {} rows of
// kCatalogue accept either.
std::vector<std::string> ids(const ActionsList& list, const std::string& type) {
  std::vector<std::string> out;
  auto it = list.find(type);
  if (it == list.end()) return out;
  for (const auto& a : it->second) out.push_back(a.id);
  return out;
}

using Ids = std::vector<std::string>;
const Ids kDisplay = {"show", "hide", "float", "ticker", "playTransition", "stopTransitions"};

struct CatalogueCase {
  const char* type;
  Ids actions;
};

// The vectors are compared element by element, so order counts as well as content. That is why
// animation and emitter can't build on kDisplay: animation has play, stop and playRandomLoop
// before stopTransitions, while emitter has its three own actions after it.
const CatalogueCase kCatalogue[] = {
    {"soundmanager",
     {"playFX", "stopFX", "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "playAmbience", "stopAmbience",
      "pauseAmbience", "resumeAmbience", "playVoiceOff", "stopVoiceOff", "pauseVoiceOff", "resumeVoiceOff"}},
    {"scenemanager", {"gotoScene", "startReading"}},
    {"sequencer", {"playSequence", "stopSequence", "stopAllSequences"}},
    {"image", kDisplay},
    {"elasticbutton", kDisplay},
    {"group", kDisplay},
    {"simpletext", kDisplay},
    {"animation",
     {"show", "hide", "float", "ticker", "playTransition", "play", "stop", "playRandomLoop", "stopTransitions"}},
    {"emitter",
     {"show", "hide", "float", "ticker", "playTransition", "stopTransitions", "startEmitter", "pauseEmitter",
      "stopEmitter"}},
    {"game", {"startGame", "notifyProgManager"}},
    {"textitem", {}},
    {"button", {}},
    {"layer", {}},
};

class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueTest, OffersTheTypesActionsInOrder) {
  EXPECT_EQ(ids(makeActionsList(), GetParam().type), GetParam().actions);
}

// The type becomes part of the test's name, so a new row needs a type not used yet, made of
// letters, digits or underscores; GoogleTest refuses duplicates and other characters.
INSTANTIATE_TEST_SUITE_P(Types, CatalogueTest, ::testing::ValuesIn(kCatalogue),
                         [](const auto& info) { return std::string(info.param.type); });

struct ParamsCase {
  const char* type;
  const char* action;
  std::vector<ParamDescriptor> params;
};

// Called directly inside EXPECT_TRUE: the templates behind EXPECT_EQ look for operators by the
// argument's own namespace and would not find one in this unnamed namespace.
bool operator==(const ParamDescriptor& a, const ParamDescriptor& b) {
  return a.name == b.name && a.type == b.type && a.value == b.value && a.canBeNil == b.canBeNil;
}

// Each descriptor is compared whole, initial value and nil flag included, so playMusic's Loops of
// -1 is told apart from playFX's 0. The last two rows ask for an unknown action and for an action
// of a type that offers none; both give an empty list, just like stopAllSequences, which is known
// but takes no parameters.
const ParamsCase kParams[] = {
    {"image", "show", {{"Effect Time", "number", 0, false}, {"Delay", "number", 0, false}}},
    {"emitter",
     "float",
     {{"Min Amplitude", "number", 5, false},
      {"Max Amplitude", "number", 7, false},
      {"Min Velocity", "number", 3, false},
      {"Max Velocity", "number", 4, false}}},
    {"soundmanager",
     "playFX",
     {{"Audio File", "audiofilesdropdown", 0, false}, {"Loops", "number", 0, false},
      {"Force Channel", "boolean", 0, false}}},
    {"soundmanager", "playMusic", {{"Audio File", "audiofilesdropdown", 0, false}, {"Loops", "number", -1, false}}},
    {"animation",
     "play",
     {{"Animation", "animationsdropdown", 0, false},
      {"Delay", "number", 0, false},
      {"Next Sequence", "animationsdropdown", 0, true}}},
    {"animation",
     "playRandomLoop",
     {{"Animation", "animationsdropdown", 0, false},
      {"Min Time", "number", 1000, false},
      {"Max Time", "number", 2000, false},
      {"Next Sequence", "animationsdropdown", 0, true}}},
    {"group", "ticker",
     {{"Min Bound", "number", 0, false}, {"Max Bound", "number", 0, false}, {"Min Speed", "number", 0, false},
      {"Max Speed", "number", 0, false}, {"Direction", "directiondropdown", 0, false}}},
    {"sequencer", "stopAllSequences", {}},
    {"image", "thunder", {}},
    {"textitem", "show", {}},
};

TEST(Catalogue, ParametersOfEachAction) {
  const auto list = makeActionsList();
  for (const auto& c : kParams) {
    const auto got = getActionParams(list, c.type, c.action);
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the size of
    // the first.
    ASSERT_EQ(got.size(), c.params.size()) << c.type << " " << c.action;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == c.params[i]) << c.action << " " << i;
  }
}

// A drop-down as the form sees it: a value or none.
class FakeChoice : public ParamWidget {
 public:
  explicit FakeChoice(std::optional<std::string> v, std::vector<std::string> choices = {})
      : value(std::move(v)), choices(std::move(choices)) {}
  std::optional<std::string> getValue() const override { return value; }
  // A text that is not among the choices leaves the value as it was. With the default empty list
  // nothing can be set, which is enough for tests that only read.
  void setValue(const std::string& v) override {
    for (const auto& c : choices)
      if (c == v) value = v;
  }
  pf::GroupPtr group() const override { return nullptr; }
  std::optional<std::string> value;
  std::vector<std::string> choices;
};

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::resetEngine(); }
  SmartTextField& number(const std::string& shown) {
    // The fixture owns the field through a pointer, so the returned reference stays valid when
    // later calls make the vector grow.
    fields.push_back(std::make_unique<SmartTextField>(6, true, shown));
    return *fields.back();
  }
  std::vector<std::unique_ptr<SmartTextField>> fields;
};

struct OkCase {
  const char* name;
  std::vector<ParamDescriptor> descriptors;
  // A text per row: "#" + text for a number field showing it, else a drop-down's value ("~" none).
  std::vector<std::string> rows;
  std::vector<std::string> values;
};

const ParamDescriptor kTime{"Effect Time", "number", 0, false}, kDelay{"Delay", "number", 0, false};
const ParamDescriptor kAnim{"Animation", "animationsdropdown", 0, false},
    kNext{"Next Sequence", "animationsdropdown", 0, true};
const ParamDescriptor kMinTime{"Min Time", "number", 1000, false};

// Values are collected from the first row on and end at the first missing one: "#-" followed by
// "#200" gives nothing, not "200". An emptied number is not missing but falls back to its
// descriptor's value, so "#" for kMinTime becomes "1000". A final "nil" of a parameter that can be
// nil is left out.
const OkCase kOk[] = {
    {"both_numbers", {kTime, kDelay}, {"#500", "#0"}, {"500", "0"}},
    {"trailing_nil_dropped", {kAnim, kDelay, kNext}, {"walk", "#0", "nil"}, {"walk", "0"}},
    {"emptied_middle_number_is_its_initial_value", {kAnim, kMinTime, kNext}, {"walk", "#", "run"},
     {"walk", "1000", "run"}},
    {"emptied_first_keeps_the_delay", {kTime, kDelay}, {"#", "#200"}, {"0", "200"}},
    {"minus_alone_is_missing", {kTime, kDelay}, {"#-", "#200"}, {}},
    {"empty_choice_list_ends_the_values", {kAnim, kDelay}, {"~", "#5"}, {}},
    {"number_in_its_usual_form", {kTime}, {"#0.50"}, {"0.5"}},
    {"no_parameters", {}, {}, {}},
};

TEST_F(FormTest, OkValues) {
  for (const auto& c : kOk) {
    // Owns the drop-downs of one case until okValues has run, since widgets holds plain pointers
    // to them.
    std::vector<std::unique_ptr<FakeChoice>> choices;
    std::vector<const ParamWidget*> widgets;
    for (const auto& r : c.rows) {
      // "#" alone makes a number field showing an empty text, which is how the table writes an
      // emptied field.
      if (!r.empty() && r[0] == '#') {
        widgets.push_back(&number(r.substr(1)));
      } else {
        choices.push_back(std::make_unique<FakeChoice>(r == "~" ? std::nullopt : std::optional<std::string>(r)));
        widgets.push_back(choices.back().get());
      }
    }
    EXPECT_EQ(okValues(c.descriptors, widgets), c.values) << c.name;
  }
}

TEST(OkAffected, KeepsTheWholeListWhileTheFirstIdIsChosen) {
  using V = std::vector<std::string>;
  // Choosing the first id counts as no change, so "cloud" stays affected; choosing another id
  // replaces the list by that id alone.
  EXPECT_EQ(okAffected({"hero", "cloud"}, "hero"), (V{"hero", "cloud"}));
  EXPECT_EQ(okAffected({"hero", "cloud"}, "cloud"), (V{"cloud"}));
  EXPECT_EQ(okAffected({}, "sun"), (V{"sun"}));
}

TEST_F(FormTest, PopulateSetsValuesAsTexts) {
  FakeChoice force(std::string("0"), {"0", "1"});
  FakeChoice sound(std::string("a"), {"a", "b"});
  auto& loops = number("0");
  pf::PrintCapture cap;
  // A stored "1" selects the choice "1"; a value that is no choice changes nothing.
  EXPECT_TRUE(populateParams({&sound, &loops, &force}, {"zz", "3", "1"}));
  EXPECT_EQ(sound.value, "a");
  EXPECT_EQ(loops.getValue(), "3");
  EXPECT_EQ(force.value, "1");
  // Has to come before the calls with too many values, because the capture also collects what they
  // print.
  EXPECT_FALSE(cap.contains("Item has different number of parameters than expected"));
  // Fewer values: the rest keep theirs.
  EXPECT_TRUE(populateParams({&sound, &loops}, {"b"}));
  EXPECT_EQ(sound.value, "b");
  EXPECT_EQ(loops.getValue(), "3");
  // Too many values (an unoffered callback has no rows at all): the line, nothing set.
  EXPECT_FALSE(populateParams({&sound}, {"a", "2"}));
  // "a" is a valid choice for this widget, so keeping "b" shows that the count is checked before
  // the first value is set.
  EXPECT_EQ(sound.value, "b");
  EXPECT_FALSE(populateParams({}, {"x"}));
  EXPECT_TRUE(cap.contains("Item has different number of parameters than expected"));
}

}  // namespace
