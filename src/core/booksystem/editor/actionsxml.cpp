/*
 * Turns action records back into attribute text, for a trigger source on the element passed in or
 * for a sequence task on its own XML node.
 */
#include "core/booksystem/editor/actionsxml.h"

#include "core/booksystem/booknumber.h"
#include "core/booksystem/editor/fieldtexts.h"
#include "core/booksystem/triggersmanager.h"

namespace nolu {

void modifyActionsXML(const TriggersManager& tm, const TriggerSource* source, XmlNode* element) {
  if (!element) return;
  const std::string text = tm.sourceActionsToString(source);
  if (text.empty()) element->removeProperty("actions");
  else element->setAttr("actions", text);
}

void modifyTaskActionsXML(const SequenceTask& task) {
  if (!task.XML) return;
  const std::string text = TriggersManager::actionsToString(task);
  task.XML->setAttr("actions", text);
  if (task.isPause) return;
  const double time = task.pTime.value_or(0);
  // Compared as numbers, not as text, so a differently written but equal `time` stays untouched; a
  // missing or unreadable one is replaced.
  const auto written = readNumber(task.XML->attr("time"));
  if (!written || *written != time) task.XML->setAttr("time", numberText(time));
}

}  // namespace nolu
