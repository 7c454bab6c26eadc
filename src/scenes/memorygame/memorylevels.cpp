#include "scenes/memorygame/memorylevels.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "util/booknumber.h"

namespace nolu::memory {

namespace {
int clampLevel(int level) { return std::clamp(level, kMinLevel, kMaxLevel); }
}  // namespace

int cardCount(int level) { return 4 + 4 * clampLevel(level); }

double knobX(int level) { return kKnobLeft + kKnobRange / 4 * clampLevel(level); }

int levelAtKnob(double x) {
  if (std::isnan(x)) x = kKnobLeft;
  const double f = (std::clamp(x, kKnobLeft, kKnobRight) - kKnobLeft) / kKnobRange;
  return clampLevel(static_cast<int>(std::floor(f * 3)) + 1);
}

std::optional<int> levelOf(const nlohmann::json& data) {
  if (!data.is_object()) return std::nullopt;
  auto it = data.find("level");
  if (it == data.end()) return std::nullopt;
  std::optional<double> n;
  if (it->is_number()) n = it->get<double>();
  else if (it->is_string()) n = readNumber(it->get_ref<const std::string&>());
  if (!n || std::floor(*n) != *n || *n < kMinLevel || *n > kMaxLevel) return std::nullopt;
  return static_cast<int>(*n);
}

int loadLevel() {
  auto& storage = pf::engine().storage();
  if (!storage.exists(kDataFile, pf::BaseDir::Documents)) return kMinLevel;
  // A file that is no JSON at all is reported by the reader itself.
  auto data = storage.loadJson(kDataFile, pf::BaseDir::Documents);
  if (!data) return kMinLevel;
  if (auto level = levelOf(*data)) return *level;
  pf::print(std::string("[Memory] - ") + kDataFile + " holds no level from 1 to 4; level 1 is used");
  return kMinLevel;
}

bool saveLevel(int level) {
  return pf::engine().storage().saveJson(nlohmann::json{{"level", clampLevel(level)}}, kDataFile, pf::BaseDir::Documents);
}

pf::Point Grid::groupPosition() const {
  // The cards' centres span (20, 20) to the last column's and row's; the group's origin moves so
  // that the middle of that span lands on kCentre at the group's scale.
  const double midX = kOrigin + kCell * (columns - 1) / 2, midY = kOrigin + kCell * (rows - 1) / 2;
  return {kCentre.x - midX * scale, kCentre.y - midY * scale};
}

Grid gridFor(int level, int cards) {
  Grid g;
  g.columns = clampLevel(level) == kMaxLevel ? 5 : 4;
  g.rows = std::max(0, (cards + g.columns - 1) / g.columns);
  g.scale = g.height() > Grid::kMaxHeight ? Grid::kMaxHeight / g.height() : 1;
  return g;
}

}  // namespace nolu::memory
