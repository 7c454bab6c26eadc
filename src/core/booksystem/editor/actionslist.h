#pragma once
// The editor's vocabulary of actions per item type, and what the action editor makes of its
// form: the values its parameter widgets give on OK, and a stored record shown again.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fwd.h"

namespace nolu {

// One parameter of an action: its label, its widget kind ("number", "boolean",
// "audiofilesdropdown", ...), the initial value of a number and whether a drop-down offers
// "nil" first.
struct ParamDescriptor {
  std::string name;
  std::string type;
  double value = 0;
  bool canBeNil = false;
};

struct ActionDescriptor {
  std::string id;  // the callback name written into the action string
  std::vector<ParamDescriptor> params;
};

// Item type (or pseudo-item type) to its actions in offering order.
using ActionsList = std::map<std::string, std::vector<ActionDescriptor>>;

// The catalogue: "soundmanager", "scenemanager", "sequencer", the display kinds, "animation",
// "emitter" and "game". No other type is offered any action.
ActionsList makeActionsList();
// The parameters of an action of a type; empty when the type or the action is not offered.
std::vector<ParamDescriptor> getActionParams(const ActionsList& list, const std::string& type,
                                             const std::string& actionId);

// A parameter's widget as the action editor uses it: read on OK, set when a record is shown.
class ParamWidget {
 public:
  virtual ~ParamWidget() = default;
  // The widget's value as text; none when it gives none (an empty list, a text that is no
  // number).
  virtual std::optional<std::string> getValue() const = 0;
  // Shows a stored value; one the widget cannot show leaves it as it was.
  virtual void setValue(const std::string& value) = 0;
  // The text the widget shows, as typed (a number field's label); the value otherwise.
  virtual std::string shownText() const { return getValue().value_or(""); }
  virtual pf::GroupPtr group() const = 0;
};

// The values of the form on OK, in row order: "nil" and an empty text are missing and the list
// ends before the first missing value. A number field that was emptied counts as its initial
// value (emptying "Effect Time" would otherwise drop "Delay" after it); one whose text is no
// number is missing.
std::vector<std::string> okValues(const std::vector<ParamDescriptor>& descriptors,
                                  const std::vector<const ParamWidget*>& widgets);
// The affected list OK writes: the chosen object's id alone, or the record's whole list while
// the chosen object is still its first id.
std::vector<std::string> okAffected(const std::vector<std::string>& previous, const std::string& chosenId);
// Stored values into the widgets, value i into row i; rows without one keep their initial
// value. More values than rows: the line "Item has different number of parameters than
// expected" and nothing is set. False then.
bool populateParams(const std::vector<ParamWidget*>& widgets, const std::vector<std::string>& values);

}  // namespace nolu
