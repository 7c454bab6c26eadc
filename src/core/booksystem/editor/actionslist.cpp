/*
 * Describes in data which actions an object type offers and converts between a form of parameter
 * widgets and the strings of a stored action. makeActionsList builds the catalogue, and the action
 * editor creates its widgets from the descriptors found there. okValues reads such a form and
 * populateParams fills it again. Both match by position, so the order of parameters in the
 * catalogue is also the order of the stored values; reordering them would change what existing
 * records mean.
 */
#include "core/booksystem/editor/actionslist.h"

#include "core/booksystem/editor/fieldtexts.h"
#include "platform/log.h"

namespace nolu {

namespace {

ParamDescriptor number(const char* name, double value) { return {name, "number", value, false}; }
ParamDescriptor choice(const char* name, const char* type, bool canBeNil = false) {
  return {name, type, 0, canBeNil};
}

// The common set for things that are drawn. stopTransitions must remain the last entry, because
// makeActionsList takes it off the end for animations.
std::vector<ActionDescriptor> displayActions() {
  return {
      {"show", {number("Effect Time", 0), number("Delay", 0)}},
      {"hide", {number("Effect Time", 0), number("Delay", 0)}},
      // Labelled in the order the float animation reads its values: amplitudes, then speeds.
      {"float",
       {number("Min Amplitude", 5), number("Max Amplitude", 7), number("Min Velocity", 3),
        number("Max Velocity", 4)}},
      {"ticker",
       {number("Min Bound", 0), number("Max Bound", 0), number("Min Speed", 0), number("Max Speed", 0),
        choice("Direction", "directiondropdown")}},
      {"playTransition", {choice("Transition", "transitionsdropdown")}},
      {"stopTransitions", {}},
  };
}

}  // namespace

ActionsList makeActionsList() {
  ActionsList list;
  const auto audio = [] { return choice("Audio File", "audiofilesdropdown"); };
  list["soundmanager"] = {
      {"playFX", {audio(), number("Loops", 0), choice("Force Channel", "boolean")}},
      {"stopFX", {}},
      {"playMusic", {audio(), number("Loops", -1)}},
      {"stopMusic", {}},
      {"pauseMusic", {}},
      {"resumeMusic", {}},
      {"playAmbience", {audio(), number("Loops", -1)}},
      {"stopAmbience", {}},
      {"pauseAmbience", {}},
      {"resumeAmbience", {}},
      {"playVoiceOff", {audio()}},
      {"stopVoiceOff", {}},
      {"pauseVoiceOff", {}},
      {"resumeVoiceOff", {}},
  };
  list["scenemanager"] = {
      {"gotoScene", {choice("Scene", "scenesdropdown")}},
      {"startReading", {}},
  };
  list["sequencer"] = {
      {"playSequence", {choice("Sequence", "sequencesdropdown")}},
      {"stopSequence", {choice("Sequence", "sequencesdropdown")}},
      {"stopAllSequences", {}},
  };
  for (const char* type : {"image", "elasticbutton", "group", "simpletext"}) list[type] = displayActions();

  auto animation = displayActions();
  // Copied before it is removed, so that the animation actions can go in front of it and it still
  // closes the list.
  const ActionDescriptor stopTransitions = animation.back();
  animation.pop_back();
  animation.push_back({"play",
                       {choice("Animation", "animationsdropdown"), number("Delay", 0),
                        choice("Next Sequence", "animationsdropdown", true)}});
  animation.push_back({"stop", {}});
  animation.push_back({"playRandomLoop",
                       {choice("Animation", "animationsdropdown"), number("Min Time", 1000),
                        number("Max Time", 2000), choice("Next Sequence", "animationsdropdown", true)}});
  animation.push_back(stopTransitions);
  list["animation"] = std::move(animation);

  // Here the extra actions simply follow the common ones, so stopTransitions is not last for an
  // emitter.
  auto emitter = displayActions();
  emitter.push_back({"startEmitter", {}});
  emitter.push_back({"pauseEmitter", {}});
  emitter.push_back({"stopEmitter", {}});
  list["emitter"] = std::move(emitter);

  list["game"] = {{"startGame", {}}, {"notifyProgManager", {}}};
  return list;
}

// An unknown type or action gives the same empty result as an action without parameters, so a
// caller cannot tell them apart from this alone.
std::vector<ParamDescriptor> getActionParams(const ActionsList& list, const std::string& type,
                                             const std::string& actionId) {
  auto it = list.find(type);
  if (it == list.end()) return {};
  for (const auto& a : it->second)
    if (a.id == actionId) return a.params;
  return {};
}

// Stops at the first gap instead of skipping it, since a skipped value would shift the later ones
// into the wrong positions. For "play" with an animation chosen, an emptied delay and "nil" as the
// next sequence, the result is the animation and the delay's initial 0. With no animation to
// choose, the result is empty even though the delay holds a number.
std::vector<std::string> okValues(const std::vector<ParamDescriptor>& descriptors,
                                  const std::vector<const ParamWidget*>& widgets) {
  std::vector<std::string> values;
  for (std::size_t i = 0; i < widgets.size(); ++i) {
    const ParamWidget* w = widgets[i];
    if (!w) break;
    // A widget beyond the descriptors is read as plain text, which keeps the index within range.
    const bool isNumber = i < descriptors.size() && descriptors[i].type == "number";
    if (isNumber) {
      // The shown text is needed because getValue gives nothing both for an emptied field and for
      // a text that is no number, and the two are handled differently.
      const std::string shown = w->shownText();
      if (shown.find_first_not_of(" \t") == std::string::npos) {
        values.push_back(numberText(descriptors[i].value));
        continue;
      }
      const auto n = fieldNumber(shown);
      if (!n) break;
      // The number is written out again from its parsed value, so the stored form does not depend
      // on how it was typed.
      values.push_back(numberText(*n));
      continue;
    }
    const auto v = w->getValue();
    if (!v || v->empty() || *v == "nil") break;
    values.push_back(*v);
  }
  return values;
}

// With a stored list of "a" and "b", choosing "a" keeps both, while choosing "b" gives "b" alone,
// because just the first id is compared.
std::vector<std::string> okAffected(const std::vector<std::string>& previous, const std::string& chosenId) {
  if (!previous.empty() && previous.front() == chosenId) return previous;
  return {chosenId};
}

bool populateParams(const std::vector<ParamWidget*>& widgets, const std::vector<std::string>& values) {
  // Checked before the loop so that a form is not left half filled. Fewer values than widgets is
  // normal, as okValues leaves out everything from the first missing value on.
  if (values.size() > widgets.size()) {
    pf::print("Item has different number of parameters than expected");
    return false;
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    if (widgets[i]) widgets[i]->setValue(values[i]);
  return true;
}

}  // namespace nolu
