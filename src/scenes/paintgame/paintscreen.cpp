/*
 * Sets up the paint game's canvas and tool menu inside the loaded layout and ties both to the
 * scene's phases. create builds the canvas first, since the menu takes a pointer to it, and then
 * hands the menu back to the canvas. A layout that fails to load leaves both null, so the later
 * phases test them before use.
 */
#include "scenes/paintgame/paintscreen.h"

#include "core/booksystem/stage.h"
#include "platform/audio.h"
#include "platform/displayobject.h"
#include "scenes/paintgame/paintcanvas.h"
#include "scenes/paintgame/paintmenu.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/xmlparser.h"

namespace nolu {

// Defined here, where PaintCanvas and PaintMenu are complete, because the header only declares
// them and unique_ptr must be able to delete them.
PaintScreen::PaintScreen() = default;
PaintScreen::~PaintScreen() = default;

void PaintScreen::create(pf::SceneEvent&) {
  // The paint screen keeps the language the localiser already has.
  auto* layer = loadLayout({kLayout, kFolder, "paint", "Error: Scene XML file doesn't exist"});
  if (!layer) return;
  XmlNodePtr tools;
  if (auto doc = XmlParser().loadFile(kLayout, pf::BaseDir::Resource); doc && doc->numChildren() > 0)
    if (auto root = doc->children()[0]; root->name() == "scene") tools = root->child("tools");
  pf::Group& g = *layer->pDisplayGroup;
  canvas_ = std::make_unique<PaintCanvas>(kFolder, pf::BaseDir::Resource);
  canvas_->build();
  g.insert(canvas_->pDisplayGroup);
  menu_ = std::make_unique<PaintMenu>(canvas_.get(), kFolder, pf::BaseDir::Resource);
  menu_->build(tools, view.get());
  g.insert(menu_->pDisplayGroup);
  g.insert(menu_->pOpenButton);
  canvas_->setMenu(menu_.get());
  if (auto* home = item("homebutton"); home && home->pDisplayGroup) {
    g.toFront(home->pDisplayGroup.get());
    home->pDisplayGroup->x = stage::visibleWidth() - 60 - gWideScreenCorrection;
    home->pDisplayGroup->y = 60;
  }
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  // The layer works in content coordinates from the content area's top-left corner.
  g.x -= (stage::visibleWidth() - stage::kWidth) / 2;
  // With a visible area 100 higher than the stage, y drops by 50.
  g.y -= (stage::visibleHeight() - stage::kHeight) / 2;
  if (gAnalytics) gAnalytics->logEvent("enter_paint");
}

void PaintScreen::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  stopMainMusic();
  if (menu_) menuTimer_ = scope.performWithDelay(kMenuDelayMs, [this] {
    // Zeroed once fired, so that hide does not pass on a spent id.
    menuTimer_ = 0;
    if (menu_) menu_->show();
  });
}

void PaintScreen::hide(pf::SceneEvent& e) {
  if (e.phase != pf::phase::will) return;
  if (auto* audio = pf::engine().audio()) audio->stop(0);
  // Leaving within the delay must not start the menu on a departing screen.
  scope.cancelTimer(menuTimer_);
  menuTimer_ = 0;
}

void PaintScreen::destroy(pf::SceneEvent& e) {
  scope.clear();
  // Both destroy calls run before either reset, as each object was given a bare pointer to the
  // other.
  if (menu_) menu_->destroy();
  if (canvas_) canvas_->destroy();
  menu_.reset();
  canvas_.reset();
  LayoutScreen::destroy(e);
}

}  // namespace nolu
