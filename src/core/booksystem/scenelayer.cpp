/*
 * Turns a layer element into a flat list of owned items and a matching tree of display groups.
 * build calls parseItem for each item element; parseItem picks a branch by type, recurses for
 * groups, then applies the shared layout, registers the item with the triggers manager and reads
 * its transitions. pItems owns the items, while parent groups and the triggers manager hold plain
 * pointers to them, so destroy must withdraw them from the manager before freeing them. move
 * shifts the layer's group by a share of the scroll given by its deep.
 */
#include "core/booksystem/scenelayer.h"

#include <cmath>

#include "core/booksystem/bookproperties.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/stage.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/log.h"
#include "util/analytics.h"

namespace nolu {

std::map<std::string, ItemFactory>& itemKinds() {
  // Held inside the function so that it is constructed at first use; kinds registered during
  // static initialisation find it ready, whatever the order of the source files.
  static std::map<std::string, ItemFactory> kinds;
  return kinds;
}

std::unique_ptr<SceneItem> makeItemOfKind(const std::string& type) {
  auto kind = itemKinds().find(type);
  // A registered name may still carry an empty factory, and calling that would throw, so it counts
  // as not registered.
  if (kind == itemKinds().end() || !kind->second) {
    pf::print("Error: Item kind not registered: " + type);
    return nullptr;
  }
  return kind->second();
}

namespace {

double numberOr(const XmlNode& el, std::string_view name, double def) {
  return readNumber(el.attr(name)).value_or(def);
}

std::string valueText(const pf::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isNumber()) {
    const double d = v.asNumber();
    // Whole numbers lose their decimals: 3.0 gives "3", while 2.5 gives "2.500000". The 1e15 limit
    // keeps the cast within the range of long long. Values that are neither string nor number give
    // an empty text.
    if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return std::to_string(d);
  }
  return "";
}

}  // namespace

pf::GroupPtr GroupItem::build(const std::string& id, const XmlNodePtr& xml, const std::string&, pf::BaseDir,
                              SceneItem* parent) {
  pId = id;
  pItemXML = xml;
  pParentItem = parent;
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->anchorChildren = true;
  if (xml) {
    auto w = readNumber(xml->attr("width")), h = readNumber(xml->attr("height"));
    if (w && h) {
      // Invisible, but it gives the group its size.
      auto backing = pf::newRect(pDisplayGroup.get(), 0, 0, *w, *h);
      backing->isVisible = false;
    }
  }
  return pDisplayGroup;
}

SceneLayer::SceneLayer() : pDisplayGroup(pf::newGroup()) {}

SceneLayer::~SceneLayer() { destroy(); }

pf::GroupPtr SceneLayer::build(const XmlNodePtr& layer, const std::string& sceneId, TriggersManager* tm,
                               const std::string& resourcesPath, pf::BaseDir baseDir) {
  pTriggersManager = tm;
  // The raw pointer cannot tell whether the manager still exists; destroy asks this token before
  // using it.
  triggersManagerLife = tm ? tm->lifetime() : std::weak_ptr<TriggersManager*>();
  pResourcesPath = resourcesPath;
  pResourcesBasePath = baseDir;
  pSceneId = sceneId;
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();
  if (layer) {
    if (auto* deep = layer->attr("deep")) pDeep = *deep;
    pId = layer->attrOr("id");
    for (const auto& el : layer->childList("item")) {
      if (auto parsed = parseItem(el, nullptr)) pDisplayGroup->insert(parsed.group);
    }
  }
  // These two hold the scroll position without the tilt offsets, which move adds only to the
  // group's x and y.
  pRealXPosition = stage::layerX();
  pRealYPosition = stage::layerY();
  pDisplayGroup->x = pRealXPosition;
  pDisplayGroup->y = pRealYPosition;
  return pDisplayGroup;
}

SceneLayer::Parsed SceneLayer::parseItem(const XmlNodePtr& el, SceneItem* parent) {
  if (!el) return {};
  const std::string type = el->attrOr("type");
  const std::string_view* idAttr = el->attr("id");
  const std::string id = idAttr ? std::string(*idAttr) : std::string();

  SceneItem* item = nullptr;
  pf::GroupPtr group;
  if (type == "group") {
    // The outermost group sees 0 here and the 32nd in a nest sees 31; the 33rd sees 32 and is
    // dropped with its contents.
    if (groupNesting >= kMaxGroupNesting) {
      pf::print("[Scene Layer] - Error: groups nested deeper than " + std::to_string(kMaxGroupNesting) +
                " levels are skipped: " + (id.empty() ? std::string("(no id)") : id));
      return {};
    }
    auto g = std::make_unique<GroupItem>();
    auto* raw = g.get();
    raw->layer = this;
    group = raw->build(id, el, pResourcesPath, pResourcesBasePath, parent);
    // The group enters pItems before its children are parsed, which gives the parent-first order
    // that destroy walks backwards. raw stays valid after the move, as growing the vector moves
    // the owning pointers and not the items.
    pItems.push_back(std::move(g));
    ++groupNesting;
    for (const auto& child : el->childList("item")) {
      if (auto parsed = parseItem(child, raw)) {
        group->insert(parsed.group);
        raw->pChildren.push_back(parsed.item);
      }
    }
    --groupNesting;
    item = raw;
  } else if (type == "game") {
    const std::string_view* module = el->attr("gamemodule");
    if (!module || module->empty()) {
      pf::print("Error: Game item without gamemodule: " + id);
      return {};
    }
    // A module that cannot be created, or whose build gives no group, yields an empty result and
    // never enters pItems.
    auto game = gameModules().create(kGameModulePrefix + std::string(*module));
    if (!game) return {};
    game->layer = this;
    if (game->pGameModule.empty()) game->pGameModule = *module;
    group = game->build(id, el, pResourcesPath, pResourcesBasePath, parent);
    if (!group) {
      game->destroy();
      return {};
    }
    group->addEventListener("startgame", [](pf::Event& e) {
      if (gAnalytics) {
        const pf::Value& level = e.field("level");
        // With book "b1" and sceneName 4 the scene is logged as "b1-4"; a level that is not a
        // number is logged as 1.
        gAnalytics->logEvent("start_activity", {{"sceneName", valueText(e.field("book")) + "-" + valueText(e.field("sceneName"))},
                                                {"level", level.isNumber() ? level.asNumber() : 1.0}});
      }
      return false;
    });
    item = game.get();
    pItems.push_back(std::move(game));
  } else {
    auto kind = itemKinds().find(type);
    // Unlike makeItemOfKind, this skips an unknown type without a message, and its siblings are
    // still built.
    if (kind == itemKinds().end() || !kind->second) return {};
    auto made = kind->second();
    if (!made) return {};
    made->layer = this;
    group = made->build(id, el, pResourcesPath, pResourcesBasePath, parent);
    if (!group) {
      made->destroy();
      return {};
    }
    item = made.get();
    pItems.push_back(std::move(made));
  }
  // build received "" for an element without an id attribute. Clearing pId keeps such items out of
  // reach of getItemById("").
  if (!idAttr) item->pId.reset();
  item->pDisplayGroup = group;
  // Named after its id, so that diagnostics and the runner can find it in the tree.
  if (idAttr && group->name.empty()) group->name = id;

  applyCommon(*el, type, *group);
  // Recorded after applyCommon, which overwrites the position, scale, rotation and alpha that the
  // item's own build may have set.
  item->pInitialTransformation = {group->x, group->y, group->xScale, group->yScale, group->rotation, group->alpha};

  if (pTriggersManager && id != "backbutton") {
    pTriggersManager->addItem(item);
    if (auto* actions = el->attr("actions")) pTriggersManager->addActions(item, std::string(*actions));
  }

  if (auto transitions = el->child("transitions")) {
    auto list = transitions->childList("transition");
    if (!list.empty()) {
      std::map<std::string, ItemTransition> map;
      // When two transitions share an id, the later one replaces the earlier.
      for (const auto& t : list) map[t->attrOr("id")] = createTransition(*t);
      item->pTransitions = std::move(map);
    }
  }
  return {group, item};
}

void SceneLayer::applyCommon(const XmlNode& el, const std::string& type, pf::DisplayObject& g) {
  const double W = stage::visibleWidth(), H = stage::visibleHeight();
  // Only a value of 1 shows the item; other or unreadable values hide it, and a missing attribute
  // leaves the visibility as build set it.
  if (const std::string_view* v = el.attr("visible")) g.isVisible = readNumber(v) == 1.0;
  g.anchorX = numberOr(el, "anchorx", 0.5);
  g.anchorY = numberOr(el, "anchory", 0.5);
  if (type == "foldabletext") {
    g.x = 161 + (stage::kWidth - W) / 2;
    g.y = 214;
  } else {
    double x = numberOr(el, "left", -W / 2), y = numberOr(el, "top", -H / 2);
    // The device edges replace left and top, and where both opposite edges are given, bottom beats
    // top and right beats left. With a stage 1000 wide, 800 of it visible and no side bar, 100
    // units are cut off at each side: fromdeviceleft 20 gives x 120 and fromdeviceright 20 gives
    // 880.
    if (auto top = readNumber(el.attr("fromdevicetop"))) y = *top + (stage::kHeight - H) / 2;
    if (auto bottom = readNumber(el.attr("fromdevicebottom"))) y = stage::kHeight - (stage::kHeight - H) / 2 - *bottom;
    const double bar = stage::sideBarWidth();
    if (auto left = readNumber(el.attr("fromdeviceleft"))) x = bar + *left + (stage::kWidth - W) / 2;
    if (auto right = readNumber(el.attr("fromdeviceright"))) x = -bar + stage::kWidth - (stage::kWidth - W) / 2 - *right;
    g.x = x;
    g.y = y;
  }
  g.alpha = numberOr(el, "alpha", 1);
  g.rotation = numberOr(el, "rotation", 0);
  g.xScale = numberOr(el, "xscale", 1);
  g.yScale = numberOr(el, "yscale", 1);
}

ItemTransition SceneLayer::createTransition(const XmlNode& t) {
  ItemTransition it;
  // Each table entry pairs an attribute name with the member it fills. A missing attribute leaves
  // that member empty, which stays distinct from a given 0.
  for (const auto& p : bookTweenProperties()) it.*p.field = readNumber(t.attr(p.book));
  it.time = readNumber(t.attr("time"));
  it.delay = readNumber(t.attr("delay"));
  it.transition = t.attrOr("transition");
  return it;
}

SceneItem* SceneLayer::getItemById(const std::string& id, std::size_t* position) const {
  for (std::size_t i = 0; i < pItems.size(); ++i) {
    if (pItems[i]->pId && *pItems[i]->pId == id) {
      if (position) *position = i;
      return pItems[i].get();
    }
  }
  return nullptr;
}

void SceneLayer::dispatchOnLoadEvent() {
  auto send = [](const pf::GroupPtr& g) {
    if (!g) return;
    pf::Event e;
    e.name = "onLoad";
    e.target = g;
    g->dispatchEvent(e);
  };
  send(pDisplayGroup);
  // Groups by value: a listener may rebuild or destroy items while we walk.
  std::vector<std::weak_ptr<pf::Group>> groups;
  groups.reserve(pItems.size());
  for (auto& item : pItems) groups.push_back(item->pDisplayGroup);
  // A group freed by an earlier listener no longer locks and is skipped.
  for (auto& w : groups)
    if (auto g = w.lock()) send(g);
}

void SceneLayer::move(double delta, int axis, const LayerOffsets& offsets) {
  if (!pDeep) return;
  const double deep = readNumber(std::string_view(*pDeep)).value_or(0);
  // The layer moves against the scroll: with deep 0.5 a delta of 10 takes 5 off the real position,
  // and an xOffset of 4 adds 2 to the drawn x alone. A layer without deep stays still.
  if (axis == 0) pRealXPosition -= delta * deep;
  else pRealYPosition -= delta * deep;
  if (!pDisplayGroup) return;
  pDisplayGroup->x = pRealXPosition + offsets.xOffset * deep;
  pDisplayGroup->y = pRealYPosition + offsets.yOffset * deep;
}

void SceneLayer::destroy() {
  if (triggersManagerLife.expired()) pTriggersManager = nullptr;
  std::vector<TriggerSource*> gone;
  gone.reserve(pItems.size());
  // Backwards, so nested items go before the group that holds them. The objects stay allocated
  // until pItems.clear(), which keeps the pointers between them and those in gone valid
  // throughout.
  for (auto it = pItems.rbegin(); it != pItems.rend(); ++it) {
    SceneItem* item = it->get();
    if (item->hasDestroy()) item->destroy();
    item->scope.clear();
    gone.push_back(item);
  }
  // The manager must not keep pointers to items that are about to be freed.
  if (pTriggersManager && !gone.empty()) pTriggersManager->removeItems(gone);
  pItems.clear();
  pTriggersManager = nullptr;
  removeDisplayObject(pDisplayGroup);
}

}  // namespace nolu
