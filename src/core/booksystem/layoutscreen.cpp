/*
 * Turns layout XML into layers, puts their groups into the view or a given parent, and owns them
 * until the screen goes. loadLayout finds the layer element and hands it to addLayer, which builds
 * and stores it; item lookups and button wiring search the stored layers, so they must come after
 * loading. The scene's destroy event and the destructor both tear the layers down, the later one
 * finding an empty list.
 */
#include "core/booksystem/layoutscreen.h"

#include "util/xmlparser.h"

namespace nolu {

LayoutScreen::~LayoutScreen() { destroyLayers(); }

void LayoutScreen::destroy(pf::SceneEvent&) { destroyLayers(); }

SceneLayer* LayoutScreen::loadLayout(const LayoutFile& layout, pf::Group* parent) {
  auto doc = XmlParser().loadFile(layout.file, layout.baseDir);
  XmlNodePtr layerEl = doc ? doc->child("layer") : nullptr;
  std::string sceneId = layout.sceneId;
  if (!layerEl && doc) {
    if (auto scene = doc->child("scene")) {
      layerEl = scene->child("layer");
      if (auto* id = scene->attr("id")) sceneId = *id;
    }
  }
  if (!layerEl) {
    pf::print(layout.missingMessage);
    // Never cleared again: from here every lookup gives null without a further message, even if
    // another layer is added.
    layoutMissing_ = true;
    return nullptr;
  }
  return addLayer(layerEl, sceneId, nullptr, layout.resourcesPath, layout.baseDir, parent);
}

SceneLayer* LayoutScreen::addLayer(const XmlNodePtr& layerEl, const std::string& sceneId, TriggersManager* tm,
                                   const std::string& resourcesPath, pf::BaseDir baseDir, pf::Group* parent) {
  if (!layerEl) return nullptr;
  auto layer = std::make_unique<SceneLayer>();
  if (auto g = layer->build(layerEl, sceneId, tm, resourcesPath, baseDir)) {
    pf::Group* into = parent ? parent : view.get();
    if (into) into->insert(g);
  }
  // Kept even when build gave no group. The list holds owning pointers, so the raw pointer
  // returned stays valid while later layers are added.
  layers_.push_back(std::move(layer));
  return layers_.back().get();
}

void LayoutScreen::destroyLayers() {
  // Last built first: a later layer may refer to an earlier one's items, never the reverse.
  while (!layers_.empty()) {
    // Taken off the list before it is destroyed, so a lookup made meanwhile cannot reach it.
    auto layer = std::move(layers_.back());
    layers_.pop_back();
    layer->destroy();
  }
}

SceneItem* LayoutScreen::findItem(const std::string& id) const {
  if (layoutMissing_) return nullptr;
  for (auto& layer : layers_)
    if (auto* found = layer->getItemById(id)) return found;
  pf::print("Error: " + sceneName + ": no item with id " + id);
  return nullptr;
}

void LayoutScreen::reportWrongKind(const SceneItem& item) const {
  pf::print("Error: " + sceneName + ": item " + item.idOr("") + " is of the kind " + item.pType +
            ", not the one looked for");
}

bool LayoutScreen::wireButton(const std::string& id, std::function<void()> callback) {
  auto* button = item<PressableItem>(id);
  if (!button) return false;
  button->setCallback(std::move(callback));
  return true;
}

void LayoutScreen::setBackScene(const std::string& scene, double fadeMs, pf::Value params) {
  backScene_ = scene;
  backOptions_ = {};
  // A time of 0 or less leaves the effect empty; the default 300 gives a fade.
  backOptions_.effect = fadeMs > 0 ? "fade" : "";
  backOptions_.time = fadeMs;
  backOptions_.params = std::move(params);
}

bool LayoutScreen::onBack() {
  if (backScene_.empty()) return false;
  pf::engine().scenes().gotoScene(backScene_, backOptions_);
  return true;
}

}  // namespace nolu
