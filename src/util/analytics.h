#pragma once
// Analytics facade. With analytics disabled (this configuration) nothing is sent anywhere.
#include <string>
#include <vector>

#include "platform/value.h"

namespace nolu {

struct AnalyticsSettings {
  std::string gaTestingId, gaProductionId, appID;
  bool sceneTrackingEnabled = true;
  std::vector<std::string> scenesToTrack;
  bool enabled = false;
};

class AnalyticsManager {
 public:
  explicit AnalyticsManager(AnalyticsSettings s) : settings(std::move(s)) {}
  void logEvent(const std::string& name, const pf::Record& params = {});
  void enterBookScene(const std::string& name);
  void exitBookScene(const std::string& name);

  AnalyticsSettings settings;
  std::string sceneName;
  double sceneStart = 0;
};

extern AnalyticsManager* gAnalytics;

}  // namespace nolu
