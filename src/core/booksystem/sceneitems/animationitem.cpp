/*
 * Plays named frame sequences from sprite sheets, with an optional glowing copy on top. build
 * loads the sheets first, then the sequences that refer to them by id, and creates the sprites
 * last; if any of that fails, the item keeps an empty group. Immediate, delayed and repeating
 * plays all pass through startAnimation, which also stores the sequence to follow. spriteEvent
 * starts that follow-up when the current sequence ends. Timers and glow tweens live in the item's
 * scope, so destroy stops them together.
 */
#include "core/booksystem/sceneitems/animationitem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/booksystem/triggersmanager.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/random.h"

namespace nolu {

namespace {

using namespace booklimits;

// A delay or interval parameter in ms, within [0, a day]; none when absent or not a number.
std::optional<double> timeParam(const ActionRecord& a, std::size_t i) {
  auto v = numberParam(a.params, i);
  if (v) v = std::clamp(*v, 0.0, kMaxTimeMs);
  return v;
}

// A whole number of pixels of a sheet data file; sheets far past any picture's size are nonsense.
int sheetPixels(double v) { return wholeIn(v, -static_cast<int>(kMaxSize), static_cast<int>(kMaxSize)); }

// An empty parameter counts as absent, so an action can skip one and still give those after it.
std::optional<std::string> textParam(const ActionRecord& a, std::size_t i) {
  if (i >= a.params.size() || a.params[i].empty()) return std::nullopt;
  return a.params[i];
}

}  // namespace

// One bad frame rejects the whole sheet, since leaving it out would shift the numbers of the
// frames behind it. A missing sheet size is returned as 0 for createImageSheet to fill in.
pf::ImageSheetPtr parseSheetData(const std::string& jsonText) {
  auto parsed = pf::parseJson(jsonText);
  if (!parsed || !parsed->is_object()) return nullptr;
  const nlohmann::json& j = *parsed;
  auto frames = j.find("frames");
  if (frames == j.end() || !frames->is_array() || frames->empty()) return nullptr;
  auto sheet = std::make_shared<pf::ImageSheet>();
  for (const auto& f : *frames) {
    if (!f.is_object()) return nullptr;
    pf::SheetFrame fr;
    // The two arrays run in parallel: entry k of one is the field for entry k of the other.
    int* fields[] = {&fr.x, &fr.y, &fr.width, &fr.height};
    const char* keys[] = {"x", "y", "width", "height"};
    for (int k = 0; k < 4; ++k) {
      auto v = f.find(keys[k]);
      if (v == f.end() || !v->is_number()) return nullptr;
      *fields[k] = sheetPixels(v->get<double>());
    }
    if (fr.width <= 0 || fr.height <= 0) return nullptr;
    sheet->frames.push_back(fr);
  }
  auto size = [&](const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_number() ? sheetPixels(v->get<double>()) : 0;
  };
  sheet->sheetWidth = size("sheetContentWidth");
  sheet->sheetHeight = size("sheetContentHeight");
  return sheet;
}

AnimationItem::AnimationItem() : SceneItem("animation") {}

AnimationItem::~AnimationItem() { destroy(); }

// Nothing when the sheet cannot be used; quietly, as a missing picture of the item would be.
pf::ImageSheetPtr AnimationItem::createImageSheet(const XmlNodePtr& el, const std::string& resourcesPath) {
  auto& storage = pf::engine().storage();
  const std::string dataFile = resourcesPath + el->attrOr("sheetdata") + ".json";
  auto text = storage.read(dataFile, pBasePath);
  if (!text) return nullptr;
  auto sheet = parseSheetData(*text);
  if (!sheet) return nullptr;
  sheet->file = resourcesPath + el->attrOr("image");
  sheet->dir = pBasePath;
  auto path = storage.safePath(sheet->file, pBasePath);
  if (!path) return nullptr;
  sheet->path = *path;
  const pf::ImageSize sz = pf::readImageSize(sheet->path);
  if (sz.width <= 0 || sz.height <= 0) return nullptr;
  // Data without a sheet size takes the picture's own, so frames are then measured against the
  // real file.
  if (sheet->sheetWidth <= 0) sheet->sheetWidth = sz.width;
  if (sheet->sheetHeight <= 0) sheet->sheetHeight = sz.height;
  return sheet;
}

pf::SpriteSequence AnimationItem::createSequence(const XmlNodePtr& el) {
  pf::SpriteSequence s;
  s.name = el->attrOr("name");
  const int maxFrames = static_cast<int>(kMaxFrameCount);
  s.start = wholeIn(numberAttr(*el, "start", 1), 1, maxFrames);
  s.count = wholeIn(numberAttr(*el, "framecount", 1), 1, maxFrames);
  s.loopCount = wholeIn(numberAttr(*el, "loopcount", 0), 0, static_cast<int>(kMaxRepeatCount));
  const std::string dir = el->attrOr("loopdirection");
  s.loopDirection = dir.empty() ? "forward" : dir;
  // An unknown sheet id leaves the sequence without a sheet of its own; build then does not take
  // it as the source of the default sheet.
  if (auto it = pImageSheets.find(el->attrOr("sheet")); it != pImageSheets.end()) s.sheet = it->second;
  s.time = passDuration(s.count);
  return s;
}

pf::GroupPtr AnimationItem::build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                                  pf::BaseDir baseDir, SceneItem* parent) {
  beginBuild(id, xml, parent);
  pBasePath = baseDir;
  if (!xml) return pDisplayGroup;
  // A rate that is not a positive number would make every pass endless; one of thousands a second
  // would show no more than a screen can.
  pFramesSecond = numberAttr(*xml, "framessecond", kDefaultFramesSecond);
  // Written as a negated test so that NaN, which fails every comparison, also falls back to the
  // default.
  if (!(pFramesSecond > 0)) pFramesSecond = kDefaultFramesSecond;
  pFramesSecond = std::min(pFramesSecond, kMaxFramesSecond);

  auto sheets = xml->child("spritesheets");
  auto sequences = xml->child("sequences");
  if (!sheets || !sequences) return pDisplayGroup;
  for (auto& el : sheets->childList("spritesheet")) {
    auto sheet = createImageSheet(el, resourcesPath);
    if (!sheet) {
      // Without one of its sheets the item's sequences would play another sheet's frames.
      pImageSheets.clear();
      imageSheetList.clear();
      return pDisplayGroup;
    }
    pImageSheets[el->attrOr("id")] = sheet;
    imageSheetList.push_back(sheet);
  }
  for (auto& el : sequences->childList("sequence")) {
    pf::SpriteSequence s = createSequence(el);
    // The default is the sheet of the first sequence that has one, not the first sheet listed.
    if (!pDefaultImageSheet && s.sheet) pDefaultImageSheet = s.sheet;
    pSequencesName.push_back(s.name);
    pSequences.push_back(std::move(s));
  }
  if (!pDefaultImageSheet || pSequences.empty()) return pDisplayGroup;

  pMainSprite = pf::newSprite(pDisplayGroup.get(), pDefaultImageSheet, pSequences);
  if (const std::string_view* blend = xml->attr("blend")) pMainSprite->blendMode = pf::blendModeFromName(std::string(*blend));
  if (xml->attrOr("effect") == "animatedglow") {
    // A second sprite with the same sequences is drawn over the first with additive blending. It
    // starts at alpha 0, and glowStep fades it in and out.
    pEffectSprite = pf::newSprite(pDisplayGroup.get(), pDefaultImageSheet, pSequences);
    pEffectSprite->blendMode = pf::BlendMode::Add;
    pEffectSprite->alpha = 0;
    forwardGlowEffect();
  }
  // On the item's own sprite, which goes when the item is destroyed.
  pMainSprite->addEventListener("sprite", [this](pf::Event& e) { return spriteEvent(e); });
  if (const std::string_view* autoplay = xml->attr("autoplay"); autoplay && !autoplay->empty())
    startAnimation(std::string(*autoplay));
  return pDisplayGroup;
}

// Fades the glow for one second and then calls the given step. The two steps name each other, so
// alpha swings between 0 and 0.5 until the sprite or the scope's tween is gone.
void AnimationItem::glowStep(double alpha, void (AnimationItem::*next)()) {
  if (!pEffectSprite) return;
  pf::TweenSpec spec;
  spec.set(pf::prop::alpha, alpha);
  spec.time = 1000;
  spec.onComplete = [this, next] { (this->*next)(); };
  scope.transitionTo(pEffectSprite, spec);
}

void AnimationItem::forwardGlowEffect() { glowStep(0.5, &AnimationItem::backwardGlowEffect); }
void AnimationItem::backwardGlowEffect() { glowStep(0, &AnimationItem::forwardGlowEffect); }

bool AnimationItem::hasSequence(const std::string& name) const {
  for (auto& n : pSequencesName)
    if (n == name) return true;
  return false;
}

void AnimationItem::startAnimation(const std::string& name, const std::optional<std::string>& next) {
  if (!pMainSprite || name.empty()) return;
  // An unknown name leaves the running sequence and its stored follow-up as they were.
  if (!hasSequence(name)) {
    pf::print("[Animation Item] - Sequence not found: " + name + "\t" + idOr(""));
    return;
  }
  pMainSprite->setSequence(name);
  pMainSprite->play();
  // The glow copy gets the same sequence at the same moment, so that its frames match the main
  // sprite's.
  if (pEffectSprite) {
    pEffectSprite->setSequence(name);
    pEffectSprite->play();
  }
  // Replaced on each successful start, so a follow-up left from an earlier play cannot run after
  // this one.
  pNextSequence = next;
}

bool AnimationItem::spriteEvent(pf::Event& e) {
  if (e.phase == pf::phase::ended && pNextSequence) {
    // Copied out and cleared before starting, because startAnimation writes the same field. After
    // "jump" with the follow-up "idle", the end of "jump" starts "idle" once.
    const std::string next = *pNextSequence;
    pNextSequence.reset();
    startAnimation(next);
  }
  return false;
}

// Parameters are name, delay and follow-up. The call is ignored while the sprite plays, but that
// is checked now and not when the delay runs out, so a delayed play may interrupt another
// sequence.
void AnimationItem::playAnimation(const ActionRecord& action) {
  if (!pMainSprite || pMainSprite->isPlaying()) return;
  const std::string name = textParam(action, 0).value_or("");
  const auto delay = timeParam(action, 1);
  const auto next = textParam(action, 2);
  // Presence is tested, not value: a delay of 0 still goes through the timer.
  if (!delay) {
    startAnimation(name, next);
    return;
  }
  // Each delayed play has its own timer; destroy cancels every one still pending.
  pTimer = scope.performWithDelay(
      *delay, [this, name, next](const pf::TimerEvent&) { startAnimation(name, next); }, 1, pDisplayGroup.get());
}

// Parameters are name, minimum, maximum and follow-up. The interval is drawn once per call, so the
// repeats come evenly spaced rather than at a new random interval each time.
void AnimationItem::playAnimationRandomLoop(const ActionRecord& action) {
  if (!pMainSprite) return;
  const std::string name = textParam(action, 0).value_or("");
  const auto lo = timeParam(action, 1);
  const auto hi = timeParam(action, 2);
  const auto next = textParam(action, 3);
  if (!hi) {
    pf::print("[Animation Item] - playRandomLoop without a maximum interval\t" + idOr(""));
    return;
  }
  const int maxMs = static_cast<int>(*hi);
  int period = maxMs;
  if (lo && *lo < *hi) {
    const int minMs = static_cast<int>(*lo);
    // The minimum itself is excluded: 1000 and 3000 give 1001 to 3000. Limits that truncate to the
    // same whole number, such as 500.2 and 500.8, leave no range to draw from, so the maximum of
    // 500 is used.
    period = minMs + 1 <= maxMs ? pf::random().integer(minMs + 1, maxMs) : maxMs;
  }
  // A period under 1 ms would restart the sequence on every frame, for ever.
  if (period < 1) {
    pf::print("[Animation Item] - playRandomLoop interval must be positive\t" + idOr(""));
    return;
  }
  pRandomTimer = scope.performWithDelay(
      period, [this, name, next](const pf::TimerEvent&) { startAnimation(name, next); }, 0, pDisplayGroup.get());
}

// Pauses the sprites but leaves timers alone, so a pending delayed or repeating play can still
// start the animation again.
void AnimationItem::stopAnimation() {
  if (pMainSprite) pMainSprite->pause();
  if (pEffectSprite) pEffectSprite->pause();
}

// Both sprites move together, which keeps the glow on the frame it covers.
void AnimationItem::seekToFrame(int frame) {
  if (pMainSprite) pMainSprite->setFrame(frame);
  if (pEffectSprite) pEffectSprite->setFrame(frame);
}

// Lets go of the sprites, so that every later call finds nothing to play.
void AnimationItem::destroy() {
  // Pending callbacks hold this item and use its sprites, so they are cancelled before the sprites
  // are released.
  scope.clear();
  pTimer = pRandomTimer = 0;
  removeDisplayObject(pMainSprite);
  removeDisplayObject(pEffectSprite);
  removeDisplayObject(pDisplayGroup);
  pImageSheets.clear();
  imageSheetList.clear();
  pDefaultImageSheet.reset();
  pSequences.clear();
  pNextSequence.reset();
}

}  // namespace nolu
