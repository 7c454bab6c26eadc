#pragma once
// Writing action records back into the scene element the editor edits: a source's `actions`
// attribute and a sequence task's.
#include <string>

#include "util/xmlparser.h"

namespace nolu {

class TriggersManager;
class TriggerSource;
struct SequenceTask;

// The source's `actions` attribute from all its records, of every event, in the manager's
// order, followed by the pieces of its book text that did not read as actions; removed when
// nothing is left.
void modifyActionsXML(const TriggersManager& tm, const TriggerSource* source, XmlNode* element);
// The task element's `actions` ("pause" for a pause task). A task with actions whose element
// has no `time`, or one that does not say the record's time (a pause task given an action
// keeps the element's old `time` while its record has 0), gets the record's time.
void modifyTaskActionsXML(const SequenceTask& task);

}  // namespace nolu
