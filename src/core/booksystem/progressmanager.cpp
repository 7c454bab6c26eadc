#include "core/booksystem/progressmanager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/gameitem.h"
#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/scenemanager.h"

namespace nolu {

ProgressManager* gProgressManager = nullptr;

namespace {

constexpr pf::BaseDir kDir = pf::BaseDir::Documents;

// A record of every game of a few users fits well within these; past them the file is no
// progress file (user -> book -> game -> fields is four levels).
constexpr pf::JsonLimits kLimits{4u << 20, 8};

// Drops the entries that are not user -> book -> game records; says whether any was dropped.
bool pruneToShape(nlohmann::json& data) {
  bool dropped = false;
  for (auto u = data.begin(); u != data.end();) {
    if (!u->is_object()) {
      u = data.erase(u);
      dropped = true;
      continue;
    }
    for (auto b = u->begin(); b != u->end();) {
      if (!b->is_object()) {
        b = u->erase(b);
        dropped = true;
        continue;
      }
      for (auto g = b->begin(); g != b->end();) {
        if (!g->is_object()) {
          g = b->erase(g);
          dropped = true;
          continue;
        }
        // A game's record is its two fields; anything else in it is not carried on.
        for (auto f = g->begin(); f != g->end();) {
          const bool known = (f.key() == "completed" && f->is_boolean()) || (f.key() == "level" && f->is_number());
          if (known) {
            ++f;
          } else {
            f = g->erase(f);
            dropped = true;
          }
        }
        ++g;
      }
      ++b;
    }
    ++u;
  }
  return dropped;
}

}  // namespace

void ProgressManager::keepAside(bool move) {
  auto& storage = pf::engine().storage();
  std::string name = "usersdata.unreadable.json";
  for (int n = 2; storage.exists(name, kDir); ++n) name = "usersdata.unreadable-" + std::to_string(n) + ".json";
  const bool ok = move ? storage.rename(kFile, name, kDir) : storage.copy(kFile, kDir, name, kDir);
  if (ok) {
    keptAside = name;
    pf::print(std::string("WARNING: progress file ") + kFile + " was unreadable; kept as " + name +
              ", starting " + (move ? "with an empty record" : "with what could be read"));
  } else {
    saveBlocked_ = true;
    pf::print(std::string("ERROR: progress file ") + kFile +
              " is unreadable and cannot be kept aside; progress is not saved in this run");
  }
}

void ProgressManager::load() {
  loaded = true;
  pData = nlohmann::json::object();
  saveBlocked_ = false;
  auto& storage = pf::engine().storage();
  if (!storage.exists(kFile, kDir)) return;
  auto text = storage.read(kFile, kDir);
  std::string why = "cannot be read";
  auto parsed = text ? pf::parseJson(*text, &why, kLimits) : std::nullopt;
  if (!parsed || !parsed->is_object()) {
    // An empty file is what an interrupted write of old leaves behind; nothing in it to keep.
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) return;
    pf::print(std::string("WARNING: progress file ") + kFile + ": " + (parsed ? "not an object" : why));
    keepAside(true);
    return;
  }
  nlohmann::json j = std::move(*parsed);
  if (pruneToShape(j)) keepAside(false);
  pData = std::move(j);
}

bool ProgressManager::save() {
  if (saveBlocked_) {
    pf::print(std::string("ERROR: progress not saved: ") + kFile + " is unreadable and was not kept aside");
    return false;
  }
  return pf::engine().storage().saveJson(*pData, kFile, kDir);
}

void ProgressManager::gameCompleted(GameItem* gameItem, const pf::Value& score) {
  if (!gameItem) return;
  const std::string bookId = gBookManager ? gBookManager->pId : std::string();
  const std::string gameId = gameItem->pId.value_or("");
  const std::optional<int> level = gameItem->pLevel;
  auto& scenes = pf::engine().scenes();
  // Opening a popup first ends a change of scene under way, which takes the game's scene, and
  // the game, with it: a game that ends while the child is being taken elsewhere gets no popup.
  // Its completion still counts.
  if (!scenes.changingScene()) {
    pf::SceneOptions opts;
    opts.params = pf::Record{{"gameitem", pf::Value::fromAny(gameItem)}, {"score", score}};
    scenes.showOverlay("scenes.gamecompleted", opts);
  }
  completeGame(user, bookId, gameId, level);
}

void ProgressManager::completeGame(const std::string& user, const std::string& bookId, const std::string& gameId,
                                   std::optional<int> level) {
  if (!loaded) load();
  if (user.empty() || bookId.empty() || gameId.empty()) return;
  const int lv = level.value_or(1);
  auto& rec = pData[user][bookId][gameId];
  const bool hasLevel = rec.is_object() && rec.contains("level") && rec["level"].is_number();
  if (!hasLevel || rec["level"].get<double>() < lv) rec = {{"completed", true}, {"level", lv}};
  save();
}

std::optional<int> ProgressManager::isGameCompleted(const std::string& user, const std::string& bookId,
                                                    const std::string& gameId) {
  if (!loaded) load();
  auto u = pData->find(user);
  if (u == pData->end() || !u->is_object()) return std::nullopt;
  auto b = u->find(bookId);
  if (b == u->end() || !b->is_object()) return std::nullopt;
  auto g = b->find(gameId);
  if (g == b->end() || !g->is_object()) return std::nullopt;
  auto c = g->find("completed");
  if (c == g->end() || !c->is_boolean() || !c->get<bool>()) return std::nullopt;
  auto l = g->find("level");
  if (l == g->end() || !l->is_number()) return 1;
  // A hand-edited file may hold anything; keep the level in range before making it an int.
  return static_cast<int>(std::clamp(l->get<double>(), -1e9, 1e9));
}

}  // namespace nolu
