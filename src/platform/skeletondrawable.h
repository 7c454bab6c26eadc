#pragma once
// A posed skeleton as a display object: its attachments in draw order become textured
// triangles, runs that share a page picture and a blend mode in one batch. The triangles are
// rebuilt only when the skeleton's pose or attachments changed since the last draw.
#include <memory>
#include <string>
#include <vector>

#include "platform/mesh.h"
#include "platform/skeleton.h"

namespace pf {

class SkeletonDrawable : public Mesh {
 public:
  // The page pictures are read from the resource folder by the atlas pages' paths.
  explicit SkeletonDrawable(std::shared_ptr<Skeleton> skeleton);
  Skeleton& skeleton() { return *skeleton_; }
  const std::shared_ptr<Skeleton>& skeletonPtr() const { return skeleton_; }
  void refresh() override;

 private:
  std::shared_ptr<Skeleton> skeleton_;
  std::vector<std::string> pagePaths_;
  std::uint64_t builtVersion_ = 0;
  std::vector<float> scratch_;
};

}  // namespace pf
