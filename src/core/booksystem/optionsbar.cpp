#include "core/booksystem/optionsbar.h"

#include "core/booksystem/navigation.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/scenes/scenegame.h"
#include "core/booksystem/stage.h"
#include "platform/audio.h"
#include "util/xmlparser.h"

namespace nolu {

void gotoReturnTarget(double fadeMs) {
  pf::SceneOptions o;
  o.effect = fadeMs > 0 ? "fade" : "";
  o.time = fadeMs;
  std::string to;
  if (gBackTo.scene == "book") {
    to = "scenes.bookcover";
  } else if (gBackTo.bookId.isString() && gBackTo.bookId.asString() == "boardgames") {
    to = "scenes.boardgamesmenu";
    o.params = pf::Record{{"bookId", std::string("boardgames")}};
  } else {
    to = "scenes.bookactivities";
    o.params = pf::Record{{"bookId", gBackTo.bookId}};
  }
  pf::engine().scenes().gotoScene(to, o);
}

OptionsBar::OptionsBar() = default;
OptionsBar::~OptionsBar() { destroy(); }

std::unique_ptr<ElasticButton> OptionsBar::makeButton(const std::string& id, const std::string& file, double x,
                                                     double y) {
  auto el = newNode("item");
  el->setAttr("width", std::to_string(static_cast<int>(kButtonSize)));
  el->setAttr("height", std::to_string(static_cast<int>(kButtonSize)));
  el->setValue(file);
  auto button = std::make_unique<ElasticButton>();
  if (auto g = button->build(id, el, kFolder, pf::BaseDir::Resource)) {
    g->x = x;
    g->y = y;
    pGroup->insert(g);
  }
  return button;
}

pf::GroupPtr OptionsBar::init() {
  destroy();
  pGroup = pf::newGroup();
  // The visible area's top right corner, whatever the screen's shape.
  const double right = stage::sideBarWidth() + stage::visibleWidth() - kMargin - kButtonSize / 2;
  const double y = (pf::engine().display().contentHeight - stage::visibleHeight()) / 2 + kMargin + kButtonSize / 2;
  const double step = kButtonSize + kGap;
  pRestart = makeButton("optionsrestart", "restart.png", right, y);
  pSound = makeButton("optionssound", "sound.png", right - step, y);
  pHome = makeButton("optionshome", "home.png", right - 2 * step, y);
  pHome->setCallback([this] { goHome(); });
  pSound->setCallback([this] { toggleSound(); });
  pRestart->setCallback([this] { restart(); });
  if (pSound->pDisplayGroup) {
    auto off = pf::newImage(pSound->pDisplayGroup.get(), std::string(kFolder) + "soundoff.png", pf::BaseDir::Resource,
                            kButtonSize, kButtonSize);
    if (off) {
      off->isVisible = false;
      pSoundOffMark = off;
    }
  }
  if (auto* audio = pf::engine().audio()) pVolumeBefore = audio->volume(0);
  return pGroup;
}

void OptionsBar::destroy() {
  for (auto* b : {&pHome, &pSound, &pRestart}) {
    if (*b) (*b)->destroy();
    b->reset();
  }
  pSoundOffMark.reset();
  if (pMuted && pf::hasEngine()) {
    // The switch belongs to the visit: the menus and the next scene are heard again.
    if (auto* audio = pf::engine().audio()) audio->setVolume(0, pVolumeBefore);
  }
  pMuted = false;
  removeDisplayObject(pGroup);
}

void OptionsBar::goHome() { gotoReturnTarget(200); }

void OptionsBar::toggleSound() {
  auto* audio = pf::engine().audio();
  pMuted = !pMuted;
  if (audio) audio->setVolume(0, pMuted ? 0 : pVolumeBefore);
  showSoundState();
}

void OptionsBar::showSoundState() {
  if (pSoundOffMark) pSoundOffMark->isVisible = pMuted;
}

void OptionsBar::restart() {
  if (auto* game = dynamic_cast<SceneGame*>(pf::engine().scenes().currentScene())) game->restartGame();
}

}  // namespace nolu
