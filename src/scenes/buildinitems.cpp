/*
 * Shows a centred text in create, then lets two timers of kStepMs run one after the other, started
 * by the did phase of show, before it changes the screen.
 */
#include "scenes/buildinitems.h"

#include "core/booksystem/stage.h"
#include "platform/text.h"
#include "scenes/screenkit.h"
#include "util/localize.h"

namespace nolu {

void BuildInItemsScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  const auto& d = pf::engine().display();
  pf::TextOptions t;
  t.text = _().t("Loading...");
  t.font = "CoopBlack";  // the localiser's substitution applies
  t.fontSize = 60;
  t.align = pf::TextAlign::Center;
  t.x = d.contentWidth / 2;
  t.y = d.contentHeight / 2;
  t.parent = view.get();
  pf::newText(t)->name = "loadingtext";
}

void BuildInItemsScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  // Only the first half of the wait: buildInItems arms the second, which gives 100 + 100 ms.
  scope.performWithDelay(kStepMs, [this] { buildInItems(); });
}

void BuildInItemsScene::buildInItems() {
  scope.performWithDelay(kStepMs, [] { screens::goTo("scenes.vrksplash", 300); });
}

}  // namespace nolu
