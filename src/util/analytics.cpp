/*
 * Turns app events into calls on an AnalyticsClient by looking the event name up in a constant
 * table, and times stays in book scenes by the engine clock. enterBookScene stores the scene name
 * and start second; exitBookScene sends the stay only when the names match, then clears both.
 * While pEnabled is false nothing is looked up, stored or sent.
 */
#include "util/analytics.h"

#include <cmath>

#include "platform/engine.h"

namespace nolu {

AnalyticsManager* gAnalytics = nullptr;

namespace {

struct Row {
  const char* name;
  const char* category;
  const char* action;
  const char* label;        // a fixed label, or null when labelParam names it
  const char* labelParam;
  const char* valueParam;   // null: no value
};

const Row kEvents[] = {
    {"start_activity", "Games", "start_activity", nullptr, "sceneName", "level"},
    {"end_activity", "Games", "end_activity", nullptr, "scene", "level"},
    {"click_more_apps_button", "Marketing", "click_more_apps_button", nullptr, "from", nullptr},
    {"click_moreapps_popup", "Marketing", "click_moreapps_popup", nullptr, "banner", nullptr},
    {"click_single_banner", "Marketing", "click_single_banner", nullptr, "banner_id", nullptr},
    {"share_paint", "Share", "share", "paint", nullptr, nullptr},
    {"share_puzzle", "Share", "share", "puzzle", nullptr, nullptr},
};

// Whole numbers below 1e15 lose their decimals, so 3.0 gives "3" while 2.5 gives "2.500000". A
// value that is neither string nor number gives an empty label.
std::string text(const pf::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isNumber()) {
    const double d = v.asNumber();
    if (d == std::floor(d) && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return std::to_string(d);
  }
  return {};
}

// Drops the fraction, so 2999 ms is second 2; without an engine the clock stands at 0.
long long clockSeconds() { return pf::hasEngine() ? static_cast<long long>(pf::engine().now() / 1000.0) : 0; }

}  // namespace

// settings is declared before pEnabled in the class, so it is already filled when pEnabled reads
// settings.enabled.
AnalyticsManager::AnalyticsManager(AnalyticsSettings s, std::shared_ptr<AnalyticsClient> client)
    : settings(std::move(s)), pEnabled(settings.enabled), client_(std::move(client)) {
  if (!pEnabled || !client_) return;
  if (!settings.gaTestingId.empty())
    client_->init(!settings.gaProductionId.empty(), settings.gaTestingId, settings.gaProductionId, true);
  if (settings.sceneTrackingEnabled) client_->trackScenes(settings.scenesToTrack);
}

bool AnalyticsManager::logEvent(const std::string& name, const pf::Record& params) {
  if (!pEnabled) return false;
  // A missing parameter reads as nil, which becomes an empty label or no value instead of an
  // error.
  auto param = [&](const char* key) -> const pf::Value& {
    auto it = params.find(key);
    return it == params.end() ? pf::nilValue() : it->second;
  };
  for (auto& row : kEvents) {
    if (name != row.name) continue;
    const std::string label = row.label ? row.label : text(param(row.labelParam));
    std::optional<double> value;
    if (row.valueParam && param(row.valueParam).isNumber()) value = param(row.valueParam).asNumber();
    // The result says that the name is in the table; a null client does not change it.
    if (client_) client_->logEvent(row.category, row.action, label, value);
    return true;
  }
  return false;
}

bool AnalyticsManager::enterBookScene(const std::string& name) {
  if (!pEnabled) return false;
  pCurrentScene = name;
  pStartTime = clockSeconds();
  return true;
}

bool AnalyticsManager::exitBookScene(const std::string& name) {
  if (!pEnabled) return false;
  bool sent = false;
  if (pCurrentScene && *pCurrentScene == name && pStartTime) {
    const long long elapsed = clockSeconds() - *pStartTime;
    // Longer stays are the app left open, not play.
    if (elapsed < 600) {
      if (client_)
        client_->logTiming(static_cast<double>(elapsed) * 1000.0, "Playing Time",
                           currentSceneLabel ? currentSceneLabel() : name);
      sent = true;
    }
  }
  // Cleared even after a mismatch or an overlong stay, so a second exit cannot send an old start
  // time.
  pCurrentScene.reset();
  pStartTime.reset();
  return sent;
}

}  // namespace nolu
