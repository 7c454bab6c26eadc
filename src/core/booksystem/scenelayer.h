#pragma once
// One `layer` element of a layout or book file built into live scene items on the design
// stage, optionally registered with a triggers manager.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitem.h"

namespace nolu {

// A group of nested items, built by the layer itself; it anchors on its children's bounds.
class GroupItem : public SceneItem {
 public:
  GroupItem() { pType = "group"; }
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  bool hasDestroy() const override { return false; }
  std::vector<SceneItem*> pChildren;  // in document order; owned by the layer's pItems
};

// Tilt offsets of the book scene, multiplied by a layer's deep.
struct LayerOffsets {
  double xOffset = 0, yOffset = 0;
};

class SceneLayer {
 public:
  struct Parsed {
    pf::GroupPtr group;
    SceneItem* item = nullptr;
    explicit operator bool() const { return item != nullptr; }
  };

  // Groups nest at most this deep: a group inside this many groups is skipped, with all it
  // holds, and a diagnostic. Bounds, drawing and teardown of the display tree recurse along
  // its depth, and a book is outside input.
  static constexpr int kMaxGroupNesting = 32;

  SceneLayer();
  ~SceneLayer();
  SceneLayer(const SceneLayer&) = delete;
  SceneLayer& operator=(const SceneLayer&) = delete;

  // Builds every `item` child in document order; returns the layer's display group.
  // triggersManager may be null (screens and popups).
  pf::GroupPtr build(const XmlNodePtr& layerElement, const std::string& sceneId, TriggersManager* triggersManager,
                     const std::string& resourcesPath, pf::BaseDir baseDir = pf::BaseDir::Resource);
  // One item (and, for a group, its nested items); nothing for an unknown kind.
  Parsed parseItem(const XmlNodePtr& itemElement, SceneItem* parent);
  static ItemTransition createTransition(const XmlNode& transitionElement);
  // The first item built with that id (nested items included), and its 0-based position.
  SceneItem* getItemById(const std::string& id, std::size_t* position = nullptr) const;
  void dispatchOnLoadEvent();
  // Parallax: axis 0 moves along x, any other along y.
  void move(double delta, int axis, const LayerOffsets& offsets);
  // Destroys the items from last to first and removes the layer's group. Safe to call twice.
  void destroy();

  pf::GroupPtr pDisplayGroup;
  std::string pId;
  std::optional<std::string> pDeep;
  std::string pSceneId;
  TriggersManager* pTriggersManager = nullptr;
  int groupNesting = 0;  // groups around the item being built
  std::weak_ptr<TriggersManager*> triggersManagerLife;  // pTriggersManager may go first
  std::vector<std::unique_ptr<SceneItem>> pItems;  // flat, document order, a group before its children
  std::string pResourcesPath;
  pf::BaseDir pResourcesBasePath = pf::BaseDir::Resource;
  double pRealXPosition = 0, pRealYPosition = 0;
  const std::string pType = "layer";
  bool isLocked = false;  // the book editor's, for one visit

 private:
  void applyCommon(const XmlNode& el, const std::string& type, pf::DisplayObject& g);
};

}  // namespace nolu
