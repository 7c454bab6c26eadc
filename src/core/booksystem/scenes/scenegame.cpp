/*
 * Runs a book scene that is itself a game, from building its parts to clearing them away. create()
 * takes the scene element from the event's parameters, builds the layer and then lets the game
 * read its own elements; the first completed show() sends the enter event and starts a round. A
 * finished round opens the popup overlay, and the end of that overlay starts another round when
 * gContinue is false. Leaving the scene goes through teardown(), which several routes reach and
 * which works only while the display group still exists.
 */
#include "core/booksystem/scenes/scenegame.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/optionsbar.h"
#include "core/booksystem/soundmanager.h"
#include "platform/log.h"
#include "platform/names.h"
#include "util/globalhelpers.h"

namespace nolu {

bool gContinue = true;

// A null parent gives an empty list, so callers can loop over a missing optional element without
// testing it first.
std::vector<XmlNodePtr> itemsOf(const XmlNodePtr& parent, const char* childName) {
  if (!parent) return {};
  return parent->childList(childName);
}

SceneGame::SceneGame() {
  drops.hooks.play = [this](const std::string& id) { playEffect(id); };
}

// The derived part is already gone here, so destroyGame() resolves to the empty base version. A
// game's own override is reached only when hide() or destroy() has torn the scene down earlier.
SceneGame::~SceneGame() { teardown(); }

void SceneGame::create(pf::SceneEvent& e) {
  sceneXML_ = e.params["sceneXML"].anyAs<XmlNodePtr>();
  pDisplayGroup = pf::newGroup(view.get());
  // Made before the early return below, because show() uses the manager without a null check even
  // when there is no scene element.
  pTriggersManager = std::make_unique<TriggersManager>(this);
  pTriggersManager->addItem(this);
  if (!sceneXML_) {
    pf::print("[" + sceneName + "] - Error: no scene element to show");
    return;
  }
  if (auto* id = sceneXML_->attr("id")) pId = *id;
  const std::string prefix = gBookManager ? gBookManager->pResourcesPath : std::string();
  baseDir_ = gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource;
  // With the prefix "books/a/" and the id "p3" this gives "books/a/p3", and images come from
  // "books/a/p3/assets/".
  sceneFolder_ = prefix + pId.value_or("");
  imageFolder_ = sceneFolder_ + "/assets/";

  if (auto pre = sceneXML_->child("preloading"); pre && gSoundManager) {
    for (auto& s : pre->childList("sound"))
      gSoundManager->preload(s->attrOr("id"), sceneFolder_ + "/sound/" + s->valueOr(), baseDir_);
    // A spoken instruction in the voice language, from the sound folder's language folder.
    const std::string lang = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    for (auto& s : pre->childList("speech"))
      gSoundManager->preload(s->attrOr("id"), sceneFolder_ + "/sound/" + lang + "/" + s->valueOr(), baseDir_);
  }
  if (auto* actions = sceneXML_->attr("actions")) pTriggersManager->addActions(this, std::string(*actions));
  layer_ = addLayer(sceneXML_->child("layer"), pId.value_or(""), pTriggersManager.get(), imageFolder_, baseDir_,
                    pDisplayGroup.get());
  // Runs after layer_ is set: pieces built earlier would go into the scene's group instead of the
  // layer's.
  readGame(sceneXML_);

  optionsBar_ = std::make_unique<OptionsBar>();
  if (auto bar = optionsBar_->init()) pDisplayGroup->insert(bar);
}

void SceneGame::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || started_) return;
  started_ = true;
  auto& sm = pf::engine().scenes();
  const std::string prev = sm.previousName();
  // The name check keeps a scene that was entered from itself from removing itself.
  if (!prev.empty() && prev != sceneName) sm.removeScene(prev);
  // The theme shares channel 1 with the ambience an "enterScene" action may start.
  stopMainMusic();
  // Triggers are enabled before the enter event is sent, so that its actions can run.
  pTriggersManager->enableTriggers();
  pf::Event enter;
  enter.name = "enterScene";
  enter.target = pDisplayGroup;
  pDisplayGroup->dispatchEvent(enter);
  if (sceneXML_) newGame();
}

void SceneGame::hide(pf::SceneEvent& e) {
  if (e.phase == pf::phase::will) {
    stopGame();
  } else if (e.phase == pf::phase::did) {
    teardown();
  }
}

void SceneGame::destroy(pf::SceneEvent&) { teardown(); }

// Hiding tears the scene down, and its destroy comes later: the second finds the group gone
// and leaves alone the shared sound manager, which by then serves the next scene.
void SceneGame::teardown() {
  if (!pDisplayGroup) return;
  destroyGame();
  scope.clear();
  if (pTriggersManager) {
    pTriggersManager->disableTriggers();
    pTriggersManager->destroy();
  }
  if (optionsBar_) optionsBar_->destroy();
  if (gSoundManager) gSoundManager->destroy();
  destroyLayers();
  // layer_ only borrows the layer; clearing it stops pieceParent() and layer() from handing out
  // one that was destroyed.
  layer_ = nullptr;
  removeDisplayObject(pDisplayGroup);
}

void SceneGame::overlayEnded(const std::string& name) {
  // A scene torn down has no group left to play in.
  if (name == kPopup && !gContinue && pDisplayGroup) newGame();
}

bool SceneGame::onBack() {
  gotoReturnTarget(200);
  return true;
}

pf::Group* SceneGame::pieceParent() const {
  if (layer_ && layer_->pDisplayGroup) return layer_->pDisplayGroup.get();
  return pDisplayGroup.get();
}

// The item is returned even when no display group could be built, so callers test pDisplayGroup
// before they use it.
std::unique_ptr<ImageItem> SceneGame::makePiece(const std::string& id, const XmlNodePtr& element,
                                                pf::Group* parent) const {
  auto piece = std::make_unique<ImageItem>();
  auto g = piece->build(id, element, imageFolder_, baseDir_);
  if (!parent) parent = pieceParent();
  if (g) g->name = id;  // the runner finds pieces by name
  if (g && parent) parent->insert(g);
  return piece;
}

std::unique_ptr<ImageItem> SceneGame::makePieceOnRect(const std::string& id, const XmlNodePtr& element) const {
  auto piece = makePiece(id, element);
  if (piece->pDisplayGroup && element) {
    // A left of 100 and a width of 60 put the centre at x = 130.
    piece->pDisplayGroup->x = numberAttr(*element, "left", 0) + numberAttr(*element, "width", 0) / 2;
    piece->pDisplayGroup->y = numberAttr(*element, "top", 0) + numberAttr(*element, "height", 0) / 2;
  }
  return piece;
}

void SceneGame::playEffect(const std::string& id) {
  if (gSoundManager && gSoundManager->getHandlerById(id)) gSoundManager->playFX(id);
}

void SceneGame::showGamePopup() {
  ++popupsShown_;
  // A false left over from the previous popup would otherwise start a new game when this one ends
  // without setting the flag.
  gContinue = true;  // until the popup says otherwise
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = kPopupFadeMs;
  pf::engine().scenes().showOverlay(kPopup, o);
}

}  // namespace nolu
