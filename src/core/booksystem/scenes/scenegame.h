#pragma once
// The frame of the games that are whole book scenes ("memory", "onebyonepuzzle",
// "simplebuckets"): a host scene with its triggers manager, its one layer, preloaded sounds and
// the options bar over it. The game's own pieces are image items built from the game element,
// above the layer's items. A finished game shows "scenes.gamepopup"; when that ends with
// gContinue false the child plays again here, anything else is the popup's business.
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/gameparts.h"
#include "core/booksystem/layoutscreen.h"
#include "core/booksystem/optionsbar.h"
#include "core/booksystem/sceneitem.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/triggersmanager.h"

namespace nolu {

// Set by the game popup before it ends: false means "play again in the same scene".
extern bool gContinue;

class SceneGame : public LayoutScreen, public HostScene, public RestartableGame {
 public:
  static constexpr const char* kPopup = "scenes.gamepopup";
  static constexpr double kPopupFadeMs = 400;

  SceneGame();
  ~SceneGame() override;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;
  void overlayEnded(const std::string& name) override;
  bool onBack() override;

  // No pages here: a text item's request to turn one does nothing.
  void changePage(double, bool) override {}
  TriggersManager* getTriggersManager() override { return pTriggersManager.get(); }

  // The options bar's restart: the game on screen starts over.
  void restartGame() override { newGame(); }
  // Times the game popup was asked for in this visit.
  int popupsShown() const { return popupsShown_; }
  OptionsBar* optionsBar() const { return optionsBar_.get(); }
  SceneLayer* layer() const { return layer_; }
  const std::string& sceneFolder() const { return sceneFolder_; }

 protected:
  // Reads the game element while the scene is built (after the layer).
  virtual void readGame(const XmlNodePtr& sceneXML) = 0;
  // Starts a game: on entering, after the popup with gContinue false, and on restart.
  virtual void newGame() = 0;
  // The scene is being left: what the game has running stops.
  virtual void stopGame() {}
  // The scene is destroyed: the game's timers, tweens and pieces go, before the frame's parts.
  virtual void destroyGame() {}

  // An image item of the game from one of its elements, into the layer's group above the
  // layer's items; not known to the triggers manager.
  std::unique_ptr<ImageItem> makePiece(const std::string& id, const XmlNodePtr& element,
                                       pf::Group* parent = nullptr) const;
  // The same, centred on the rectangle of the element's left, top, width and height.
  std::unique_ptr<ImageItem> makePieceOnRect(const std::string& id, const XmlNodePtr& element) const;
  // Where the pieces go (the layer's group, or the scene's when the layer is missing).
  pf::Group* pieceParent() const;
  void showGamePopup();
  // Plays a preloaded effect of the scene; nothing when the scene preloads none by that id.
  void playEffect(const std::string& id);

  // The drop contract of the game's pieces, its sounds the scene's effects. These games raise no
  // game events and give no wrong answers: a game sets its moves, its radius and its round's end.
  games::DropContract drops;

  XmlNodePtr sceneXML_;
  std::string sceneFolder_;   // the book's folder prefix + the scene id
  std::string imageFolder_;   // sceneFolder_ + "/assets/"
  pf::BaseDir baseDir_ = pf::BaseDir::Resource;

 private:
  void teardown();

  std::unique_ptr<TriggersManager> pTriggersManager;
  std::unique_ptr<OptionsBar> optionsBar_;
  SceneLayer* layer_ = nullptr;
  bool started_ = false;
  int popupsShown_ = 0;
};

// Every list a game reads: a lone child counts as a list of one.
std::vector<XmlNodePtr> itemsOf(const XmlNodePtr& parent, const char* childName = "item");

}  // namespace nolu
