#pragma once
// The pages of a book scene: horizontal stretches between two bounds, the current page, the
// distances of page moves, and the page events "enterPage" and "leavePage".
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/booksystem/sceneitem.h"

namespace nolu {

class TriggersManager;

// A page is a source of actions only; its display group is never shown.
class Page : public TriggerSource {
 public:
  int number = 0;  // from 1
  double leftbound = 0, rightbound = 0;
};

class PagesManager {
 public:
  void build(const XmlNodePtr& pagesElement, TriggersManager* triggers, HostScene* host);
  // Left and right bound of the current page; nothing without pages.
  std::optional<std::pair<double, double>> getCurrentBounds() const;
  // Moves to the next / previous page and reports the distance between left bounds; 0 (and no
  // change) when there is no page that way.
  double nextPage();
  double previousPage();
  void dispatchEnterEvent(Page* page);
  void dispatchLeaveEvent(Page* page);
  void destroy();

  std::vector<std::unique_ptr<Page>> pPages;
  Page* pCurrentPage = nullptr;
  TriggersManager* pTriggersManager = nullptr;
  HostScene* pBookScene = nullptr;

 private:
  double moveTo(int index);
  int currentIndex() const;
};

}  // namespace nolu
