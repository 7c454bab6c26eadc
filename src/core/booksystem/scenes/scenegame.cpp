#include "core/booksystem/scenes/scenegame.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/optionsbar.h"
#include "core/booksystem/soundmanager.h"
#include "platform/log.h"
#include "util/globalhelpers.h"

namespace nolu {

bool gContinue = true;

std::vector<XmlNodePtr> itemsOf(const XmlNodePtr& parent, const char* childName) {
  if (!parent) return {};
  return parent->childList(childName);
}

SceneGame::~SceneGame() { teardown(); }

void SceneGame::create(pf::SceneEvent& e) {
  pSceneXML = e.params["sceneXML"].anyAs<XmlNodePtr>();
  pDisplayGroup = pf::newGroup(view.get());
  pTriggersManager = std::make_unique<TriggersManager>(this);
  pTriggersManager->addItem(this);
  if (!pSceneXML) {
    pf::print("[" + sceneName + "] - Error: no scene element to show");
    return;
  }
  if (auto* id = pSceneXML->attr("id")) pId = *id;
  const std::string prefix = gBookManager ? gBookManager->pResourcesPath : std::string();
  pBase = gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource;
  pSceneFolder = prefix + pId.value_or("");
  pImageFolder = pSceneFolder + "/assets/";

  if (auto pre = pSceneXML->child("preloading"); pre && gSoundManager) {
    for (auto& s : pre->childList("sound"))
      gSoundManager->preload(s->attrOr("id"), pSceneFolder + "/sound/" + s->valueOr(), pBase);
    // A spoken instruction in the voice language, from the sound folder's language folder.
    const std::string lang = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    for (auto& s : pre->childList("speech"))
      gSoundManager->preload(s->attrOr("id"), pSceneFolder + "/sound/" + lang + "/" + s->valueOr(), pBase);
  }
  if (auto* actions = pSceneXML->attr("actions")) pTriggersManager->addActions(this, std::string(*actions));
  pLayer = addLayer(pSceneXML->child("layer"), pId.value_or(""), pTriggersManager.get(), pImageFolder, pBase,
                    pDisplayGroup.get());
  readGame(pSceneXML);

  pOptionsBar = std::make_unique<OptionsBar>();
  if (auto bar = pOptionsBar->init()) pDisplayGroup->insert(bar);
}

void SceneGame::show(pf::SceneEvent& e) {
  if (e.phase != "did" || pStarted) return;
  pStarted = true;
  auto& sm = pf::engine().scenes();
  const std::string prev = sm.previousName();
  if (!prev.empty() && prev != sceneName) sm.removeScene(prev);
  // The theme shares channel 1 with the ambience an "enterScene" action may start.
  stopMainMusic();
  pTriggersManager->enableTriggers();
  pf::Event enter;
  enter.name = "enterScene";
  enter.target = pDisplayGroup;
  pDisplayGroup->dispatchEvent(enter);
  if (pSceneXML) newGame();
}

void SceneGame::hide(pf::SceneEvent& e) {
  if (e.phase == "will") {
    stopGame();
  } else if (e.phase == "did") {
    teardown();
  }
}

void SceneGame::destroy(pf::SceneEvent&) { teardown(); }

void SceneGame::teardown() {
  if (pTornDown) return;
  pTornDown = true;
  destroyGame();
  scope.clear();
  if (pTriggersManager) {
    pTriggersManager->disableTriggers();
    pTriggersManager->destroy();
  }
  if (pOptionsBar) pOptionsBar->destroy();
  if (gSoundManager) gSoundManager->destroy();
  destroyLayers();
  pLayer = nullptr;
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

void SceneGame::overlayEnded(const std::string& name) {
  if (name == kPopup && !gContinue && !pTornDown) newGame();
}

bool SceneGame::onBack() {
  gotoReturnTarget(200);
  return true;
}

pf::Group* SceneGame::pieceParent() const {
  if (pLayer && pLayer->pDisplayGroup) return pLayer->pDisplayGroup.get();
  return pDisplayGroup.get();
}

std::unique_ptr<ImageItem> SceneGame::makePiece(const std::string& id, const XmlNodePtr& element,
                                                pf::Group* parent) const {
  auto piece = std::make_unique<ImageItem>();
  auto g = piece->build(id, element, pImageFolder, pBase);
  if (!parent) parent = pieceParent();
  if (g) g->name = id;  // the runner finds pieces by name
  if (g && parent) parent->insert(g);
  return piece;
}

std::unique_ptr<ImageItem> SceneGame::makePieceOnRect(const std::string& id, const XmlNodePtr& element) const {
  auto piece = makePiece(id, element);
  if (piece->pDisplayGroup && element) {
    piece->pDisplayGroup->x = element->attrNumber("left") + element->attrNumber("width") / 2;
    piece->pDisplayGroup->y = element->attrNumber("top") + element->attrNumber("height") / 2;
  }
  return piece;
}

void SceneGame::playEffect(const std::string& id) {
  if (gSoundManager && gSoundManager->getHandlerById(id)) gSoundManager->playFX(id);
}

void SceneGame::showGamePopup() {
  ++pPopupsShown;
  gContinue = true;  // until the popup says otherwise
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = kPopupFadeMs;
  pf::engine().scenes().showOverlay(kPopup, o);
}

}  // namespace nolu
