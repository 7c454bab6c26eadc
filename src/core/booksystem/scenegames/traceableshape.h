#pragma once
// One outline the child traces with a finger, path by path, over points in a given order. The
// paths come from the shape's path file; the shape draws the stroke, checks that the finger stays
// on the shape (the mask's white area), is not lifted too early and heads towards the next point,
// and reports progress and faults as "traceableshape" events on its group.
//
// A shape whose path file, mask or outline cannot be read says so once and never starts.
#include <memory>
#include <string>
#include <vector>

#include "platform/basedir.h"
#include "platform/geometry.h"
#include "platform/scope.h"
#include "util/xmlparser.h"

namespace nolu {

class TraceableShape {
 public:
  enum Fault { kLifted = 1, kOffShape = 2, kWrongWay = 3 };
  static constexpr double kLineWidth = 20, kDotRadius = 10;
  static constexpr double kRestartMs = 1000, kFadeMs = 500;
  static constexpr double kWrongWayDegrees = 90;
  static constexpr int kCentreSamples = 10, kSettleSamples = 30;

  // Degrees from 0 to 360 of the screen vector from → to, counted with the y axis up.
  static double angleOf(pf::Point from, pf::Point to);
  // Whether a stroke whose last samples are given heads more than 90 degrees off the way from
  // one point to the next (only once the stroke holds more than 10 samples).
  static bool headsWrongWay(const std::vector<pf::Point>& samples, pf::Point from, pf::Point to);

  TraceableShape(const XmlNodePtr& shape, const std::string& shapesPath, const XmlNodePtr& referencePoints,
                 const std::string& resourcePath, pf::BaseDir dir);
  ~TraceableShape();
  TraceableShape(const TraceableShape&) = delete;
  TraceableShape& operator=(const TraceableShape&) = delete;

  void init();
  void startTracing();
  void destroy();
  bool canStart() const { return ready_; }

  pf::GroupPtr pDisplayGroup;
  std::shared_ptr<pf::Rect> pBackground, pShape;
  std::vector<std::vector<pf::Point>> pathPoints;  // from the file, per path
  std::vector<std::vector<pf::ObjectPtr>> pPaths;   // the point pictures
  int pCurrentPath = 1, pCurrentPoint = 0;
  bool pTracing = false;
  int pDirectionSamples = 0;
  std::vector<std::vector<pf::Point>> pKidPaths;
  std::vector<std::vector<pf::ObjectPtr>> pKidLines;
  pf::TimerId pTimer = 0;
  std::string pId;

 private:
  bool loadPaths(const std::string& file, pf::BaseDir dir, std::string& mask);
  void activateNextPoint();
  bool onTouchPoint(pf::Event& e);
  void onShapeTouch(pf::Event& e);
  void onBackgroundTouch(pf::Event& e);
  void addSample(pf::Point p);
  void wrongTrace(int cause);
  void restartShape();
  void changeTraceColor(double r, double g, double b);
  void blink(const pf::ObjectPtr& point, double to);
  void stopBlink();
  bool raise(const std::string& type, int cause = 0);
  pf::ObjectPtr activePoint() const;

  pf::Scope scope;
  bool ready_ = false;
  pf::ListenerId pointListener_ = 0;
  int strokeFinger_ = 0;  // the touch id that began the stroke
  pf::TweenId blink_ = 0;
};

}  // namespace nolu
