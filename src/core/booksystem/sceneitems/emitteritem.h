#pragma once
// A particle effect of the app's resources, started, paused and stopped by actions. The element's
// text names the file "library/particles/<name>.json".
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/particles.h"

namespace nolu {

class EmitterItem : public SceneItem {
 public:
  static constexpr const char* kFolder = "library/particles/";

  EmitterItem();
  ~EmitterItem() override;
  // A missing or malformed particle file leaves the group without an emitter; the group is
  // still returned. The paths given are not used: particle files are always the app's own.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent = nullptr) override;
  void destroy() override;
  // Each does nothing without an emitter (or once a finished run has removed it).
  void start();
  void pause();
  void stop();

  pf::EmitterPtr pEmitter;
  std::shared_ptr<pf::Rect> marker;  // the editor's square at the origin

 private:
  pf::ParticleEmitter* live() const { return pEmitter && !pEmitter->isDestroyed() ? pEmitter.get() : nullptr; }
};

}  // namespace nolu
