/*
 * Keeps objects moving over the stage and counts the taps on them until the round's target is
 * reached. buildFixedParts reads the object kinds and starts a frame listener; buildRound resets
 * the count and bar and starts a timer that calls giveNextPiece. Objects with speeds are moved by
 * onEnterFrame and leave at an end line, while thrown ones rise and fall by tweens. Taps, exits
 * and the end of a round all take objects out through removeObject, which keeps pObjects, the
 * tweens and the pictures in step.
 */
#include "core/booksystem/scenegames/tapmovingobjects.h"

#include "core/booksystem/booknumber.h"
#include "platform/names.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

// A piece that is no number becomes 0 rather than being dropped, so later values keep their
// places: "10,x,30" gives 10, 0, 30.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> out;
  for (const auto& piece : TableHelper::explode(",", text).value_or(std::vector<std::string>{})) {
    try {
      out.push_back(std::stod(piece));
    } catch (...) {
      out.push_back(0);
    }
  }
  return out;
}

}  // namespace

TapMovingObjects::TapMovingObjects() : LearningGame("tapmovingobjects") { rounds.endDelayMs = kEndDelay; }

// Each list is brought to its full length, with 0 for missing values and extra ones cut off. A
// speed of "2,5" thus means 2 to 5 sideways and 0 up and down.
TapMovingObjects::Kind TapMovingObjects::readKind(const XmlNodePtr& item) {
  Kind k;
  k.xml = item;
  k.width = numberAttr(*item, "width", 50);
  k.height = numberAttr(*item, "height", 50);
  k.xScale = numberAttr(*item, "xscale", 1);
  auto box = numbers(item->attrOr("creationbox"));
  box.resize(4, 0);
  k.x1 = box[0], k.y1 = box[1], k.x2 = box[2], k.y2 = box[3];
  auto end = numbers(item->attrOr("endcoordinates"));
  end.resize(2, 0);
  k.endX = end[0], k.endY = end[1];
  auto speed = numbers(item->attrOr("speed"));
  speed.resize(4, 0);
  k.minX = speed[0], k.maxX = speed[1], k.minY = speed[2], k.maxY = speed[3];
  // The presence of the attribute, not its value, makes a kind a thrown one.
  if (item->hasAttr("gravity")) {
    auto g = numbers(item->attrOr("gravity"));
    g.resize(2, 0);
    k.gravity = std::pair{g[0], g[1]};
  }
  return k;
}

// With 2 and 5 the result is 3, 4 or 5, never 2. Equal or reversed limits give lo.
double TapMovingObjects::spread(double lo, double hi) {
  if (!(lo < hi)) return lo;
  return lo + pf::random().integer(1, std::max(1, static_cast<int>(std::lround(hi - lo))));
}

// An axis without speed is ignored, and passing one line is enough. Moving right with endX 1400,
// an object at 1400 stays and one at 1401 has passed.
bool TapMovingObjects::passedEnd(double x, double y, double dx, double dy, double endX, double endY) {
  return (dx > 0 && x > endX) || (dx < 0 && x < endX) || (dy > 0 && y > endY) || (dy < 0 && y < endY);
}

// Position and speed are drawn independently, so testing the extremes covers each pairing. With x
// from -100 to 0, speeds from -2 to 3 and endX 1400, a speed of -1 is possible; such an object
// starts left of the line it heads for, so the kind is reported.
bool TapMovingObjects::madePastEnd(const Kind& k) {
  if (k.gravity) return false;
  // The values spread() can give: lo alone, or lo + 1 to hi.
  const auto range = [](double lo, double hi) { return lo < hi ? std::pair{lo + 1, hi} : std::pair{lo, lo}; };
  const auto axis = [&](double p1, double p2, double sLo, double sHi, double end) {
    const auto [posMin, posMax] = range(p1, p2);
    const auto [sMin, sMax] = range(sLo, sHi);
    return (sMax > 0 && posMax > end) || (sMin < 0 && posMin < end);
  };
  return axis(k.x1, k.x2, k.minX, k.maxX, k.endX) || axis(k.y1, k.y2, k.minY, k.maxY, k.endY);
}

void TapMovingObjects::buildFixedParts() {
  if (!pItemXML) return;
  if (auto bar = pItemXML->child("progressbar")) {
    barStart = numberAttr(*bar, "startx", 0);
    barEnd = numberAttr(*bar, "endx", 0);
    pProgressBar = picture(pGameGroup.get(), games::textOf(*bar), numberAttr(*bar, "width", 100), numberAttr(*bar, "height", 20));
    pProgressBar->name = "progressbar";
    pProgressBar->x = barStart;
    pProgressBar->y = numberAttr(*bar, "starty", 0);
  } else {
    diagnostic("no progressbar");
  }
  if (auto el = pItemXML->child("score")) {
    score_ = addItem("simpletext", "text" + pId.value_or(""), el, pGameGroup.get(), true);
    if (score_) {
      const pf::Point at = placeOf(*el);
      score_->pDisplayGroup->x = at.x;
      score_->pDisplayGroup->y = at.y;
    }
  }
  setScore("-/-");
  // isPlayable looks at this list, so its answer holds only once the kinds have been read.
  if (auto objects = pItemXML->child("objects"))
    for (const auto& item : objects->childList("item")) {
      pXMLObjects.push_back(readKind(item));
      if (madePastEnd(pXMLObjects.back()))
        diagnostic("the object " + games::textOf(*item) +
                   " can be made past an end line it heads for and leave unseen: check its creationbox, speed and endcoordinates");
    }
  if (pXMLObjects.empty()) diagnostic("no moving objects");
  // Added once for the whole game, not per round; onEnterFrame itself stops the motion when the
  // game is finished.
  scope.addRuntimeListener("enterFrame", [this](pf::Event&) {
    onEnterFrame();
    return false;
  });
  if (auto mask = pItemXML->child("mask")) {
    auto m = std::make_shared<pf::Mask>();
    m->file = pResourcePath + games::textOf(*mask);
    m->dir = pBasePath;
    m->x = kAreaW / 2;
    m->y = kAreaH / 2;
    pGameGroup->mask = m;
  }
}

// A bad numitemstocomplete is only reported, since countAttr keeps it in range. A missing delay or
// screen limit, or a list without kinds, rules the puzzle out.
bool TapMovingObjects::isPlayable(const XmlNode& puzzle, bool report) const {
  if (report) countAttr(puzzle, "numitemstocomplete", 10, 1, kMaxTaps, [this](const std::string& line) { diagnostic(line); });
  if (puzzle.hasAttr("creationdelay") && numberAttr(puzzle, "creationdelay", 0) > 0 && puzzle.hasAttr("maxitemsonscreen") &&
      !pXMLObjects.empty())
    return true;
  if (report) diagnostic("a puzzle needs a creationdelay above 0, maxitemsonscreen and object kinds: left out");
  return false;
}

void TapMovingObjects::setScore(const std::string& text) {
  // The text is kept even when there is no score element to show it.
  scoreText = text;
  if (auto* t = dynamic_cast<SimpleTextItem*>(score_)) t->changeText(text);
}

// The tweens go before the picture they move. Pass a pointer of your own, not a reference to an
// entry of pObjects: erase shifts the entries while it is still comparing with m.
void TapMovingObjects::removeObject(const std::shared_ptr<Moving>& m) {
  for (auto id : m->tweens) scope.cancelTween(id);
  m->tweens.clear();
  removeDisplayObject(m->picture);
  std::erase(pObjects, m);
}

void TapMovingObjects::removeAll() {
  // Loops over a copy, because removeObject erases from pObjects.
  auto all = pObjects;
  for (auto& m : all) removeObject(m);
}

void TapMovingObjects::clearRound() {
  scope.cancelTimer(spawnTimer_);
  spawnTimer_ = 0;
  removeAll();
}

void TapMovingObjects::buildRound(const XmlNode& puzzle) {
  // Only the address is kept, and giveNextPiece reads through it on later timer calls, so the
  // puzzle must outlive the round's spawning.
  puzzle_ = &puzzle;
  pNumItems = 0;
  pNumItemsToComplete = countAttr(puzzle, "numitemstocomplete", 10, 1, kMaxTaps);
  // A tween left from the last tap would pull the bar away from its start again.
  scope.cancelTween(barTween_);
  barTween_ = 0;
  if (pProgressBar) pProgressBar->x = barStart;
  barTarget = barStart;
  // From 100 to 600 with 10 taps the step is 50. The target is at least 1, so the division holds.
  barStep = (barEnd - barStart) / pNumItemsToComplete;
  setScore("0/" + std::to_string(pNumItemsToComplete));
  // The first object comes at once; the timer brings the next ones, at a creationdelay of 1000
  // every 1100 ms, until onTap or clearRound cancels it.
  giveNextPiece();
  spawnTimer_ = scope.performWithDelay(
      1.1 * numberAttr(puzzle, "creationdelay", 1000), [this](const pf::TimerEvent&) { giveNextPiece(); }, 0);
}

void TapMovingObjects::giveNextPiece() {
  if (rounds.pGameFinished || !puzzle_ || pXMLObjects.empty()) return;
  // A full screen skips this turn; the next timer call tries again.
  if (static_cast<double>(pObjects.size()) >= numberAttr(*puzzle_, "maxitemsonscreen", 1)) return;
  const Kind& k = pXMLObjects[static_cast<std::size_t>(pf::random().integer(1, static_cast<int>(pXMLObjects.size())) - 1)];
  const double scale = numberAttr(*puzzle_, "scalefactor", 1), speed = numberAttr(*puzzle_, "speedfactor", 1);
  auto m = std::make_shared<Moving>();
  m->picture = picture(roundGroup.get(), games::textOf(*k.xml), k.width, k.height);
  m->picture->name = "movingobject";
  m->picture->xScale = scale * k.xScale;
  m->picture->yScale = scale;
  m->picture->x = spread(k.x1, k.x2);
  m->picture->y = spread(k.y1, k.y2);
  // These speeds are distances per frame, as onEnterFrame adds them once each frame.
  m->speedX = spread(k.minX, k.maxX) * speed;
  m->speedY = spread(k.minY, k.maxY) * speed;
  m->endX = k.endX;
  m->endY = k.endY;
  // The handlers hold the object weakly, so they do not keep it alive after removeObject, and a
  // late call finds nothing to do.
  std::weak_ptr<Moving> weak = m;
  if (k.gravity) {
    // The tweens own y for a thrown object, while speedX still carries it sideways.
    m->speedY = 0;
    // A higher speedfactor shortens the throw: 1500 at factor 1.5 gives 1000 ms up and 1000 ms
    // down. A factor of 0 or less counts as 1 here.
    const double t = spread(k.gravity->first, k.gravity->second) / (speed > 0 ? speed : 1);
    m->gravityTime = t;
    pf::TweenSpec up;
    up.set(pf::prop::y, pf::random().integer(300, 600));
    up.time = t;
    up.easing = "outCubic";
    m->tweens.push_back(scope.transitionTo(m->picture, std::move(up)));
    pf::TweenSpec down;
    down.set(pf::prop::y, 1100);
    down.time = t;
    // The fall waits for the rise to end, so the two do not move y at the same time.
    down.delay = t;
    down.easing = "inCubic";
    // End lines do not apply to thrown objects, so an untapped one leaves here when its fall is
    // over.
    down.onComplete = [this, weak] {
      if (auto o = weak.lock()) removeObject(o);
    };
    m->tweens.push_back(scope.transitionTo(m->picture, std::move(down)));
  }
  scope.addEventListener(m->picture, "touch", [this, weak](pf::Event& e) {
    if (e.phase != pf::phase::began) return true;
    if (auto o = weak.lock()) onTap(o);
    return true;
  });
  pObjects.push_back(std::move(m));
}

void TapMovingObjects::onEnterFrame() {
  if (rounds.pGameFinished) return;
  // Runs backwards because removeObject erases the current entry, which shifts only entries
  // already handled.
  for (std::size_t i = pObjects.size(); i-- > 0;) {
    if (i >= pObjects.size()) continue;
    auto m = pObjects[i];
    auto& p = *m->picture;
    p.x += m->speedX;
    p.y += m->speedY;
    if (!m->gravityTime && passedEnd(p.x, p.y, m->speedX, m->speedY, m->endX, m->endY)) removeObject(m);
  }
}

void TapMovingObjects::onTap(const std::shared_ptr<Moving>& m) {
  if (rounds.pGameFinished || !m->picture) return;
  // Needs the picture's position, so it comes before the object is removed.
  showStars(m->picture->x, m->picture->y);
  ++pNumItems;
  setScore(std::to_string(pNumItems) + "/" + std::to_string(pNumItemsToComplete));
  if (score_ && score_->pDisplayGroup) {
    score_->pDisplayGroup->xScale = score_->pDisplayGroup->yScale = 0.5;
    pf::TweenSpec pop;
    pop.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    pop.time = 700;
    pop.easing = "outElastic";
    scope.transitionTo(score_->pDisplayGroup, std::move(pop));
  }
  // Each tween starts from where the last tap sent the bar, so fast taps still reach the end.
  barTarget += barStep;
  if (pProgressBar) {
    // Two tweens on the bar's x would work against each other, so the running one gives way to the
    // new target.
    scope.cancelTween(barTween_);
    pf::TweenSpec bar;
    bar.set(pf::prop::x, barTarget);
    bar.time = kBarMs;
    bar.easing = "inOutCubic";
    barTween_ = scope.transitionTo(pProgressBar, std::move(bar));
  }
  removeObject(m);
  if (pNumItems >= pNumItemsToComplete) {
    scope.cancelTimer(spawnTimer_);
    spawnTimer_ = 0;
    // Asked before roundWon, while this round is still the current one. After the last round the
    // remaining objects are removed at once; otherwise they stay until clearRound.
    const bool last = rounds.isLast();
    roundWon();
    if (last) removeAll();
    return;
  }
  // Reached only by taps short of the target: the winning one returns above without this event and
  // sound.
  raise("gameOK");
  playSound("gameok");
}

}  // namespace nolu
