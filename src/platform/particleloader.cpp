/*
 * Builds emitter settings from a JSON particle file. loadEmitter calls loadEmitterParams, which
 * reads the text and works out its folder, and parseEmitterParams then fills an EmitterParams
 * through a Reader. The settings start from their defaults, and numeric keys that are absent leave
 * them alone. Type errors are gathered in the Reader and checked once after all keys are read, so
 * a bad file gives one message and no emitter.
 */
#include "platform/particleloader.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace pf {

namespace {

constexpr int kMaxParticlesCap = 10000;

using nlohmann::json;

// Reads the keys of one file, remembering the first one of the wrong type.
struct Reader {
  // A reference, so the parsed document must outlive the Reader.
  const json& j;
  std::string badKey;

  // A missing key is no error and leaves out unchanged. A value of another type also leaves it
  // unchanged but is noted, and only the first such key is kept for the message.
  void number(const char* key, double& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_number()) {
      if (badKey.empty()) badKey = key;
      return;
    }
    out = it->get<double>();
  }
  void varied(const char* key, const char* varianceKey, Varied& out) {
    number(key, out.value);
    number(varianceKey, out.variance);
  }
  // The part name follows either prefix, as in "startColorRed" and "startColorVarianceRed". The
  // two arrays must stay in the same order.
  void color(const std::string& prefix, const std::string& variancePrefix, VariedColor& c) {
    const char* parts[4] = {"Red", "Green", "Blue", "Alpha"};
    Varied* slots[4] = {&c.r, &c.g, &c.b, &c.a};
    for (int i = 0; i < 4; ++i) {
      number((prefix + parts[i]).c_str(), slots[i]->value);
      number((variancePrefix + parts[i]).c_str(), slots[i]->variance);
    }
  }
};

}  // namespace

std::optional<EmitterParams> parseEmitterParams(const std::string& text, const std::string& folder,
                                                const std::string& fileForMessages, BaseDir dir) {
  // Preset for text that is valid JSON but not an object, such as an array; parseJson supplies the
  // reason when it returns nothing.
  std::string why = "not an object";
  const auto parsed = parseJson(text, &why);
  if (!parsed || !parsed->is_object()) {
    print("ERROR: particle file is not a JSON object: " + fileForMessages + " (" + why + ")");
    return std::nullopt;
  }
  const json& j = *parsed;
  EmitterParams p;
  Reader r{j, {}};
  // Read as a double, the type number() fills, and narrowed to int only after the range has been
  // limited.
  double maxParticles = p.maxParticles;
  r.number("maxParticles", maxParticles);
  r.number("emissionRate", p.emissionRate);
  r.number("duration", p.duration);
  r.varied("particleLifespan", "particleLifespanVariance", p.lifespan);
  r.varied("speed", "speedVariance", p.speed);
  r.varied("angle", "angleVariance", p.angle);
  r.number("sourcePositionVariancex", p.sourceX.variance);
  r.number("sourcePositionVariancey", p.sourceY.variance);
  r.number("gravityx", p.gravityX);
  r.number("gravityy", p.gravityY);
  r.varied("radialAcceleration", "radialAccelVariance", p.radialAccel);
  r.varied("tangentialAcceleration", "tangentialAccelVariance", p.tangentialAccel);
  r.color("startColor", "startColorVariance", p.startColor);
  r.color("finishColor", "finishColorVariance", p.endColor);
  r.varied("startParticleSize", "startParticleSizeVariance", p.startSize);
  r.varied("finishParticleSize", "finishParticleSizeVariance", p.endSize);
  r.varied("rotationStart", "rotationStartVariance", p.startRotation);
  r.varied("rotationEnd", "rotationEndVariance", p.endRotation);
  double blendDest = 0;
  r.number("blendFuncDestination", blendDest);
  std::string blend = "normal";
  if (auto it = j.find("blendMode"); it != j.end()) {
    if (it->is_string()) blend = it->get<std::string>();
    else if (r.badKey.empty()) r.badKey = "blendMode";
  }
  // The one required key: missing, empty or not a string, it fails the file. An earlier bad key
  // keeps its place in the message.
  if (auto it = j.find("textureFileName"); it != j.end() && it->is_string() && !it->get<std::string>().empty()) {
    p.texture = it->get<std::string>();
  } else if (r.badKey.empty()) {
    r.badKey = "textureFileName";
  }
  if (!r.badKey.empty()) {
    print("ERROR: particle file " + fileForMessages + ": missing or wrong key " + r.badKey);
    return std::nullopt;
  }
  // Too many particles is only a warning: 25000 becomes 10000 and loading goes on. Limiting before
  // the cast also keeps huge values within the range of int.
  if (maxParticles > kMaxParticlesCap) {
    print("WARNING: particle file " + fileForMessages + ": maxParticles cut to " + std::to_string(kMaxParticlesCap));
    maxParticles = kMaxParticlesCap;
  }
  // Negative counts become 0 and fractions are cut off, so 2.9 gives 2.
  p.maxParticles = static_cast<int>(std::max(0.0, maxParticles));
  // Either key is enough to make the emitter additive; other blendMode strings are accepted and
  // leave it normal unless blendDest is 1.
  p.additive = blend == "add" || blendDest == 1;
  // A bare name is looked for beside the particle file: "spark.png" with folder "fx/" becomes
  // "fx/spark.png". A name that holds a slash is kept as it is.
  if (p.texture.find('/') == std::string::npos) p.texture = folder + p.texture;
  p.textureDir = dir;
  return p;
}

std::optional<EmitterParams> loadEmitterParams(const std::string& file, BaseDir dir) {
  auto text = engine().storage().read(file, dir);
  if (!text) {
    print("ERROR: no particle file: " + file);
    return std::nullopt;
  }
  // The slash stays on the folder, so "fx/fire.json" gives "fx/" and a plain "fire.json" gives an
  // empty prefix; the texture name can then be appended directly.
  const auto slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
  return parseEmitterParams(*text, folder, file, dir);
}

// Returns null when the settings could not be loaded, so callers must test the result; the reason
// has been printed by then.
EmitterPtr loadEmitter(Group* parent, const std::string& file, BaseDir dir) {
  auto params = loadEmitterParams(file, dir);
  if (!params) return nullptr;
  return newEmitter(parent, std::move(*params));
}

}  // namespace pf
