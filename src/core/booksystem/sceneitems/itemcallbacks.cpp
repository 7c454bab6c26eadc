/*
 * Fills the shared table of action callbacks with entries that turn a named action into a method
 * call on a scene item. An entry receives its target as a plain TriggerSource and finds the real
 * class with dynamic_cast, which gives null for a null pointer or another class, so the test after
 * it covers both cases. The lambdas capture nothing; the record and the scene they pass on arrive
 * as arguments.
 */
#include "core/booksystem/sceneitems/itemcallbacks.h"

#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/scrolltextitem.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "core/booksystem/triggersmanager.h"

namespace nolu {

void registerItemCallbacks() {
  // Taken by reference, so the assignments below change the shared table itself. Assigning to a
  // name already there replaces its callback, so a second call leaves the same entries.
  auto& cb = actionCallbacks();
  // Each acts only on an item of its own kind; any other item, or none, is left alone.
  cb["play"] = [](TriggersManager&, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    if (auto* a = dynamic_cast<AnimationItem*>(item)) a->playAnimation(rec);
  };
  cb["playRandomLoop"] = [](TriggersManager&, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    if (auto* a = dynamic_cast<AnimationItem*>(item)) a->playAnimationRandomLoop(rec);
  };
  cb["stop"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* a = dynamic_cast<AnimationItem*>(item)) a->stopAnimation();
  };
  cb["nextParagraph"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    if (auto* t = dynamic_cast<TextItem*>(item)) t->nextParagraph(&rec, tm.pBookScene);
  };
  cb["previousParagraph"] = [](TriggersManager& tm, TriggerSource* item, const ActionRecord& rec, const pf::Event*) {
    if (auto* t = dynamic_cast<TextItem*>(item)) t->previousParagraph(&rec, tm.pBookScene);
  };
  // A ScrollTextItem is not a TextItem, so the one action name needs a cast for each.
  cb["resetText"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* t = dynamic_cast<TextItem*>(item)) t->reset();
    if (auto* t = dynamic_cast<ScrollTextItem*>(item)) t->reset();
  };
  cb["startEmitter"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* e = dynamic_cast<EmitterItem*>(item)) e->start();
  };
  cb["pauseEmitter"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* e = dynamic_cast<EmitterItem*>(item)) e->pause();
  };
  cb["stopEmitter"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* e = dynamic_cast<EmitterItem*>(item)) e->stop();
  };
}

}  // namespace nolu
