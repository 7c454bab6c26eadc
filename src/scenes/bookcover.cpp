/*
 * Builds the cover in create and brings it to life in the did phase of show, where the tale is
 * read and the play button, hidden until then, appears. A tap on either mode's group runs
 * setReadingMode, which stores the choice in gConfig, swaps the looks of both pairs and makes the
 * button jump. Play leads to startTale, which makes sure the first scene is there before it stops
 * the music and leaves.
 */
#include "scenes/bookcover.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/purchases/library.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"

namespace nolu {

void BookCoverScene::create(pf::SceneEvent& e) {
  if (e.params.isRecord() && !e.params["bookId"].isNil()) pBookId = e.params["bookId"];
  screens::useInterfaceLanguage();
  if (!loadLayout({"resource/bookcover/bookcover.xml", "resource/bookcover/", "bookcover",
                   "Error: Login XML file doesn't exist"}))
    return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  if (auto* play = item<ElasticButton>("playbutton")) {
    play->setCallback([this] { startTale(); });
    playButton_ = play->pDisplayGroup;
    if (auto* layer = playButton_->parent()) layer->toFront(playButton_.get());
    playButton_->isVisible = false;
  }
  modeGroup("ireadbutton", "ireadbutton_sel", "iread");
  modeGroup("readtomebutton", "readtomebutton_sel", "readtome");
  setReadingMode("readtome");
  if (gAnalytics) gAnalytics->logEvent("enter_book_cover", {{"bookId", pBookId}});
}

// The chosen and the unchosen look of a mode in one group: a tap anywhere on it picks the mode.
pf::GroupPtr BookCoverScene::modeGroup(const char* id, const char* selectedId, const char* mode) {
  auto* plain = item(id);
  auto* selected = item(selectedId);
  // With either look absent from the layout no group is made, and the mode then has no tap
  // listener.
  if (!plain || !selected) return nullptr;
  auto* layer = layers().front()->pDisplayGroup.get();
  auto g = pf::newGroup(layer);
  g->name = std::string(mode) + "mode";
  g->insert(plain->pDisplayGroup, true);
  g->insert(selected->pDisplayGroup, true);
  std::string m = mode;
  scope.addEventListener(g, "tap", [this, m](pf::Event&) {
    setReadingMode(m);
    return true;
  });
  // The new group joined the layer after create had raised the play button, so the button is
  // raised again for each group.
  if (playButton_) layer->toFront(playButton_.get());
  return g;
}

void BookCoverScene::setShown(const char* id, bool shown) {
  if (auto* it = item(id)) it->pDisplayGroup->isVisible = shown;
}

void BookCoverScene::setReadingMode(const std::string& mode) {
  if (gConfig) gConfig->pReadingMode = mode;
  const bool readToMe = mode == "readtome";
  // Each pair shows its plain look when its mode is not the chosen one: "iread" hides ireadbutton
  // and shows ireadbutton_sel. Any string other than "readtome" gives that same picture.
  setShown("ireadbutton", readToMe);
  setShown("ireadbutton_sel", !readToMe);
  setShown("readtomebutton", !readToMe);
  setShown("readtomebutton_sel", readToMe);
  playButtonJump();
}

void BookCoverScene::playButtonJump() {
  if (!playButton_) return;
  // Ends a jump still under way, so that a second choice within its 1000 ms does not leave two
  // tweens working on the same scales.
  pf::engine().cancelTweens(playButton_.get());
  playButton_->xScale = 0.7;
  playButton_->yScale = 0.5;
  pf::TweenSpec jump;
  jump.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
  jump.time = 1000;
  jump.easing = "easeOutElastic";
  scope.transitionTo(playButton_, std::move(jump));
}

void BookCoverScene::loadTale() {
  if (!gBookManager) return;
  // Without a library the tale is looked for among the app's own resources.
  pf::BaseDir dir = gLibrary ? gLibrary->getItemDirectory(kTale) : pf::BaseDir::Resource;
  gBookManager->loadFromFile("scenes.xml", std::string(kTale) + "/", dir);
}

void BookCoverScene::startTale() {
  if (!gBookManager) return;
  // A tale that could not be read on entry (reported then) is read again: it may have been
  // mended or downloaded meanwhile, and the child is not left tapping a dead button.
  if (gBookManager->pId != kTale || !gBookManager->getSceneById(kFirstScene)) loadTale();
  // Asked again because loadTale returns nothing: only the scene lookup tells whether the reading
  // worked.
  if (!gBookManager->getSceneById(kFirstScene)) {
    gBookManager->gotoScene(kFirstScene);  // reports the missing scene; the cover stays
    return;
  }
  stopMainMusic();
  gBookManager->gotoScene(kFirstScene);
  // Set only when the tale opens; after the early return above, the former return target stays.
  gBackTo = BackTo{"book", pBookId};
}

void BookCoverScene::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  playMainMusic();
  // The tale is read before the button appears, so no tap can come ahead of the first attempt.
  loadTale();
  if (!playButton_) return;
  playButton_->isVisible = true;
  playButtonJump();
}

}  // namespace nolu
