/*
 * Shows the open book's picture and the cover layout, and turns a tap on either choice into a
 * voice setting followed by a move to the book's next scene. Without a book manager there is no
 * picture, and a tap only sounds and stores the setting.
 */
#include "scenes/cover.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "scenes/screenkit.h"
#include "util/appsounds.h"

namespace nolu {

void CoverScene::create(pf::SceneEvent&) {
  // This screen keeps the localiser's language as it finds it.
  if (gBookManager) {
    const auto& d = pf::engine().display();
    if (auto picture = pf::newImage(view.get(), gBookManager->pResourcesPath + "cover.png", gBookManager->pBasePath,
                                    1024, 768)) {
      picture->x = d.contentWidth / 2;
      picture->y = d.contentHeight / 2;
      picture->name = "bookcoverpicture";
    }
  }
  if (!loadLayout({"resource/cover/cover.xml", "resource/cover/", "cover", "Error: Login XML file doesn't exist"}))
    return;
  // A choice absent from the layout is skipped, and the other one still works.
  for (auto [id, voiceOn] : {std::pair{"readtome", true}, std::pair{"readmyself", false}}) {
    auto* it = item(id);
    if (!it) continue;
    const bool on = voiceOn;
    scope.addEventListener(it->pDisplayGroup, "tap", [on](pf::Event&) {
      startReading(on);
      return true;
    });
  }
}

void CoverScene::show(pf::SceneEvent& e) {
  if (e.phase == pf::phase::did) screens::removePreviousScreen(*this);
}

void CoverScene::startReading(bool voiceOn) {
  playAppSound("tap");
  // Stored before the move, so that the next scene already finds the chosen setting.
  if (gConfig) gConfig->setVoiceOn(voiceOn);
  if (gBookManager) gBookManager->gotoNextScene();
}

}  // namespace nolu
