#include "core/booksystem/progressmanager.h"

#include <algorithm>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitems/gameitem.h"
#include "platform/engine.h"

namespace nolu {

ProgressManager* gProgressManager = nullptr;

namespace {
const char* kFile = "usersdata.json";
}

void ProgressManager::load() {
  auto j = pf::engine().storage().loadJson(kFile, pf::BaseDir::Documents);
  pData = (j && j->is_object()) ? *j : nlohmann::json::object();
}

void ProgressManager::gameCompleted(GameItem* gameItem, const pf::Value& score) {
  if (!gameItem) return;
  pf::SceneOptions opts;
  opts.params = pf::Record{{"gameitem", pf::Value::fromAny(gameItem)}, {"score", score}};
  pf::engine().scenes().showOverlay("scenes.gamecompleted", opts);
  completeGame(pUser, gBookManager ? gBookManager->pId : std::string(), gameItem->pId.value_or(""),
               gameItem->pLevel.value_or(1));
}

void ProgressManager::save() { pf::engine().storage().saveJson(pData, kFile, pf::BaseDir::Documents); }

void ProgressManager::completeGame(const std::string& user, const std::string& bookId, const std::string& gameId,
                                   int level) {
  auto& rec = pData[user][bookId][gameId];
  int best = rec.is_object() && rec.contains("level") && rec["level"].is_number() ? rec["level"].get<int>() : 0;
  rec["completed"] = true;
  rec["level"] = std::max(best, level);
  save();
}

std::optional<int> ProgressManager::isGameCompleted(const std::string& user, const std::string& bookId,
                                                    const std::string& gameId) const {
  auto u = pData.find(user);
  if (u == pData.end() || !u->is_object()) return std::nullopt;
  auto b = u->find(bookId);
  if (b == u->end() || !b->is_object()) return std::nullopt;
  auto g = b->find(gameId);
  if (g == b->end() || !g->is_object() || !g->value("completed", false)) return std::nullopt;
  return g->value("level", 1);
}

}  // namespace nolu
