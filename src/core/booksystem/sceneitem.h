#pragma once
// The common shape of everything actions can name or be raised on: scene items, pages and the
// host scene; and the item kinds' shared fields.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/booksystem/booknumber.h"
#include "platform/basedir.h"
#include "platform/fwd.h"
#include "platform/scope.h"
#include "util/xmlparser.h"

namespace nolu {

class TriggersManager;

class SceneLayer;
struct ActionRecord;

// A source or target of actions: its id (absent on sources without one) and the display group
// its events are raised on.
class TriggerSource {
 public:
  virtual ~TriggerSource() = default;
  std::optional<std::string> pId;
  pf::GroupPtr pDisplayGroup;
  const std::string& idOr(const std::string& def) const { return pId ? *pId : def; }
};

// A named tween of an item, read from its `transitions`: only the attributes present are set.
struct ItemTransition {
  std::optional<double> x, y, xScale, yScale, rotation, alpha, time, delay;
  std::string transition;  // easing name; empty, "nil" or unknown: linear
};

struct InitialTransformation {
  double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0, alpha = 1;
};

class SceneItem : public TriggerSource {
 public:
  SceneItem() = default;
  // A kind's start-up: its layout type and the group it builds into.
  explicit SceneItem(std::string type);

  std::string pType;
  XmlNodePtr pItemXML;
  SceneItem* pParentItem = nullptr;
  InitialTransformation pInitialTransformation;
  std::optional<std::map<std::string, ItemTransition>> pTransitions;
  // Set by the scene layer before build: the layer and its triggers manager (may be null).
  SceneLayer* layer = nullptr;
  // The item's timers, tweens and listeners: cleared when the item is destroyed.
  pf::Scope scope;

  // Kept by the book editor for one visit, never written to the book: the state being edited
  // ("initialstate" or a transition id; none counts as "initialstate"), whether the item may
  // not be selected, and the selected item's outline and anchor marker.
  std::optional<std::string> pCurrentTransition;
  bool isLocked = false;
  std::shared_ptr<pf::DashedOutline> pStroke;
  pf::ObjectPtr pAnchorPoint;

  // Reads the element, loads files from resourcesPath + file name in baseDir, and returns the
  // item's display group (null when the item cannot be built).
  virtual pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                             pf::BaseDir baseDir, SceneItem* parent) = 0;
  // Releases display objects, timers and listeners. Safe to call twice.
  virtual void destroy() {}
  // Group items have no destroy of their own.
  virtual bool hasDestroy() const { return true; }

 protected:
  // The start of every kind's build: the item's identity and a group to build into.
  void beginBuild(const std::string& id, const XmlNodePtr& xml, SceneItem* parent);
};

// A button kind as screens and bars see it (the elastic button): they wire its press without
// knowing the kind.
class PressableItem : public SceneItem {
 public:
  using SceneItem::SceneItem;
  // Replaces what a press runs; null clears it. It runs with no arguments.
  virtual void setCallback(std::function<void()> callback) = 0;
};

// Takes a display object out of the tree and lets go of it; nothing when it is already gone
// (the caller includes the object's header).
template <class T>
void removeDisplayObject(std::shared_ptr<T>& obj) {
  if (!obj) return;
  obj->removeSelf();
  obj.reset();
}

// Item kinds by layout `type`; every kind is registered at the composition root
// (main/registry.cpp). The scene layer builds "group" and "game" items itself.
using ItemFactory = std::function<std::unique_ptr<SceneItem>()>;
std::map<std::string, ItemFactory>& itemKinds();
// Registers a kind under its layout type; one line at the composition root.
template <class T>
void registerItemKind(const std::string& type) {
  itemKinds()[type] = [] { return std::make_unique<T>(); };
}
// A fresh item of a registered kind, or null with one diagnostic line.
std::unique_ptr<SceneItem> makeItemOfKind(const std::string& type);

// The scene that owns a triggers manager (book scene, editor scene, scene-type games).
class HostScene : public TriggerSource {
 public:
  // Glide to the next (velocity > 0) or previous page; past either end with goOnAtEnd, the
  // next or previous scene. Hosts without pages ignore it.
  virtual void changePage(double /*velocity*/, bool /*goOnAtEnd*/) {}
  virtual TriggersManager* getTriggersManager() = 0;
};

}  // namespace nolu
