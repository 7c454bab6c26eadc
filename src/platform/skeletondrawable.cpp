/*
 * Turns a posed skeleton into the batches a mesh is drawn from. The constructor resolves one
 * picture path per atlas page, so an attachment's page number indexes that list directly.
 * refresh() walks the slots in draw order, skips what cannot show, and appends vertices, colours
 * and indices to the current batch.
 */
#include "platform/skeletondrawable.h"

#include "platform/engine.h"
#include "platform/storage.h"

namespace pf {

SkeletonDrawable::SkeletonDrawable(std::shared_ptr<Skeleton> skeleton) : skeleton_(std::move(skeleton)) {
  name = "skeleton";
  for (auto& page : skeleton_->data().pages)
    pagePaths_.push_back(hasEngine() ? engine().storage().pathFor(page.path, BaseDir::Resource) : page.path);
}

void SkeletonDrawable::refresh() {
  // The built version starts at 0 and a skeleton's at 1, so the first call builds.
  if (!skeleton_ || builtVersion_ == skeleton_->version()) return;
  builtVersion_ = skeleton_->version();
  const Skeleton& sk = *skeleton_;
  // Batches keep their storage from frame to frame; only the used ones are kept at the end.
  std::size_t used = 0;
  MeshBatch* cur = nullptr;
  for (int si : sk.drawOrder) {
    const Slot& slot = sk.slots[si];
    const Attachment* a = slot.attachment;
    if (!a || !a->region || a->page < 0 || a->page >= static_cast<int>(pagePaths_.size())) continue;
    const Color c{sk.color.r * slot.color.r * a->color.r, sk.color.g * slot.color.g * a->color.g,
                  sk.color.b * slot.color.b * a->color.b, sk.color.a * slot.color.a * a->color.a};
    if (c.a <= 0) continue;
    const std::string& tex = pagePaths_[a->page];
    const BlendMode blend = slot.data->blend;
    // Only neighbours in draw order merge, which keeps the layering: pictures A, A, B, A give
    // three batches.
    if (!cur || cur->texture != tex || cur->blend != blend) {
      if (used == batches_.size()) batches_.emplace_back();
      cur = &batches_[used++];
      cur->texture = tex;
      cur->blend = blend;
      cur->xy.clear();
      cur->uv.clear();
      cur->colors.clear();
      cur->indices.clear();
    }
    sk.worldVertices(slot, scratch_);
    // Taken before the append, since an attachment's indices count from its own first vertex: a
    // region following another in the batch has base 4 and adds 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(cur->xy.size() / 2);
    const int n = static_cast<int>(scratch_.size() / 2);
    cur->xy.insert(cur->xy.end(), scratch_.begin(), scratch_.end());
    cur->colors.insert(cur->colors.end(), n, c);
    if (a->type == AttachmentType::Region) {
      cur->uv.insert(cur->uv.end(), a->region->uvs, a->region->uvs + 8);
      for (int k : {0, 1, 2, 0, 2, 3}) cur->indices.push_back(base + k);
    } else {
      cur->uv.insert(cur->uv.end(), a->uvs.begin(), a->uvs.end());
      for (int k : a->triangles) cur->indices.push_back(base + k);
    }
  }
  batches_.resize(used);
}

}  // namespace pf
