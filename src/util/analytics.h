#pragma once
// Analytics facade: a fixed table of the event names that are sent, each turned into the
// service's category, action, label and value; every other name is dropped. Book-scene stays
// are timed. Nothing reaches a client unless analytics is enabled (it is not in this
// configuration), and no client that sends anything is bundled: tests give a recording one.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace nolu {

struct AnalyticsSettings {
  std::string gaTestingId, gaProductionId, appID;
  bool sceneTrackingEnabled = true;
  std::vector<std::string> scenesToTrack;
  bool enabled = false;  // the start-up flag analyticsEnabled
};

// What the facade hands to an analytics service.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void init(bool live, const std::string& testingId, const std::string& productionId, bool debug) = 0;
  virtual void trackScenes(const std::vector<std::string>& names) = 0;
  virtual void logEvent(const std::string& category, const std::string& action, const std::string& label,
                        std::optional<double> value) = 0;
  virtual void logTiming(double ms, const std::string& category, const std::string& label) = 0;
};

class AnalyticsManager {
 public:
  // A null client takes every call and sends nothing.
  explicit AnalyticsManager(AnalyticsSettings s, std::shared_ptr<AnalyticsClient> client = nullptr);

  // True when the event was handed on.
  bool logEvent(const std::string& name, const pf::Record& params = {});
  bool enterBookScene(const std::string& name);
  bool exitBookScene(const std::string& name);

  // The "book id - scene id" label of the scene shown now (start-up asks the book manager).
  std::function<std::string()> currentSceneLabel;

  AnalyticsSettings settings;
  bool pEnabled = false;
  std::optional<std::string> pCurrentScene;
  std::optional<long long> pStartTime;  // whole seconds of the engine clock

 private:
  std::shared_ptr<AnalyticsClient> client_;
};

extern AnalyticsManager* gAnalytics;

}  // namespace nolu
