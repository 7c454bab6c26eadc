#pragma once
// "core.booksystem.scenes.loading": every change to a book scene passes through here, so that
// the target scene module is built anew once the previous screen is gone.
#include <memory>

#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"

namespace nolu {

class LoadingScene : public pf::Scene {
 public:
  static constexpr const char* kName = "core.booksystem.scenes.loading";
  static constexpr const char* kEditorScene = "core.booksystem.scenes.editorscene";
  // The module that shows a scene of a given type.
  static std::string moduleForType(const std::string& type) { return "core.booksystem.scenes." + type; }

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;
  // While this screen stays up (its target could not be opened): route another request.
  void retarget(const pf::Value& params);

 private:
  void loadTarget();
  std::unique_ptr<SceneLayer> pLayer;
  pf::Value pParams;
  pf::TimerId pTimer = 0;
};

void registerLoadingScene(pf::SceneManager& scenes);

}  // namespace nolu
