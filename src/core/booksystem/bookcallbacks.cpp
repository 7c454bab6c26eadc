// The actions that change scene, start games and record their completion.
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/triggersmanager.h"

namespace nolu {

void registerBookCallbacks() {
  auto& table = actionCallbacks();
  table["gotoScene"] = [](TriggersManager&, TriggerSource*, const ActionRecord& rec, const pf::Event*) {
    if (gBookManager && !rec.params.empty()) gBookManager->gotoScene(rec.params[0]);
  };
  table["startReading"] = [](TriggersManager&, TriggerSource*, const ActionRecord&, const pf::Event*) {
    if (gBookManager) gBookManager->startReading();
  };
  // No item kind has pages to go to: the action leaves everything as it is.
  table["gotoPage"] = [](TriggersManager&, TriggerSource*, const ActionRecord&, const pf::Event*) {};
  table["startGame"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event*) {
    if (auto* game = dynamic_cast<GameItem*>(item)) game->startGame();
  };
  table["notifyProgManager"] = [](TriggersManager&, TriggerSource* item, const ActionRecord&, const pf::Event* ev) {
    auto* game = dynamic_cast<GameItem*>(item);
    if (!game || !gProgressManager) return;
    pf::Value score = ev ? ev->field("score") : pf::Value();
    gProgressManager->gameCompleted(game, score);
  };
}

}  // namespace nolu
