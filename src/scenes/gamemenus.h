#pragma once
// The menus that start games: the activity menus of the two activity books
// ("scenes.bookactivities", one game scene "gamescene" + number per button, a medal on each
// completed game) and the board-games menu ("scenes.boardgamesmenu", one board game per
// button, offered to the ads manager first). Both load their book on entry, so the game scene
// is looked up in it, and grow their buttons in.
#include <string>
#include <vector>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class GameMenuScreen : public LayoutScreen {
 public:
  static constexpr const char* kMask = "resource/bookactivities/buttonmask.png";
  static constexpr const char* kMedal = "resource/common/medal.png";
  static constexpr double kMedalW = 67.2, kMedalH = 113.4, kMedalDx = -70, kMedalDy = -20;
  static constexpr double kGrowMs = 500, kHiddenScale = 0.0001;

  void show(pf::SceneEvent& e) override;

  // Starts the game of a button group (its `pBookId` and `pGameId`). True: the tap goes no further.
  bool playGame(pf::Group& button);
  // The buttons that start games, in the menu's order (absent ones left out).
  const std::vector<pf::GroupPtr>& gameButtons() const { return pButtons; }
  // The medal on a game button, or null.
  static pf::ObjectPtr medalOf(const pf::Group& button);

 protected:
  // The item with that id, or null, without a diagnostic (the menus probe ids that may be absent).
  SceneItem* probe(const std::string& id) const;
  // Masks the button, gives its group the two fields and keeps it; null when the item is absent
  // (reported).
  pf::Group* setUpButton(const std::string& itemId, const pf::Value& bookId, const pf::Value& gameId);
  void addMedal(pf::Group& button);
  // Every "buttongame" + i for i in 0..last that exists, shrunk to nothing.
  void hideButtons(int last);
  virtual void loadBook() = 0;
  virtual int lastButtonNumber() const = 0;
  virtual void setReturnTarget(const pf::Group& button) = 0;
  virtual std::string sceneOf(const pf::Group& button) const = 0;

  std::vector<pf::GroupPtr> pButtons;
};

class BookActivitiesScene : public GameMenuScreen {
 public:
  static constexpr const char* kName = "scenes.bookactivities";
  void create(pf::SceneEvent& e) override;

  // The book id as it joins names: "1b", "2" (a number is written without decimals).
  static std::string bookIdText(const pf::Value& bookId);
  // "nolu00" + book id: the content pack and the book's id.
  static std::string packOf(const std::string& bookIdText) { return "nolu00" + bookIdText; }
  static int gameCount(const std::string& bookIdText) { return bookIdText == "1b" ? 10 : 12; }
  const std::string& bookId() const { return bookIdText_; }

 private:
  void loadBook() override;
  int lastButtonNumber() const override { return 12; }
  void setReturnTarget(const pf::Group& button) override;
  std::string sceneOf(const pf::Group& button) const override;
  pf::Value pBookId;
  std::string bookIdText_;
};

class BoardGamesMenuScene : public GameMenuScreen {
 public:
  static constexpr const char* kName = "scenes.boardgamesmenu";
  static constexpr const char* kBook = "boardgames";
  // The scene ids of "buttongame" + 1 to 6.
  static const std::vector<std::string>& games();
  void create(pf::SceneEvent& e) override;

 private:
  void loadBook() override;
  int lastButtonNumber() const override { return 6; }
  void setReturnTarget(const pf::Group& button) override;
  std::string sceneOf(const pf::Group& button) const override;
};

}  // namespace nolu
