#include "core/booksystem/scenes/loadingscene.h"

#include "core/booksystem/config.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace nolu {

void registerLoadingScene(pf::SceneManager& scenes) {
  scenes.registerScene(LoadingScene::kName, [] { return std::make_unique<LoadingScene>(); });
}

void LoadingScene::create(pf::SceneEvent& e) {
  pParams = e.params;
  auto doc = XmlParser().loadFile("resource/loading/loading.xml", pf::BaseDir::Resource);
  auto layerEl = doc ? doc->child("layer") : nullptr;
  if (!layerEl) {
    pf::print("[Login Scene] - Error: Login XML file doesn't exist");
    return;
  }
  pLayer = std::make_unique<SceneLayer>();
  if (auto g = pLayer->build(layerEl, "loading", nullptr, "resource/loading/", pf::BaseDir::Resource)) view->insert(g);
}

void LoadingScene::show(pf::SceneEvent& e) {
  if (e.phase != "did") return;
  auto& sm = pf::engine().scenes();
  std::string prev = sm.previousName();
  if (!prev.empty() && prev != kName) sm.removeScene(prev);
  // Let the scene manager finish entering this scene before the next change starts.
  pTimer = pf::engine().performWithDelay(1, [this] {
    pTimer = 0;
    loadTarget();
  });
}

void LoadingScene::retarget(const pf::Value& params) {
  pParams = params;
  if (pTimer) pf::engine().cancelTimer(pTimer);
  pTimer = pf::engine().performWithDelay(1, [this] {
    pTimer = 0;
    loadTarget();
  });
}

void LoadingScene::loadTarget() {
  auto sceneXML = pParams["sceneXML"].anyAs<XmlNodePtr>();
  if (!sceneXML) return;
  bool force = pParams["forceNotEdition"].asBool(false);
  pf::SceneOptions opts;
  opts.effect = "fade";
  opts.time = 200;
  opts.params = pf::Record{{"sceneXML", pf::Value::fromAny(sceneXML)}};
  auto& sm = pf::engine().scenes();
  bool editing = gConfig && gConfig->pEditingMode;
  if (!editing || force) {
    std::string module = moduleForType(sceneXML->attrOr("type"));
    sm.removeScene(kEditorScene);
    if (!sm.hasScene(module)) {
      // The app stays on the loading screen, usable through the back key and the menus.
      pf::print("[Loading Scene] - Error: Scene type not available: " + sceneXML->attrOr("type"));
      return;
    }
    sm.removeScene(module);
    sm.gotoScene(module, opts);
  } else {
    sm.removeScene(kEditorScene);
    if (!sm.hasScene(kEditorScene)) {
      pf::print("[Loading Scene] - Error: Scene type not available: editorscene");
      return;
    }
    sm.gotoScene(kEditorScene, opts);
  }
}

void LoadingScene::destroy(pf::SceneEvent&) {
  if (pTimer) pf::engine().cancelTimer(pTimer);
  pTimer = 0;
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

}  // namespace nolu
