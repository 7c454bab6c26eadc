#include "platform/mesh.h"

namespace pf {

Bounds Mesh::localBounds() const {
  // Kinds that compute their triangles bring them up to date first.
  const_cast<Mesh*>(this)->refresh();
  Bounds b;
  for (auto& batch : batches_)
    for (std::size_t i = 0; i + 1 < batch.xy.size(); i += 2) b.add(batch.xy[i], batch.xy[i + 1]);
  return b;
}

}  // namespace pf
