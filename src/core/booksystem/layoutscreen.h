#pragma once
// The base of every screen and popup drawn from layout files: it loads the layout through the
// scene layer, says so when the layout is missing, keeps the layers for as long as the screen
// lives, finds items by id and kind, wires buttons and holds the back action. A screen says only
// what is its own: its layout, the items it looks up and what its buttons do.
//
//   class CreditsScreen : public LayoutScreen {
//    public:
//     static constexpr const char* kName = "scenes.credits";
//     void create(pf::SceneEvent&) override {
//       if (!loadLayout({"resource/credits/credits.xml", "resource/credits/", "credits",
//                        "[Credits] - Error: Credits XML file doesn't exist"}))
//         return;
//       wireButton("home", [] { pf::engine().scenes().gotoScene("scenes.mainmenu"); });
//     }
//   };
//   registerScreen<CreditsScreen>(scenes);   // in registerScenes (main/registry.cpp)
//
// Timers, tweens and listeners of the screen go through `scope` (the scene's), so none of them
// outlives it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace nolu {

class TriggersManager;

// Where a screen's layout is and what to say when it is not there.
struct LayoutFile {
  std::string file;           // e.g. "resource/loading/loading.xml"
  std::string resourcesPath;  // the items' files are read from here, e.g. "resource/loading/"
  std::string sceneId;        // the layer's scene id; a `scene` document element's id replaces it
  std::string missingMessage; // printed when the file is missing or holds no layer
  pf::BaseDir baseDir = pf::BaseDir::Resource;
};

class LayoutScreen : public pf::Scene {
 public:
  ~LayoutScreen() override;

  // Destroys the layers. A screen that overrides it calls it last.
  void destroy(pf::SceneEvent& e) override;

  // The back key's action on this screen; true when it did something. By default it goes to
  // the scene given to setBackScene, or does nothing.
  virtual bool onBack();

  // The item with that id in any layer (first layer first), when it is a T. An absent id or
  // another kind prints one diagnostic and gives null; after a missing layout (already reported)
  // it gives null quietly.
  template <class T = SceneItem>
  T* item(const std::string& id) const {
    SceneItem* found = findItem(id);
    if (!found) return nullptr;
    if (auto* typed = dynamic_cast<T*>(found)) return typed;
    reportWrongKind(*found);
    return nullptr;
  }
  // Sets the callback of the button (elastic button) with that id; false (with the diagnostic
  // of item()) when there is none.
  bool wireButton(const std::string& id, std::function<void()> callback);

  const std::vector<std::unique_ptr<SceneLayer>>& layers() const { return layers_; }
  bool layoutMissing() const { return layoutMissing_; }

 protected:
  // Builds the layout's layer into parent (the view when null). The file's document element
  // is a `layer`, or a `scene` holding one. Missing: prints the message, builds nothing and
  // returns null.
  SceneLayer* loadLayout(const LayoutFile& layout, pf::Group* parent = nullptr);
  // Builds one `layer` element into parent (the view when null), registered with tm when
  // given; for screens with several layers (the book scene). Null element: nothing.
  SceneLayer* addLayer(const XmlNodePtr& layerElement, const std::string& sceneId, TriggersManager* tm,
                       const std::string& resourcesPath, pf::BaseDir baseDir = pf::BaseDir::Resource,
                       pf::Group* parent = nullptr);
  // Destroys the layers, last built first. Safe to call twice.
  void destroyLayers();
  // What onBack does by default: go to that scene with a fade of fadeMs.
  void setBackScene(const std::string& scene, double fadeMs = 300, pf::Value params = {});

 private:
  SceneItem* findItem(const std::string& id) const;
  void reportWrongKind(const SceneItem& item) const;
  std::vector<std::unique_ptr<SceneLayer>> layers_;
  bool layoutMissing_ = false;
  std::string backScene_;
  pf::SceneOptions backOptions_;
};

// Registers a screen under its kName; one line per screen in registerScenes (main/registry.cpp).
template <class T>
void registerScreen(pf::SceneManager& scenes) {
  scenes.registerScene(T::kName, [] { return std::make_unique<T>(); });
}

}  // namespace nolu
