#include "core/booksystem/scenes/loadingscene.h"

#include "core/booksystem/config.h"
#include "platform/log.h"
#include "util/xmlparser.h"

namespace nolu {

void LoadingScene::create(pf::SceneEvent& e) {
  params_ = e.params;
  loadLayout({"resource/loading/loading.xml", "resource/loading/", "loading",
              "[Login Scene] - Error: Login XML file doesn't exist"});
}

void LoadingScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  entered_ = true;
  auto& sm = pf::engine().scenes();
  std::string prev = sm.previousName();
  if (!prev.empty() && prev != kName) sm.removeScene(prev);
  startTimer();
}

// Lets the scene manager finish entering this scene before the next change starts.
void LoadingScene::startTimer() {
  scope.cancelTimer(pTimer);
  pTimer = scope.performWithDelay(1, [this] {
    pTimer = 0;
    loadTarget();
  });
}

void LoadingScene::retarget(const pf::Value& params) {
  if (routing_) {
    reroute_ = params;
    return;
  }
  params_ = params;
  if (entered_) startTimer();  // else entering starts it with these parameters
}

void LoadingScene::loadTarget() {
  auto sceneXML = params_["sceneXML"].anyAs<XmlNodePtr>();
  if (!sceneXML) return;
  bool force = params_["forceNotEdition"].asBool(false);
  pf::SceneOptions opts;
  opts.effect = "fade";
  opts.time = 200;
  opts.params = pf::Record{{"sceneXML", pf::Value::fromAny(sceneXML)}};
  auto& sm = pf::engine().scenes();
  bool editing = gConfig && gConfig->pEditingMode;
  if (!editing || force) {
    std::string module = sceneModuleForType(sceneXML->attrOr("type"));
    sm.removeScene(kEditorScene);
    if (!sm.hasScene(module)) {
      // The app stays on the loading screen, usable through the back key and the menus.
      pf::print("[Loading Scene] - Error: Scene type not available: " + sceneXML->attrOr("type"));
      return;
    }
    sm.removeScene(module);
    route(module, opts);
  } else {
    sm.removeScene(kEditorScene);
    if (!sm.hasScene(kEditorScene)) {
      pf::print("[Loading Scene] - Error: Scene type not available: editorscene");
      return;
    }
    route(kEditorScene, opts);
  }
}

void LoadingScene::route(const std::string& module, const pf::SceneOptions& opts) {
  auto& sm = pf::engine().scenes();
  routing_ = true;
  reroute_ = pf::Value();
  sm.gotoScene(module, opts);
  routing_ = false;
  if (reroute_.isNil()) return;
  // The target asked for another scene while it was being built: it is on its way in, so that
  // request goes through a loading screen of its own. This one is removed on the way; nothing of
  // it is touched after.
  pf::Value params = reroute_;
  reroute_ = pf::Value();
  openLoadingScene(params);
}

}  // namespace nolu
