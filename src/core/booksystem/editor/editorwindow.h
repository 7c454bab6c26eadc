#pragma once
// What the editor scene and its windows know of each other: the scene's services to its windows
// and overlays, and the life of a window (made, built, shown, told of the selection, its text
// fields hidden under overlays, destroyed).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/scope.h"
#include "util/xmlparser.h"

namespace nolu {

class SceneItem;
class SceneLayer;
class TriggersManager;

// The editor scene as its windows and overlays see it. Operations on the selected item do
// nothing while none is selected; a value given as NaN is absent (that one is left alone).
class EditorHost {
 public:
  virtual ~EditorHost() = default;
  virtual SceneItem* getSelectedItem() = 0;
  virtual void selectItem(SceneItem* item) = 0;
  // The scene's layers in build order; each holds every item it built, nested ones included.
  virtual const std::vector<SceneLayer*>& getLayers() = 0;
  // The scene element being edited, part of the book document the save writes.
  virtual XmlNodePtr getSceneXML() = 0;
  virtual TriggersManager* getTriggersManager() = 0;
  // The view the windows and overlays are inserted into.
  virtual pf::Group* editorView() = 0;

  virtual void transportSelectedItem(double x, double y) = 0;
  virtual void scaleSelectedItem(double xScale, double yScale) = 0;
  virtual void rotateSelectedItem(double rotation) = 0;
  virtual void setAlphaSelectedItem(double alpha) = 0;
  virtual void setBlendModeSelectedItem(const std::string& mode) = 0;
  virtual void changeSelectedItemAnchorPoints(double anchorX, double anchorY) = 0;
  // Writes one attribute of the item's element (added last, or replaced in place).
  virtual void modifyItemXML(SceneItem* /*item*/, const std::string& /*name*/, const std::string& /*value*/) {}
  // Writes one attribute of the item's current transition element (its state being edited).
  virtual void modifyTransitionXML(SceneItem* item, const std::string& name, const std::string& value) = 0;
};

// One editing window. Its display group is made by `build` and inserted by the scene, hidden.
class EditorWindow {
 public:
  explicit EditorWindow(EditorHost* host) : host_(host) {}
  virtual ~EditorWindow() = default;
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  pf::GroupPtr pDisplayGroup;

  virtual void build() = 0;
  // Shows the window in front (its text fields with it) or hides it.
  virtual void toggleVisibility(bool visible);
  // The selection changed (null: cleared, the window shows its empty state).
  virtual void selectItem(SceneItem* /*item*/) {}
  // Hides (false) or shows again (true) the window's text fields while an overlay covers the
  // editor; hidden fields also lose the keyboard focus. Fields show only while the window does.
  virtual void toggleTextFields(bool /*visible*/) {}
  // Releases what the window registered outside its own group.
  virtual void destroy() {}
  // An item is being dragged to (x, y) (the transformation window shows it).
  virtual void changeCoordinates(double /*x*/, double /*y*/) {}
  // The selected item was edited: show its values anew.
  virtual void updateWindow() {}

  // The window's timers, tweens and listeners; cleared when the scene tears its windows down.
  pf::Scope scope;

 protected:
  // The window follows a finger on its background (brought to the front, the finger's offset
  // kept); the background swallows its touches and taps. onTap runs on a tap (may be null).
  void dragByBackground(const pf::ObjectPtr& background, std::function<void()> onTap = nullptr);

  EditorHost* host_;
};

}  // namespace nolu
