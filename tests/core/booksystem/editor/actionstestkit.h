#pragma once
// A stand-in editor scene for the editor's windows: a host scene of its own triggers manager,
// the layers a test builds, a scene element and a view; and a stand-in action editor overlay
// that records what it was opened with, so a test plays the author's OK or cancel.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/booksystem/editor/actionsparent.h"
#include "core/booksystem/editor/editorwindow.h"
#include "core/booksystem/layertestkit.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/scenemanager.h"

namespace actionstest {

struct FakeHost : nolu::EditorHost, nolu::HostScene {
  explicit FakeHost(nolu::TriggersManager* tm) : tm(tm) {
    pId = "scene1";
    pDisplayGroup = pf::newGroup(pf::engine().stage());
    view = pf::newGroup(pf::engine().stage());
    sceneXML = nolu::testing::xml("<scene id='scene1'><layer id='l1'/></scene>");
  }
  nolu::SceneItem* getSelectedItem() override { return selected; }
  void selectItem(nolu::SceneItem* item) override { selected = item; }
  const std::vector<nolu::SceneLayer*>& getLayers() override { return layers; }
  nolu::XmlNodePtr getSceneXML() override { return sceneXML; }
  nolu::TriggersManager* getTriggersManager() override { return tm; }
  pf::Group* editorView() override { return view.get(); }
  void transportSelectedItem(double, double) override {}
  void scaleSelectedItem(double, double) override {}
  void rotateSelectedItem(double) override {}
  void setAlphaSelectedItem(double) override {}
  void setBlendModeSelectedItem(const std::string&) override {}
  void changeSelectedItemAnchorPoints(double, double) override {}
  void modifyTransitionXML(nolu::SceneItem*, const std::string&, const std::string&) override {}

  nolu::TriggersManager* tm;
  nolu::SceneItem* selected = nullptr;
  std::vector<nolu::SceneLayer*> layers;
  nolu::XmlNodePtr sceneXML;
  pf::GroupPtr view;
};

// What the stand-in overlay was last opened with.
struct Opened {
  std::shared_ptr<nolu::ActionRecord> action;
  nolu::ActionsParent parent;
  int count = 0;
};
inline Opened& opened() {
  static Opened o;
  return o;
}

class FakeOverlay : public pf::Scene {
 public:
  void create(pf::SceneEvent& e) override {
    auto& o = opened();
    o.action = e.params["action"].anyAs<std::shared_ptr<nolu::ActionRecord>>();
    o.parent = e.params["parentwindow"].anyAs<nolu::ActionsParent>();
    ++o.count;
  }
};

class ActionsFixture : public layertest::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    opened() = {};
    pf::engine().scenes().registerScene(nolu::kActionsCreatorOverlay, [] { return std::make_unique<FakeOverlay>(); });
    tm = std::make_unique<nolu::TriggersManager>();
    editor = std::make_unique<FakeHost>(tm.get());
    tm->pBookScene = editor.get();
    tm->addItem(editor.get());
  }
  void TearDown() override {
    pf::engine().scenes().clear(false);
    tm->destroy();
  }
  // Builds a layer of the scene, registered with the triggers manager, its items added.
  nolu::SceneLayer& sceneLayer(const std::string& text) {
    auto& l = build(text, tm.get());
    editor->layers.push_back(&l);
    return l;
  }
  nolu::SceneItem* item(const std::string& id) {
    for (auto* l : editor->layers)
      if (auto* i = l->getItemById(id)) return i;
    return nullptr;
  }
  // The author's OK in the overlay: the record gets a callback and values, then the window
  // writes.
  void ok(const std::string& callback, std::vector<std::string> params = {}, std::vector<std::string> affected = {}) {
    auto& o = opened();
    ASSERT_TRUE(o.action);
    if (!affected.empty()) o.action->affected = affected;
    o.action->callback = callback;
    o.action->params = std::move(params);
    o.parent.beforeSavingActions();
    o.parent.modifyActionsXML();
    o.parent.afterSavingActions();
    pf::engine().scenes().hideOverlay();
  }
  void cancel() {
    opened().parent.beforeSavingActions();
    pf::engine().scenes().hideOverlay();
  }
  std::unique_ptr<nolu::TriggersManager> tm;
  std::unique_ptr<FakeHost> editor;
};

}  // namespace actionstest
