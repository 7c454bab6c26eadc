/*
 * Builds a row of three buttons and carries out their presses, and sends a book scene back to the
 * place held in gBackTo. init() makes the buttons and their callbacks; home goes through
 * gotoReturnTarget(), sound flips muted_, and restart asks the current scene. muted_ and
 * volumeBefore_ tie init(), toggleSound() and destroy() together: the volume read at init() is the
 * one given back later.
 */
#include "core/booksystem/optionsbar.h"

#include "core/booksystem/navigation.h"
#include "core/booksystem/stage.h"
#include "platform/audio.h"
#include "util/xmlparser.h"

namespace nolu {

void gotoReturnTarget(double fadeMs) {
  pf::SceneOptions o;
  o.effect = fadeMs > 0 ? "fade" : "";
  o.time = fadeMs;
  std::string to;
  // The scene name is tested first, so "book" wins even when bookId is "boardgames". A bookId that
  // is not a string falls through to the activities menu and is passed on unchanged.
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

std::unique_ptr<PressableItem> OptionsBar::makeButton(const std::string& id, const std::string& file, double x,
                                                     double y) {
  // The cast comes before ownership moves: if the item is of another type, `item` still owns it
  // and frees it on return.
  auto item = makeItemOfKind("elasticbutton");
  auto* pressable = dynamic_cast<PressableItem*>(item.get());
  if (!pressable) return nullptr;
  std::unique_ptr<PressableItem> button(pressable);
  item.release();
  auto el = newNode("item");
  el->setAttr("width", std::to_string(static_cast<int>(kButtonSize)));
  el->setAttr("height", std::to_string(static_cast<int>(kButtonSize)));
  el->setValue(file);
  // A button whose build gives no group is still returned, so callers must check pDisplayGroup as
  // well as the pointer.
  if (auto g = button->build(id, el, kFolder, pf::BaseDir::Resource, nullptr)) {
    g->x = x;
    g->y = y;
    group_->insert(g);
  }
  return button;
}

pf::GroupPtr OptionsBar::init() {
  // Must come before the volume is read below: a bar still muted would otherwise store its own 0
  // as the volume to give back.
  destroy();
  group_ = pf::newGroup();
  // The visible area's top right corner, whatever the screen's shape.
  const double right = stage::sideBarWidth() + stage::visibleWidth() - kMargin - kButtonSize / 2;
  const double y = (pf::engine().display().contentHeight - stage::visibleHeight()) / 2 + kMargin + kButtonSize / 2;
  // With size 110 and gap 20 the step is 130, so home sits 260 left of restart.
  const double step = kButtonSize + kGap;
  restart_ = makeButton("optionsrestart", "restart.png", right, y);
  sound_ = makeButton("optionssound", "sound.png", right - step, y);
  home_ = makeButton("optionshome", "home.png", right - 2 * step, y);
  if (home_) home_->setCallback([this] { goHome(); });
  if (sound_) sound_->setCallback([this] { toggleSound(); });
  if (restart_) restart_->setCallback([this] { restart(); });
  if (sound_ && sound_->pDisplayGroup) {
    auto off = pf::newImage(sound_->pDisplayGroup.get(), std::string(kFolder) + "soundoff.png", pf::BaseDir::Resource,
                            kButtonSize, kButtonSize);
    if (off) {
      off->isVisible = false;
      soundOffMark_ = off;
    }
  }
  if (auto* audio = pf::engine().audio()) volumeBefore_ = audio->volume(0);
  return group_;
}

void OptionsBar::destroy() {
  for (auto* b : {&home_, &sound_, &restart_}) {
    if (*b) (*b)->destroy();
    b->reset();
  }
  soundOffMark_.reset();
  // Only a muted bar touches the volume, so a second call leaves it alone. The engine check covers
  // a bar that outlives the engine.
  if (muted_ && pf::hasEngine()) {
    // The switch belongs to the visit: the menus and the next scene are heard again.
    if (auto* audio = pf::engine().audio()) audio->setVolume(0, volumeBefore_);
  }
  muted_ = false;
  removeDisplayObject(group_);
}

void OptionsBar::goHome() { gotoReturnTarget(200); }

void OptionsBar::toggleSound() {
  auto* audio = pf::engine().audio();
  // The state flips even without audio, so the mark and soundOff() still follow the press.
  muted_ = !muted_;
  if (audio) audio->setVolume(0, muted_ ? 0 : volumeBefore_);
  showSoundState();
}

void OptionsBar::showSoundState() {
  if (soundOffMark_) soundOffMark_->isVisible = muted_;
}

void OptionsBar::restart() {
  if (auto* game = dynamic_cast<RestartableGame*>(pf::engine().scenes().currentScene())) game->restartGame();
}

}  // namespace nolu
