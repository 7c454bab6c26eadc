#pragma once
// The events window: the events the selected item (or, with none selected, the scene) can
// raise and the actions bound to each. A first tap on an action selects it, a second opens the
// action editor on it; add and delete change the triggers manager's records at once and the
// source element's `actions` with them.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"

namespace pf {
class ScrollView;
}

namespace nolu {

struct ActionRecord;
class TriggerSource;

class EventsWindow : public EditorWindow {
 public:
  static constexpr double kX = 370, kY = 150, kWidth = 385, kHeight = 231;

  explicit EventsWindow(EditorHost* host);
  ~EventsWindow() override;

  void build() override;
  void selectItem(SceneItem* item) override;
  void destroy() override;
  void resetWindow() {}

  // The parent-window contract of the action editor.
  void beforeSavingActions();
  void modifyActionsXML();
  void afterSavingActions();

  void updateEventsList();
  void onSelectEvent(std::size_t index);
  void updateActionsList();
  void onTapActionButton(std::size_t index);
  void onAddAction();
  void onDeleteCurrentAction();
  void deleteCurrentAction(int button);

  // The source: the selected item, or the scene itself; its type and element.
  TriggerSource* source() const;
  std::string sourceType() const;
  XmlNode* sourceElement() const;

  struct EventButton {
    std::string event;
    std::shared_ptr<pf::Rect> rect;
  };
  struct ActionButton {
    std::shared_ptr<ActionRecord> record;
    std::shared_ptr<pf::Rect> rect;
    bool selected = false;
  };

  TriggersManager* pTriggersManager = nullptr;
  std::map<std::string, std::vector<std::string>> pEventsList;
  pf::GroupPtr pEventButtonsGroup;
  std::vector<EventButton> pEventButtons;
  std::optional<std::string> pCurrentEvent;
  std::shared_ptr<pf::ScrollView> pActionsSV;
  std::vector<ActionButton> pActionsButtons;
  std::shared_ptr<ActionRecord> pCurrentAction;

 private:
  SceneItem* selected_ = nullptr;
};

}  // namespace nolu
