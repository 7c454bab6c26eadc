/*
 * Builds one traceable outline from a path file, a mask and pictures, then follows a finger over
 * it. The constructor loads and places the pieces, init attaches the touch listeners, and
 * startTracing shows the first point. From there touches drive everything: the active point's
 * listener moves the cursor on, while the masked shape and the box beneath it draw the stroke or
 * report a fault. The cursor is pCurrentPath and pCurrentPoint, both counted from 1, with point 0
 * meaning that nothing is shown yet. Progress leaves through raise, whose false result tells the
 * caller to stop because the group is gone.
 */
#include "core/booksystem/scenegames/traceableshape.h"

#include "core/booksystem/booknumber.h"
#include "platform/names.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"
#include "platform/sdl/maskcoverage.h"

namespace nolu {

namespace {

constexpr double kPi = 3.14159265358979323846;
const pf::Color kTraceColour{0, 0.5f, 0.71f, 1};

std::string textOf(const XmlNodePtr& n) {
  const std::string_view* v = n ? n->value() : nullptr;
  return v ? std::string(*v) : std::string();
}

}  // namespace

double TraceableShape::angleOf(pf::Point from, pf::Point to) {
  // Screen y grows downwards, so the angle is negated: from (0,0) to (0,-10) atan2 gives -90 and
  // the result is 90, while to (0,10) it gives 90, then -90, and the result is 270.
  double a = -std::atan2(to.y - from.y, to.x - from.x) * 180 / kPi;
  if (a < 0) a += 360;
  return a;
}

bool TraceableShape::headsWrongWay(const std::vector<pf::Point>& samples, pf::Point from, pf::Point to) {
  // This guard also keeps the unsigned subtraction below from wrapping round.
  if (static_cast<int>(samples.size()) <= kCentreSamples) return false;
  pf::Point centre{0, 0};
  for (std::size_t i = samples.size() - kCentreSamples; i < samples.size(); ++i) {
    centre.x += samples[i].x / kCentreSamples;
    centre.y += samples[i].y / kCentreSamples;
  }
  // The stroke's heading runs from the mean of its last ten samples to the newest one, which evens
  // out the jitter between neighbouring samples.
  const double a = angleOf(centre, samples.back()), b = angleOf(from, to);
  const double d = std::abs(a - b);
  // Angles meet at 0 and 360, so the shorter way round counts: 350 and 10 differ by 340, which
  // becomes 20.
  return std::min(d, 360 - d) > kWrongWayDegrees;
}

TraceableShape::TraceableShape(const XmlNodePtr& shape, const std::string& shapesPath, const XmlNodePtr& referencePoints,
                               const std::string& resourcePath, pf::BaseDir dir) {
  // The group is made before any check, so a shape that cannot start still has one for its owner
  // to place and listen on.
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "traceableshape";
  if (!shape) {
    pf::print("[traceableshape] no shape element: the shape cannot start");
    return;
  }
  pId = shape->attrOr("id");
  const double w = numberAttr(*shape, "width", 100), h = numberAttr(*shape, "height", 100);
  const std::string folder = resourcePath + shapesPath;
  // The box is created before the shape and so lies beneath it: a touch that the mask keeps from
  // the shape lands here and counts as off the outline.
  pBackground = pf::newRect(pDisplayGroup.get(), 0, 0, w, h);
  pBackground->alpha = 0;
  pBackground->isHitTestable = true;
  pBackground->name = "tracebackground";
  pShape = pf::newRect(pDisplayGroup.get(), 0, 0, w, h);
  pShape->fill = pf::Color{0, 0, 0, 1};
  pShape->alpha = 0;
  pShape->isHitTestable = true;
  pShape->name = "traceshape";

  std::string maskName;
  bool ok = loadPaths(folder + pId + ".json", dir, maskName);
  if (ok) {
    auto mask = std::make_shared<pf::Mask>();
    mask->file = folder + maskName;
    mask->dir = dir;
    mask->coverage = pf::readMaskCoverage(mask->file, dir);
    if (mask->coverage && mask->coverage->width > 0 && mask->coverage->height > 0) {
      // The mask is stretched to the element's size: a width of 100 over a mask 200 pixels wide
      // gives a scale of 0.5.
      mask->xScale = w / mask->coverage->width;
      mask->yScale = h / mask->coverage->height;
      pShape->mask = mask;
    } else {
      pf::print("[traceableshape] " + pId + ": the mask " + maskName + " cannot be read: the shape cannot start");
      ok = false;
    }
  }
  // A picture that cannot be read leaves a transparent stand-in, so that nothing is missing
  // from the structure, and a shape that never starts.
  std::set<std::string> unreadable;
  const auto pictureOr = [&](const std::string& file, double pw, double ph) -> pf::ObjectPtr {
    if (auto img = pf::newImage(pDisplayGroup.get(), file, dir, pw, ph)) return img;
    // Many points share one picture file, so the set keeps the message to one per file.
    if (unreadable.insert(file).second)
      pf::print("[traceableshape] " + pId + ": the picture " + file + " cannot be read: the shape cannot start");
    ok = false;
    auto standIn = pf::newRect(pDisplayGroup.get(), 0, 0, pw, ph);
    standIn->fill = pf::Color{1, 1, 1, 0};
    return standIn;
  };
  pictureOr(folder + "placeholders/" + pId + ".png", w, h)->name = "traceoutline";

  const XmlNodePtr progress = referencePoints ? referencePoints->child("progresspoint") : nullptr;
  const XmlNodePtr end = referencePoints ? referencePoints->child("endpoint") : nullptr;
  const double pw = progress ? numberAttr(*progress, "width", 50) : 50, ph = progress ? numberAttr(*progress, "height", 50) : 50;
  for (const auto& path : pathPoints) {
    std::vector<pf::ObjectPtr> pictures;
    for (std::size_t k = 0; k < path.size(); ++k) {
      // The last point takes the endpoint picture and the others the progress picture. In a path
      // of one point that point is both, so it is named "tracestart" but shows the endpoint
      // picture.
      const bool last = k + 1 == path.size();
      auto p = pictureOr(resourcePath + textOf(last ? end : progress), pw, ph);
      p->x = path[k].x;
      p->y = path[k].y;
      p->isVisible = false;
      // The first point of a path is where a stroke begins.
      p->name = k == 0 ? "tracestart" : "tracepoint";
      pictures.push_back(p);
    }
    pPaths.push_back(std::move(pictures));
  }
  // One failure above is enough to keep this false, and init and startTracing then do nothing.
  ready_ = ok && !pPaths.empty();
}

// Fills pathPoints and hands back the mask's file name. On failure, paths read before the faulty
// one stay in pathPoints, so the result, not the list, decides whether the shape may start.
bool TraceableShape::loadPaths(const std::string& file, pf::BaseDir dir, std::string& mask) {
  auto text = pf::engine().storage().read(file, dir);
  std::string why = "missing";
  auto parsed = text ? pf::parseJson(*text, &why) : std::nullopt;
  nlohmann::json j = parsed ? std::move(*parsed) : nlohmann::json();
  // The type checks come before any access by key, because reading a missing key of a non-const
  // json object would insert it and a wrong type would throw.
  if (!j.is_object() || !j.contains("paths") || !j["paths"].is_array() || !j.contains("mask") || !j["mask"].is_string()) {
    pf::print("[traceableshape] the shape path file " + file + " cannot be read: the shape cannot start");
    return false;
  }
  mask = j["mask"].get<std::string>();
  // A shape is a few strokes of a few dozen points; a file past that is no shape a child can
  // trace, and every point becomes a picture.
  constexpr std::size_t kMaxPaths = 20, kMaxPoints = 500;
  constexpr double kMaxOffset = 2000;  // points lie from the shape's centre, within the stage
  if (j["paths"].empty()) {
    pf::print("[traceableshape] " + file + ": no paths: the shape cannot start");
    return false;
  }
  if (j["paths"].size() > kMaxPaths) {
    pf::print("[traceableshape] " + file + ": more than " + std::to_string(kMaxPaths) + " paths: the shape cannot start");
    return false;
  }
  for (const auto& p : j["paths"]) {
    std::vector<pf::Point> points;
    if (p.is_array() && p.size() > kMaxPoints) {
      pf::print("[traceableshape] " + file + ": a path of more than " + std::to_string(kMaxPoints) +
                " points: the shape cannot start");
      return false;
    }
    // Entries without numeric x and y are skipped, and coordinates are pulled into range, so an x
    // of 5000 becomes 2000. The path fails only if no point is left.
    if (p.is_array())
      for (const auto& pt : p)
        if (pt.is_object() && pt.contains("x") && pt.contains("y") && pt["x"].is_number() && pt["y"].is_number())
          points.push_back({std::clamp(pt["x"].get<double>(), -kMaxOffset, kMaxOffset),
                            std::clamp(pt["y"].get<double>(), -kMaxOffset, kMaxOffset)});
    if (points.empty()) {
      pf::print("[traceableshape] " + file + ": a path without points: the shape cannot start");
      return false;
    }
    pathPoints.push_back(std::move(points));
  }
  return !pathPoints.empty();
}

TraceableShape::~TraceableShape() { destroy(); }

void TraceableShape::init() {
  if (!ready_) return;
  // Returning true ends the touch here; passed on, a move on the outline would reach the box
  // beneath and count as off the shape.
  scope.addEventListener(pShape, "touch", [this](pf::Event& e) {
    onShapeTouch(e);
    return true;
  });
  scope.addEventListener(pBackground, "touch", [this](pf::Event& e) {
    onBackgroundTouch(e);
    return true;
  });
  // A finger lifted outside the box ends the stroke as well.
  scope.addRuntimeListener("touchLifted", [this](pf::Event& e) {
    // Only the finger that draws: another one lifted elsewhere leaves the stroke alone.
    if (pTracing && e.id == strokeFinger_) wrongTrace(kLifted);
    return false;
  });
}

void TraceableShape::startTracing() {
  if (!ready_) return;
  // The point cursor stands at 0, so this first step lands on point 1 of path 1.
  activateNextPoint();
}

// Null before the first point, after the last path and once destroy has emptied pPaths; callers
// use that as the sign that nothing is active.
pf::ObjectPtr TraceableShape::activePoint() const {
  if (pCurrentPath < 1 || pCurrentPath > static_cast<int>(pPaths.size())) return nullptr;
  const auto& path = pPaths[static_cast<std::size_t>(pCurrentPath - 1)];
  if (pCurrentPoint < 1 || pCurrentPoint > static_cast<int>(path.size())) return nullptr;
  return path[static_cast<std::size_t>(pCurrentPoint - 1)];
}

bool TraceableShape::raise(const std::string& type, int cause) {
  pf::Event e;
  e.name = "traceableshape";
  e.fields["type"] = type;
  // Cause 0 stands for no fault and leaves the field out of the event.
  if (cause) e.fields["cause"] = cause;
  // This copy keeps the group alive through the dispatch even if a listener resets the member.
  auto group = pDisplayGroup;
  if (group) group->dispatchEvent(e);
  // A listener may have destroyed the shape.
  return pDisplayGroup != nullptr;
}

void TraceableShape::stopBlink() {
  scope.cancelTween(blink_);
  blink_ = 0;
}

// Fades the point to the given alpha and, on completion, starts the opposite fade, so a full blink
// takes two times 500 ms. The chain ends by itself once another point is active, and the weak
// pointer keeps the tween's callback from holding the picture.
void TraceableShape::blink(const pf::ObjectPtr& point, double to) {
  pf::TweenSpec t;
  t.set(pf::prop::alpha, to);
  t.time = kFadeMs;
  t.tag = "pointfade";
  std::weak_ptr<pf::DisplayObject> weak = point;
  t.onComplete = [this, weak, to] {
    if (auto p = weak.lock(); p && p == activePoint()) blink(p, to > 0.5 ? 0 : 1);
  };
  blink_ = scope.transitionTo(point, std::move(t));
}

// Retires the active point, moves the cursor and shows the next point, going on to the next path
// when one is used up. pCurrentPath must name an existing path on entry, so this must not run
// again after "completed".
void TraceableShape::activateNextPoint() {
  if (auto p = activePoint()) {
    scope.removeEventListener(pointListener_);
    pointListener_ = 0;
    p->isVisible = false;
    p->isHitTestable = false;
    stopBlink();
  }
  ++pCurrentPoint;
  if (pCurrentPoint > static_cast<int>(pPaths[static_cast<std::size_t>(pCurrentPath - 1)].size())) {
    // Coloured before pCurrentPath moves on, since changeTraceColor picks the stroke by that
    // index. With three points, the step from 3 to 4 brings control here.
    changeTraceColor(29 / 255.0, 167 / 255.0, 11 / 255.0);
    pCurrentPoint = 1;
    ++pCurrentPath;
    // The next path needs a fresh press on its first point; moving the same finger on does
    // nothing.
    pTracing = false;
    if (pCurrentPath > static_cast<int>(pPaths.size())) {
      raise("completed");
      return;
    }
    if (!raise("pathcompleted")) return;
  }
  pDirectionSamples = 0;
  // A path's first point is not announced, so a press raises "startpath" and then, for the second
  // point, "activatenextpoint".
  if (pCurrentPoint != 1 && !raise("activatenextpoint")) return;
  auto p = activePoint();
  if (!p) return;
  pointListener_ = scope.addEventListener(p, "touch", [this](pf::Event& e) { return onTouchPoint(e); });
  p->isVisible = true;
  // It answers touches while it blinks, also at alpha 0.
  p->isHitTestable = true;
  p->alpha = 0;
  // The stroke's lines and dots are added to the same group later than the point pictures and
  // would cover them.
  if (auto* parent = p->parent()) parent->toFront(p.get());
  blink(p, 1);
}

bool TraceableShape::onTouchPoint(pf::Event& e) {
  if (e.phase == pf::phase::began) {
    // Strokes begin on a path's first point; pressing a later one does not resume a broken stroke.
    if (pCurrentPoint != 1) return false;
    pTracing = true;
    strokeFinger_ = e.id;
    // Both lists gain one entry per stroke. As a restart empties them, entry k belongs to path k,
    // which changeTraceColor relies on.
    pKidPaths.push_back({pDisplayGroup->contentToLocal(e.x, e.y)});
    pKidLines.emplace_back();
    if (!raise("startpath")) return false;
    activateNextPoint();
  } else if (e.phase == pf::phase::moved && pTracing) {
    activateNextPoint();
  }
  // The touch goes on to the catcher beneath.
  return false;
}

void TraceableShape::addSample(pf::Point p) {
  if (pKidPaths.empty() || pKidLines.empty()) return;
  auto& samples = pKidPaths.back();
  const pf::Point prev = samples.empty() ? p : samples.back();
  samples.push_back(p);
  // Joins the previous sample to the new one; the dot, whose radius is half the line's width,
  // rounds the joint.
  auto line = pf::newLine(pDisplayGroup.get(), {prev, p});
  line->strokeWidth = kLineWidth;
  line->stroke = kTraceColour;
  auto dot = pf::newCircle(pDisplayGroup.get(), p.x, p.y, kDotRadius);
  dot->fill = kTraceColour;
  pKidLines.back().push_back(line);
  pKidLines.back().push_back(dot);
}

void TraceableShape::onShapeTouch(pf::Event& e) {
  if (!pTracing) return;
  if (e.phase == pf::phase::moved) {
    addSample(pDisplayGroup->contentToLocal(e.x, e.y));
    // Moves since the point became active are counted after this test, so the first 31 pass
    // unchecked and the 32nd is the first compared. This gives the finger room to turn at a point.
    if (pDirectionSamples > kSettleSamples && pCurrentPoint >= 2) {
      // The cursor counts from 1: when heading for point 2, index 0 is the point left behind and
      // index 1 the target.
      const auto& path = pathPoints[static_cast<std::size_t>(pCurrentPath - 1)];
      if (headsWrongWay(pKidPaths.back(), path[static_cast<std::size_t>(pCurrentPoint - 2)],
                        path[static_cast<std::size_t>(pCurrentPoint - 1)])) {
        wrongTrace(kWrongWay);
        return;
      }
    }
    ++pDirectionSamples;
  } else if (e.phase == pf::phase::ended) {
    wrongTrace(kLifted);
  }
}

void TraceableShape::onBackgroundTouch(pf::Event& e) {
  if (!pTracing) return;
  if (e.phase == pf::phase::moved) wrongTrace(kOffShape);
  else if (e.phase == pf::phase::ended) wrongTrace(kLifted);
}

void TraceableShape::wrongTrace(int cause) {
  changeTraceColor(0.8, 0, 0);
  // Cleared before the event goes out, so that the same lift arriving through another listener
  // does not count as a second fault.
  pTracing = false;
  if (!raise("wrong", cause)) return;
  scope.cancelTimer(pTimer);
  // The red stroke stays visible for a second, then the whole shape starts over from its first
  // path, not just the failed one.
  pTimer = scope.performWithDelay(kRestartMs, [this] {
    pTimer = 0;
    restartShape();
  });
}

void TraceableShape::restartShape() {
  for (auto& path : pPaths)
    for (auto& p : path) {
      p->isVisible = false;
      p->isHitTestable = false;
    }
  // With the cursor back at point 0, activateNextPoint finds no active point to retire, so the old
  // listener and blink are removed here by hand.
  scope.removeEventListener(pointListener_);
  pointListener_ = 0;
  pDirectionSamples = 0;
  pCurrentPath = 1;
  pCurrentPoint = 0;
  for (auto& pieces : pKidLines)
    for (auto& piece : pieces) piece->removeSelf();
  pKidLines.clear();
  pKidPaths.clear();
  stopBlink();
  activateNextPoint();
}

void TraceableShape::changeTraceColor(double r, double g, double b) {
  const auto path = static_cast<std::size_t>(pCurrentPath - 1);
  // Nothing to colour when the path has no stroke yet.
  if (path >= pKidLines.size()) return;
  const pf::Color c{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1};
  for (auto& piece : pKidLines[path]) {
    if (piece->kind() == pf::ObjectKind::Line) piece->stroke = c;
    else piece->fill = c;
  }
}

void TraceableShape::destroy() {
  // Timers, tweens and listeners hold this object, so they go before the parts they use. A second
  // call finds everything empty.
  scope.clear();
  pTimer = 0;
  pointListener_ = 0;
  blink_ = 0;
  pKidLines.clear();
  pKidPaths.clear();
  pPaths.clear();
  if (pDisplayGroup) {
    pDisplayGroup->removeSelf();
    pDisplayGroup.reset();
  }
  pBackground.reset();
  pShape.reset();
  ready_ = false;
}

}  // namespace nolu
