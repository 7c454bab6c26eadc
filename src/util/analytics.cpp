#include "util/analytics.h"

#include "platform/engine.h"

namespace nolu {

AnalyticsManager* gAnalytics = nullptr;

// No analytics client is bundled; events stop here.
void AnalyticsManager::logEvent(const std::string&, const pf::Record&) {}

void AnalyticsManager::enterBookScene(const std::string& name) {
  pSceneName = name;
  pSceneStart = pf::hasEngine() ? pf::engine().now() : 0;
}

void AnalyticsManager::exitBookScene(const std::string& name) {
  if (name == pSceneName) logEvent("time_in_scene", {{"scene", name}});
  pSceneName.clear();
  pSceneStart = 0;
}

}  // namespace nolu
