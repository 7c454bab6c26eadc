// The record of completed games: best level kept, unreadable files kept aside instead of being
// overwritten, and saves that replace the file whole.
#include "core/booksystem/progressmanager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/gameitem.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/names.h"
#include "platform/scenemanager.h"
#include "platform/scenemanager.h"
#include "support/tempfolders.h"

namespace {

namespace fs = std::filesystem;
using nolu::ProgressManager;

class ProgressTest : public ::testing::Test {
 protected:
  // Paths lie in the documents folder of the temporary engine; without a name it is the progress
  // file itself.
  fs::path file(const std::string& name = ProgressManager::kFile) const { return env.dir("documents") / name; }
  // Read as binary so that comparisons are byte for byte. A missing file reads as an empty string.
  std::string slurp(const fs::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Parsing throws on a missing or broken file, so a test that expects a save fails here when
  // there was none.
  nlohmann::json onDisk() const { return nlohmann::json::parse(slurp(file())); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next call reads it.
  void put(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  // Sorted, because a directory iterator gives names in no fixed order.
  std::vector<std::string> documents() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(env.dir("documents"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Members are built in this order and torn down in reverse, so the engine and its folders exist
  // for the whole life of pm.
  nolu::testing::TempEngine env;
  pf::PrintCapture capture;
  ProgressManager pm;
};

TEST_F(ProgressTest, BestLevelIsKept) {
  // Each list is a series of completions of one game. One without a level is stored as 1 when
  // there is no record yet, and does not lower a higher level: {3, none} stays 3.
  struct Case {
    std::vector<std::optional<int>> levels;
    int stored;
  } cases[] = {
      {{3, 2}, 3},
      {{2, 3}, 3},
      {{1, 1}, 1},
      {{std::nullopt}, 1},
      {{3, std::nullopt}, 3},
      {{std::nullopt, 2}, 2},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A game name of its own for each case keeps the levels of one case out of the next.
    const std::string game = "game" + std::to_string(n++);
    for (auto lv : c.levels) pm.completeGame("uniqueUser", "book1", game, lv);
    EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book1", game), c.stored) << game;
    EXPECT_EQ(onDisk()["uniqueUser"]["book1"][game], (nlohmann::json{{"completed", true}, {"level", c.stored}}))
        << game;
  }
  // Read back by a fresh manager, as after a restart.
  ProgressManager again;
  again.load();
  // game0 is the first case, completed at 3 and then at 2.
  EXPECT_EQ(again.isGameCompleted("uniqueUser", "book1", "game0"), 3);
  EXPECT_EQ(again.isGameCompleted("uniqueUser", "book2", "game0"), std::nullopt);
  EXPECT_EQ(again.isGameCompleted("uniqueUser", "book1", "nothing"), std::nullopt);
}

TEST_F(ProgressTest, RecordsWithoutAnIdAreNotKept) {
  pm.completeGame("uniqueUser", "book1", "g", 2);
  const std::string before = slurp(file());
  // Each row lacks a different id: user, book or game. The bytes on disk must then be the same as
  // before.
  for (auto [u, b, g] : {std::tuple{"", "book1", "g2"}, {"uniqueUser", "", "g2"}, {"uniqueUser", "book1", ""}})
    pm.completeGame(u, b, g, 3);
  EXPECT_EQ(slurp(file()), before);
}

TEST_F(ProgressTest, LevelOfAHandEditedRecordIsReplacedOnlyWhenLower) {
  // Three odd levels: a number written as text, one higher than the completion that follows, and
  // one far beyond the range of an int.
  put(R"({"uniqueUser": {"book1": {"a": {"completed": true, "level": "3"}, "b": {"completed": true, "level": 5},
          "c": {"completed": true, "level": 1e300}}}})");
  pm.load();
  pm.completeGame("uniqueUser", "book1", "a", 2);
  pm.completeGame("uniqueUser", "book1", "b", 2);
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book1", "a"), 2);  // a level that is no number counts as none
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book1", "b"), 5);
  // Held at an upper bound instead of cast, as casting a double that does not fit into an int is
  // undefined.
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book1", "c"), 1000000000);
}

TEST_F(ProgressTest, UnreadableFileIsKeptAsideThenAnEmptyRecordStarts) {
  // Different ways to be unreadable: cut off in the middle, valid JSON whose top is no object,
  // bytes that are no UTF-8, nesting of 100000 levels, and a file of over 5 MiB whose content is
  // otherwise well formed.
  struct Case {
    std::string text;
  } cases[] = {{"{\"uniqueUser\": {\"book1\": "},
               {"[1, 2, 3]"},
               {"\"text\""},
               {"\xff\xfe garbage"},
               // Nested past any progress record (a writer would recurse through every level).
               {R"({"uniqueUser": {"book1": {"g": {"completed": true, "x": )" + std::string(100000, '[') +
                std::string(100000, ']') + "}}}}"},
               // Far larger than any progress record.
               {R"({"uniqueUser": {"book1": {"g": {"completed": true, "level": 1}}}, "pad": ")" +
                std::string(5u << 20, 'x') + "\"}"}};
  int n = 0;
  for (const auto& c : cases) {
    // An empty folder for each case, so the name given to the file kept aside starts afresh.
    fs::remove_all(env.dir("documents"));
    fs::create_directories(env.dir("documents"));
    put(c.text);
    if (n == 1) std::ofstream(file("usersdata.unreadable.json")) << "older";  // an earlier one stays too
    capture.clear();
    ProgressManager fresh;
    fresh.load();
    EXPECT_TRUE(capture.contains("unreadable")) << "case " << n;
    // In case 1 the plain name is already taken, so the next one gets the number 2 and the older
    // file stays as it was.
    const std::string aside = n == 1 ? "usersdata.unreadable-2.json" : "usersdata.unreadable.json";
    EXPECT_EQ(fresh.keptAside, aside) << "case " << n;
    EXPECT_EQ(slurp(file(aside)), c.text);
    // The file is moved, not copied: the normal name is free, and the completion below starts a
    // new record there.
    EXPECT_FALSE(fs::exists(file())) << "case " << n;
    fresh.completeGame("uniqueUser", "book1", "g", 2);
    EXPECT_EQ(slurp(file(aside)), c.text);  // the completion does not touch it
    // The new file holds this one completion and nothing from the unreadable text.
    EXPECT_EQ(onDisk(), (nlohmann::json{{"uniqueUser", {{"book1", {{"g", {{"completed", true}, {"level", 2}}}}}}}}));
    if (n == 1) EXPECT_EQ(slurp(file("usersdata.unreadable.json")), "older");
    ++n;
  }
}

TEST_F(ProgressTest, PartlyWrongRecordKeepsTheRestAndACopyOfTheWhole) {
  // Three entries have the wrong type: a number for a game, a string for a book and a number for a
  // user. Only the game "good" can be used.
  const std::string text =
      R"({"uniqueUser": {"book1": {"good": {"completed": true, "level": 2}, "bad": 7}, "book2": "x"}, "other": 1})";
  put(text);
  pm.load();
  EXPECT_EQ(pm.keptAside, "usersdata.unreadable.json");
  EXPECT_EQ(slurp(file("usersdata.unreadable.json")), text);
  pm.completeGame("uniqueUser", "book2", "g", 1);  // would throw on the string it replaced
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book1", "good"), 2);
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book2", "g"), 1);
  // The entry "bad" was dropped on loading, so the save holds "good" alone in this book. The whole
  // text survives in the copy.
  EXPECT_EQ(onDisk()["uniqueUser"]["book1"].size(), 1u);
}

TEST_F(ProgressTest, FieldsOutsideAGameRecordAreNotCarriedIntoTheNextSave) {
  // The record itself is sound, but it has two extra fields. They are enough to have a copy of the
  // file kept aside.
  const std::string text =
      R"({"uniqueUser": {"book1": {"g": {"completed": true, "level": 2, "junk": {"a": [1, 2]}, "level2": 3}}}})";
  put(text);
  pm.load();
  EXPECT_EQ(pm.keptAside, "usersdata.unreadable.json");
  pm.completeGame("uniqueUser", "book1", "h", 1);
  // Compared as a whole object, so a field carried over besides completed and level would show.
  EXPECT_EQ(onDisk()["uniqueUser"]["book1"]["g"], (nlohmann::json{{"completed", true}, {"level", 2}}));
  EXPECT_EQ(slurp(file("usersdata.unreadable.json")), text);
}

TEST_F(ProgressTest, MissingOrEmptyFileStartsEmptyWithNothingKeptAside) {
  // The null stands for no file at all. The cast gives the list one element type, const char*,
  // which a bare nullptr would not allow.
  for (const char* text : {static_cast<const char*>(nullptr), "", "  \n"}) {
    fs::remove(file());
    if (text) put(text);
    ProgressManager fresh;
    fresh.load();
    EXPECT_TRUE(fresh.keptAside.empty());
    EXPECT_TRUE(fresh.pData.empty());
  }
  // Completing without a load reads the file first instead of writing over it.
  put(R"({"uniqueUser": {"book1": {"old": {"completed": true, "level": 3}}}})");
  // No load is called here, so completeGame has to read the file itself. Otherwise its save would
  // drop "old".
  ProgressManager unloaded;
  unloaded.completeGame("uniqueUser", "book1", "new", 1);
  EXPECT_EQ(unloaded.isGameCompleted("uniqueUser", "book1", "old"), 3);
  EXPECT_EQ(onDisk()["uniqueUser"]["book1"].size(), 2u);
}

TEST_F(ProgressTest, SaveReplacesTheFileWholeByRename) {
  pm.completeGame("uniqueUser", "book1", "g", 1);
  // A second name for the old file: a save written in place would change it as well.
  fs::create_hard_link(file(), file("old-link.json"));
  const std::string old = slurp(file());
  pm.completeGame("uniqueUser", "book1", "h", 3);
  // A rename points the name usersdata.json at a new file, so the old bytes live on under the
  // link.
  EXPECT_EQ(slurp(file("old-link.json")), old);
  EXPECT_EQ(onDisk()["uniqueUser"]["book1"]["h"]["level"], 3);
  EXPECT_EQ(documents(), (std::vector<std::string>{"old-link.json", "usersdata.json"}));  // no temporaries left
}

TEST_F(ProgressTest, FileThatCannotBeKeptAsideIsNeverOverwritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  put("{broken");
  // Without write permission on the folder nothing in it can be renamed or created, but the file
  // can still be read. So load sees the broken text and fails to move it.
  fs::permissions(env.dir("documents"), fs::perms::owner_read | fs::perms::owner_exec);
  pm.load();
  pm.completeGame("uniqueUser", "book1", "g", 1);
  // Permissions are given back before the checks, so the temporary folder can be cleaned up
  // afterwards.
  fs::permissions(env.dir("documents"), fs::perms::owner_all);
  EXPECT_TRUE(capture.contains("not saved"));
  EXPECT_EQ(slurp(file()), "{broken");
}

// A game item of a test, completed through the manager; the popup sees the file before the record.
class ProgressPopupTest : public ProgressTest {
 protected:
  // Notes in the fixture what the popup was given and what the file held at that moment. It keeps
  // a plain pointer to the fixture, which outlives the scene.
  struct Popup : pf::Scene {
    explicit Popup(ProgressPopupTest* t) : t_(t) {}
    void create(pf::SceneEvent& e) override {
      t_->popupParams = e.params;
      // An empty string means that nothing had been written yet.
      t_->fileAtPopup = fs::exists(t_->file()) ? t_->slurp(t_->file()) : "";
    }
    ProgressPopupTest* t_;
  };
  // A game item of no module, enough for the completion to read.
  struct TestGame : nolu::GameItem {
    pf::GroupPtr build(const std::string&, const nolu::XmlNodePtr&, const std::string&, pf::BaseDir,
                       nolu::SceneItem*) override {
      return pDisplayGroup;
    }
  };
  pf::Value popupParams;
  std::string fileAtPopup;
};

TEST_F(ProgressPopupTest, PopupOpensBeforeTheCompletionIsWritten) {
  pf::engine().scenes().registerScene("scenes.gamecompleted", [this] { return std::make_unique<Popup>(this); });
  nolu::BookManager books;
  // The manager takes the book's id from the global book manager and the game and level from the
  // item.
  books.pId = "book7";
  nolu::gBookManager = &books;
  TestGame game;
  game.pId = "gamescene3";
  game.pLevel = 2;
  pm.gameCompleted(&game, 120);
  // Cleared before the ASSERT below can leave the test early, since books is a local.
  nolu::gBookManager = nullptr;
  EXPECT_EQ(fileAtPopup, "");
  EXPECT_EQ(popupParams["score"].asNumber(), 120);
  // The value is held as a GameItem pointer, so it is asked for by that type and not as TestGame.
  EXPECT_EQ(popupParams["gameitem"].anyAs<nolu::GameItem*>(), static_cast<nolu::GameItem*>(&game));
  ASSERT_NE(pf::engine().scenes().overlay(), nullptr);
  EXPECT_EQ(pf::engine().scenes().overlay()->sceneName, "scenes.gamecompleted");
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book7", "gamescene3"), 2);
}

TEST_F(ProgressPopupTest, AGameEndingWhileItsSceneIsLeftGetsNoPopupAndStillCounts) {
  auto& scenes = pf::engine().scenes();
  scenes.registerScene("scenes.gamecompleted", [this] { return std::make_unique<Popup>(this); });
  nolu::BookManager books;
  books.pId = "book7";
  nolu::gBookManager = &books;
  // The game goes with its scene once the scene is hidden, as a book scene's items do.
  struct GameScene : pf::Scene {
    std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
    // The phase "did" comes when the scene is off the screen. From then on a pointer to the game
    // dangles.
    void hide(pf::SceneEvent& e) override {
      if (e.phase == pf::phase::did) game.reset();
    }
  };
  // Borrowed from the scene, and valid until its hide reaches "did".
  nolu::GameItem* game = nullptr;
  scenes.registerScene("game", [&] {
    auto s = std::make_unique<GameScene>();
    s->game->pId = "gamescene3";
    s->game->pLevel = 2;
    game = s->game.get();
    return s;
  });
  scenes.registerScene("menu", [] { return std::make_unique<pf::Scene>(); });
  scenes.gotoScene("game");
  pf::engine().advance(100);
  pf::SceneOptions fade;
  fade.effect = "fade";
  fade.time = 300;
  scenes.gotoScene("menu", fade);
  // The 300 ms fade is under way, so the completion below falls between the two scenes.
  ASSERT_TRUE(scenes.changingScene());
  pm.gameCompleted(game, 1);
  // The fade ends in here and the game is freed, so finishing the completion must not depend on
  // the item still being there.
  pf::engine().advance(1000);
  nolu::gBookManager = nullptr;
  // Still nil, as the popup's create did not run. The record was made all the same.
  EXPECT_TRUE(popupParams.isNil());
  EXPECT_EQ(scenes.overlay(), nullptr);
  EXPECT_EQ(pm.isGameCompleted("uniqueUser", "book7", "gamescene3"), 2);
}

}  // namespace
