#pragma once
// A display object made of textured triangles: runs of triangles that share one picture and one
// blend mode. Skeletons draw through it; the renderer sends each run as one batch.
#include <string>
#include <vector>

#include "platform/displayobject.h"

namespace pf {

struct MeshBatch {
  std::string texture;  // full path of the picture; empty: untextured
  BlendMode blend = BlendMode::Normal;
  std::vector<float> xy;      // two per vertex, in the mesh's own space
  std::vector<float> uv;      // two per vertex, 0..1 across the picture
  std::vector<Color> colors;  // one per vertex, straight alpha
  std::vector<int> indices;   // three per triangle, into this batch's vertices
};

class Mesh : public DisplayObject {
 public:
  Mesh() : DisplayObject(ObjectKind::Mesh) { anchorX = anchorY = 0; }
  // Brings the batches up to date; the renderer calls it before drawing. Plain meshes hold
  // what was put in; kinds that compute their triangles (skeletons) rebuild here.
  virtual void refresh() {}
  const std::vector<MeshBatch>& batches() {
    refresh();
    return batches_;
  }
  std::vector<MeshBatch>& editBatches() { return batches_; }
  // The triangles' extent; the anchor does not move a mesh.
  Bounds localBounds() const override;
  double width() const override { return localBounds().width(); }
  double height() const override { return localBounds().height(); }
  void setWidth(double) override {}
  void setHeight(double) override {}

 protected:
  std::vector<MeshBatch> batches_;
};

}  // namespace pf
