/*
 * Turns the "page" elements of a scene into Page objects, keeps track of the current one and sends
 * page events. build() fills pPages and picks the first page; the moves then change pCurrentPage
 * and return how far the left bound shifted. The manager owns the pages, while pCurrentPage, the
 * triggers and the events hold plain pointers to them.
 */
#include "core/booksystem/pagesmanager.h"

#include "core/booksystem/booknumber.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/displayobject.h"
#include "platform/engine.h"

namespace nolu {

void PagesManager::build(const XmlNodePtr& pagesElement, TriggersManager* triggers, HostScene* host) {
  pTriggersManager = triggers;
  pBookScene = host;
  if (!pagesElement) return;
  int n = 0;
  for (const auto& el : pagesElement->childList("page")) {
    auto page = std::make_unique<Page>();
    // Numbers follow the order of the elements, not their ids.
    page->number = ++n;
    page->leftbound = numberAttrIn(*el, "bound1", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
    page->rightbound = numberAttrIn(*el, "bound2", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
    if (auto* id = el->attr("id")) page->pId = *id;
    page->pDisplayGroup = pf::newGroup();
    if (triggers) {
      // The address given to the triggers stays good after the move into pPages, as only the
      // unique_ptr moves, not the page.
      if (auto* actions = el->attr("actions")) triggers->addActions(page.get(), std::string(*actions));
    }
    pPages.push_back(std::move(page));
  }
  if (!pPages.empty()) pCurrentPage = pPages.front().get();
}

std::optional<std::pair<double, double>> PagesManager::getCurrentBounds() const {
  if (!pCurrentPage) return std::nullopt;
  return std::make_pair(pCurrentPage->leftbound, pCurrentPage->rightbound);
}

int PagesManager::currentIndex() const {
  for (std::size_t i = 0; i < pPages.size(); ++i)
    if (pPages[i].get() == pCurrentPage) return static_cast<int>(i);
  return -1;
}

double PagesManager::moveTo(int index) {
  if (!pCurrentPage || index < 0 || index >= static_cast<int>(pPages.size())) return 0;
  // The distance is signed: from a left bound of 0 to one of 1024 gives 1024, and the way back
  // gives -1024.
  double from = pCurrentPage->leftbound;
  pCurrentPage = pPages[index].get();
  return pCurrentPage->leftbound - from;
}

double PagesManager::nextPage() { return moveTo(currentIndex() + 1); }

double PagesManager::previousPage() {
  int i = currentIndex();
  // Covers both the first page (0) and no current page (-1).
  return i <= 0 ? 0 : moveTo(i - 1);
}

static void dispatchPageEvent(Page* page, const char* name) {
  if (!page || !page->pDisplayGroup) return;
  pf::Event e;
  e.name = name;
  e.target = page->pDisplayGroup;
  e.fields["page"] = pf::Value::fromAny(page);
  page->pDisplayGroup->dispatchEvent(e);
}

void PagesManager::dispatchEnterEvent(Page* page) { dispatchPageEvent(page, "enterPage"); }
void PagesManager::dispatchLeaveEvent(Page* page) { dispatchPageEvent(page, "leavePage"); }

void PagesManager::destroy() {
  for (auto it = pPages.rbegin(); it != pPages.rend(); ++it) {
    if ((*it)->pDisplayGroup) (*it)->pDisplayGroup->removeSelf();
  }
  pPages.clear();
  // The pages were just freed, so the pointer must not outlive them; the moves and
  // getCurrentBounds() test it for null.
  pCurrentPage = nullptr;
}

}  // namespace nolu
