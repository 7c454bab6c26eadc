#include "util/analytics.h"

#include "platform/engine.h"

namespace nolu {

AnalyticsManager* gAnalytics = nullptr;

// No analytics client is bundled; events stop here.
void AnalyticsManager::logEvent(const std::string&, const pf::Record&) {}

void AnalyticsManager::enterBookScene(const std::string& name) {
  sceneName = name;
  sceneStart = pf::hasEngine() ? pf::engine().now() : 0;
}

void AnalyticsManager::exitBookScene(const std::string& name) {
  if (name == sceneName) logEvent("time_in_scene", {{"scene", name}});
  sceneName.clear();
  sceneStart = 0;
}

}  // namespace nolu
