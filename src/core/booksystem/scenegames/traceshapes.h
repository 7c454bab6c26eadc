#pragma once
// Shape tracing: each puzzle is a row of shapes traced one after another, each a traceable shape.
// A puzzle may show a reference picture, lay a small copy of each traced shape in a result row
// and reveal hidden items in place of a traced shape. The round is won with its last shape.
#include <memory>
#include <vector>

#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenegames/traceableshape.h"

namespace nolu {

class SceneLayer;

class TraceShapes : public LearningGame {
 public:
  static constexpr double kNextShapeMs = 2000;

  TraceShapes();
  ~TraceShapes() override;
  void destroy() override;

  const XmlNode* pCurrentXMLSequence = nullptr;
  int pShapeIndex = 1;
  std::unique_ptr<TraceableShape> pCurrentShape;
  std::vector<pf::ObjectPtr> pResultShapes;
  std::unique_ptr<SceneLayer> pHiddenLayer;
  pf::TimerId shapeTimer = 0;

  // The puzzle's shapes in document order.
  static std::vector<XmlNodePtr> shapesOf(const XmlNode& puzzle);

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "progressok", "wrong"}; }
  bool honoursRandom() const override { return true; }
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void nextShape();
  void dropShape();
  void shapeCallback(const std::string& type);
  void createResult(const XmlNode& shape);
};

}  // namespace nolu
