#pragma once
// The action editor overlay: a modal dialog that fills one action record. From left to right
// the author picks the affected object (a scene item, or one of the pseudo-items that stand for
// the sound manager, the scene manager and the sequencer), one of the actions the catalogue
// offers for its type, and the action's parameters. It writes no XML itself: on OK it fills
// the record it was given and asks the window that opened it to write.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/editor/actionslist.h"
#include "core/booksystem/editor/actionsparent.h"
#include "platform/scenemanager.h"

namespace pf {
class ScrollView;
}

namespace nolu {

class EditorHost;
class SceneItem;
class SceneLayer;
struct ActionRecord;

class ActionsCreatorOverlay : public pf::Scene {
 public:
  static constexpr const char* kName = kActionsCreatorOverlay;
  static constexpr double kWidth = 582, kHeight = 385;
  static constexpr double kListW = 160, kListH = 302, kRowW = 158, kRowH = 23, kRowGap = 24;

  ActionsCreatorOverlay();
  ~ActionsCreatorOverlay() override;

  void create(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // A row's object: a pseudo-item, a layer or a scene item, by its id and type.
  struct AffectedObject {
    std::string pId, pType;
    SceneItem* item = nullptr;
    bool isLayer = false;
  };
  struct AffectedRow {
    AffectedObject object;
    pf::GroupPtr group;
    std::shared_ptr<pf::Rect> rect;
  };
  struct ActionRow {
    std::string id;
    std::shared_ptr<pf::Rect> rect;
  };

  void updateAffectedItemsList(const std::vector<SceneLayer*>& layers);
  void createItem(double y, double x, const AffectedObject& object, const std::string& icon = "");
  // A tapped row (its index), or no row and the id to look up.
  void selectAffectedItem(std::optional<std::size_t> row, const std::string& id);
  AffectedRow* getAffectedItemButtonById(const std::string& id);
  void updateActionsList();
  void selectAction(std::optional<std::size_t> row, const std::string& id);
  ActionRow* getActionButtonById(const std::string& id);
  void updateParamsList();
  std::unique_ptr<ParamWidget> createParameter(const ParamDescriptor& descriptor);
  std::vector<ParamDescriptor> getActionParams(const std::string& type, const std::string& actionId) const;
  static std::vector<std::string> getItemTransitionsId(const SceneItem* item);
  void populateParams(const std::vector<std::string>& values);
  void onOkButton();
  void onCancel();

  ActionsList pActionsList;
  std::vector<AffectedRow> affectedRows;
  std::optional<AffectedObject> selectedObject;
  std::vector<ActionRow> actionRows;
  std::optional<std::string> selectedAction;
  std::vector<std::unique_ptr<ParamWidget>> paramWidgets;  // in descriptor order

 private:
  EditorHost* host_ = nullptr;
  std::shared_ptr<ActionRecord> action_;
  ActionsParent parent_;
  pf::GroupPtr dialog_, paramsGroup_;
  std::shared_ptr<pf::ScrollView> affectedSV_, actionsSV_;
  bool closing_ = false;
};

}  // namespace nolu
