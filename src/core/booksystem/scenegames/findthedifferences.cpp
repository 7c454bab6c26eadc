/*
 * Lays a transparent, tappable marker over each difference in a picture and wins the round once
 * all of them are found. A tap on a marker goes through onTapDifference, which records the find,
 * makes the marker visible and calls checkResult; a tap that reaches the picture itself is a miss.
 * pDifferences and found run in parallel, one entry per place. The hint button, built once in
 * buildFixedParts, fades the unfound markers in and out, with pShowingHint set meanwhile.
 */
#include "core/booksystem/scenegames/findthedifferences.h"

#include "core/booksystem/booknumber.h"
#include "core/booksystem/soundmanager.h"
#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/names.h"

namespace nolu {

namespace {
constexpr double kTinyScale = 0.0001;
}

FindTheDifferences::FindTheDifferences() : LearningGame("findthedifferences") {}

void FindTheDifferences::buildFixedParts() {
  if (!pItemXML) return;
  auto hint = pItemXML->child("hint");
  if (!pItemXML->child("marker")) diagnostic("no marker element: found places show nothing");
  if (!hint) {
    diagnostic("no hint element: no hint button");
    return;
  }
  const double w = numberAttr(*hint, "width", 100), h = numberAttr(*hint, "height", 100);
  pHintButton = pf::newGroup(pGameGroup.get());
  pHintButton->name = "hintbutton";
  pNormal = picture(pHintButton.get(), hint->attrOr("image"), w, h);
  // Both pictures lie in one group and showHint and endHint swap their visibility, so the tap
  // listener on the group serves either state.
  pSelected = picture(pHintButton.get(), hint->attrOr("selectedimage"), w, h);
  pSelected->isVisible = false;
  const pf::Point at = placeOf(*hint);
  pHintButton->x = at.x;
  pHintButton->y = at.y;
  scope.addEventListener(pHintButton, "tap", [this](pf::Event&) {
    showHint();
    return true;
  });
}

bool FindTheDifferences::isPlayable(const XmlNode& puzzle, bool report) const {
  std::string why;
  // The reasons are tested in order and the first one found is reported; an empty reason means the
  // puzzle can be played.
  if (!puzzle.child("image")) why = "no image";
  else if (!puzzle.child("differences") || puzzle.child("differences")->childList("position").empty())
    why = "no differences to find";
  if (!why.empty() && report) diagnostic(why + ": puzzle left out");
  return why.empty();
}

void FindTheDifferences::clearRound() {
  pDifferences.clear();
  found.clear();
  pBackgroundImage.reset();
  // The hint button outlives the round, so a hint still running when the round is cleared must be
  // ended here. Otherwise the next round would start with the button selected and showHint
  // refusing to run.
  endHint();
}

// Puts the button back to normal. It may run several times for one hint, since each unfound
// marker's fade-out calls it, and repeating it changes nothing. Either picture may be null when
// the item has no hint element.
void FindTheDifferences::endHint() {
  pShowingHint = false;
  if (pNormal) pNormal->isVisible = true;
  if (pSelected) pSelected->isVisible = false;
}

void FindTheDifferences::buildRound(const XmlNode& puzzle) {
  auto image = puzzle.child("image");
  if (!image) return;
  pBackgroundImage = picture(roundGroup.get(), image->valueOr(), numberAttr(*image, "width", kAreaWidth),
                             numberAttr(*image, "height", kAreaHeight));
  pBackgroundImage->name = "picture";
  const pf::Point at = placeOf(*image, "x", "y");
  pBackgroundImage->x = at.x;
  pBackgroundImage->y = at.y;
  // A tap on the picture away from every place is a miss, whatever else goes on.
  scope.addEventListener(pBackgroundImage, "tap", [this](pf::Event&) {
    playSound("snap");
    raise("gameKO");
    return true;
  });
  // The marker belongs to the item, not the puzzle, so each round uses the same picture and size.
  // Without one the places still take taps, at 80 by 80.
  auto marker = pItemXML ? pItemXML->child("marker") : nullptr;
  const std::string file = marker ? marker->valueOr() : std::string();
  const double mw = marker ? numberAttr(*marker, "width", 80) : 80, mh = marker ? numberAttr(*marker, "height", 80) : 80;
  for (const pf::Point& p : positionsOf(puzzle.child("differences"))) {
    // Read before the push_back below, so it is the index this marker and its found flag will
    // have. The callback captures it, while the name counts from 1.
    const std::size_t i = pDifferences.size();
    pf::ObjectPtr m = picture(roundGroup.get(), file, mw, mh);
    m->x = p.x;
    m->y = p.y;
    m->alpha = 0;
    m->isHitTestable = true;  // transparent, yet it takes its taps
    m->name = "difference" + std::to_string(i + 1);
    pf::swallowTouches(scope, m, [this, i] { onTapDifference(i); });
    pDifferences.push_back(m);
    found.push_back(false);
  }
}

void FindTheDifferences::onTapDifference(std::size_t i) {
  if (i >= pDifferences.size() || !tapFinds(rounds.pGameFinished, pShowingHint, found[i])) return;
  found[i] = true;
  auto m = pDifferences[i];
  // A hint's fade may still be running on this marker, and its fade-out would bring alpha back to
  // 0 after the find.
  pf::engine().cancelTweens(m.get());
  m->alpha = 1;
  // The marker starts almost invisibly small and the tween below takes it to full size.
  m->xScale = m->yScale = kTinyScale;
  pf::TweenSpec grow;
  grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  grow.time = kGrowMs;
  grow.easing = "easeOutElastic";
  scope.transitionTo(m, std::move(grow));
  showStars(m->x, m->y);
  checkResult();
}

void FindTheDifferences::checkResult() {
  if (rounds.pGameFinished || !pDisplayGroup) return;
  // With nothing in found this would stay true and win the round at once; isPlayable keeps out
  // puzzles without positions.
  bool all = true;
  for (bool f : found) all = all && f;
  if (all) {
    roundWon();
    return;
  }
  // Reached after a find that leaves others open. The voice-over is stopped only if raise reports
  // true for gameOK.
  playSound("gameok");
  if (!raise("gameOK")) return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
}

void FindTheDifferences::showHint() {
  if (pShowingHint || rounds.pGameFinished || pDifferences.empty()) return;
  pShowingHint = true;
  if (pNormal) pNormal->isVisible = false;
  if (pSelected) pSelected->isVisible = true;
  for (std::size_t i = 0; i < pDifferences.size(); ++i) {
    // Found markers are skipped, as the fade-out would hide them again.
    if (found[i]) continue;
    auto m = pDifferences[i];
    pf::TweenSpec in;
    in.set(pf::prop::alpha, 1);
    in.time = kHintFadeMs;
    scope.transitionTo(m, std::move(in));
    // Both tweens are started now on the same marker, and the delay holds this one back so that
    // the marker stays visible for a while. kHintHoldMs counts from the start of the hint, so it
    // has to be at least kHintFadeMs for the fade-in to finish first.
    pf::TweenSpec out;
    out.set(pf::prop::alpha, 0);
    out.time = kHintFadeMs;
    out.delay = kHintHoldMs;
    out.onComplete = [this] { endHint(); };
    scope.transitionTo(m, std::move(out));
  }
}

}  // namespace nolu
