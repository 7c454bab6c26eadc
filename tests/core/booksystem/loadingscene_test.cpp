// The loading scene's routing: the module of the scene's type, the editor in editing mode, and
// an unknown type that leaves the app usable.
#include "bookfixture.h"
#include "core/booksystem/scenes/loadingscene.h"

namespace {

using booktest::BookFixture;
using nolu::LoadingScene;

struct EditorStub : pf::Scene {
  void create(pf::SceneEvent& e) override {
    auto xml = e.params["sceneXML"].anyAs<nolu::XmlNodePtr>();
    opened = xml ? xml->attrOr("id") : "";
  }
  static inline std::string opened;
};

TEST_F(BookFixture, AnUnknownTypeIsReportedAndTheBookStillOpensScenes) {
  open("s1");
  capture.clear();
  nolu::gBookManager->gotoScene("sx");
  pf::engine().advance(1000);
  EXPECT_TRUE(capture.contains("[Loading Scene] - Error: Scene type not available: nosuch"));
  EXPECT_EQ(sm().currentName(), LoadingScene::kName);
  auto* s = open("s2");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->pId.value_or(""), "s2");
  EXPECT_EQ(sm().getScene(LoadingScene::kName), nullptr);
}

TEST_F(BookFixture, EditingModeOpensTheEditorUnlessForcedNot) {
  sm().registerScene(LoadingScene::kEditorScene, [] { return std::make_unique<EditorStub>(); });
  nolu::gConfig->pEditingMode = true;
  EditorStub::opened.clear();
  open("s2");
  EXPECT_EQ(sm().currentName(), LoadingScene::kEditorScene);
  EXPECT_EQ(EditorStub::opened, "s2");
  nolu::gBookManager->gotoScene("s1", true);
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(scene()->pId.value_or(""), "s1");
  // Back into the editor: it is built anew for the scene asked for.
  EditorStub::opened.clear();
  open("s3");
  EXPECT_EQ(sm().currentName(), LoadingScene::kEditorScene);
  EXPECT_EQ(EditorStub::opened, "s3");
}

TEST_F(BookFixture, OpeningTheSceneShownBuildsItAnew) {
  auto* first = open("s1");
  ASSERT_NE(first, nullptr);
  first->changePage(1400, false);
  glide(first);
  auto* again = open("s1");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->scroll(), 0);
  EXPECT_EQ(again->pagesManager()->pCurrentPage, again->pagesManager()->pPages[0].get());
}

TEST_F(BookFixture, WithoutASceneTheLoadingScreenStays) {
  pf::SceneOptions o;
  o.params = pf::Record{};
  sm().gotoScene(LoadingScene::kName, o);
  pf::engine().advance(500);
  EXPECT_EQ(sm().currentName(), LoadingScene::kName);
}

// A second request while the first is on its way (fading into the loading screen, waiting on
// it, or fading into the first target): the later one is shown, whichever scenes and whenever,
// and the book manager's record is the scene shown.
struct LateRequest {
  const char* first;
  const char* second;
  double gapMs;
};

class LateRequests : public BookFixture, public ::testing::WithParamInterface<LateRequest> {};

TEST_P(LateRequests, TheLaterIsShownAndRecorded) {
  const auto c = GetParam();
  auto& bm = *nolu::gBookManager;
  open("s1");
  bm.gotoScene(c.first);
  pf::engine().advance(c.gapMs);
  bm.gotoScene(c.second);
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_FALSE(sm().inTransition());
  EXPECT_EQ(scene()->pId.value_or(""), c.second);
  EXPECT_EQ(bm.getCurrentSceneName().value_or(""), c.second);
  EXPECT_EQ(sm().getScene(LoadingScene::kName), nullptr);
  // "next" goes on from the scene shown: s3 is the last one, s2 is followed by sx.
  EXPECT_EQ(bm.gotoNextScene(), std::string(c.second) == "s3");
}

INSTANTIATE_TEST_SUITE_P(Orders, LateRequests,
                         ::testing::Values(LateRequest{"s2", "s3", 0}, LateRequest{"s3", "s2", 0},
                                           LateRequest{"s2", "s3", 50}, LateRequest{"s3", "s2", 50},
                                           LateRequest{"s2", "s3", 180}, LateRequest{"s3", "s2", 180},
                                           LateRequest{"s2", "s3", 250}, LateRequest{"s3", "s2", 250}));

// A scene whose opening events ask for another scene: that scene follows and is the one shown.
TEST_F(BookFixture, ASceneAskedForByOpeningEventsFollows) {
  booktest::writeFile(env->dir("resource") / "book2" / "scenes.xml", R"BK(<book id="book2"><scenes>
    <scene id="a" type="bookscene" actions="enterScene:(testLog,[a]);enterScene:(gotoScene,[a],[c])"/>
    <scene id="b" type="bookscene"/>
    <scene id="c" type="bookscene" actions="enterScene:(testLog,[c])"/>
  </scenes></book>)BK");
  auto& bm = *nolu::gBookManager;
  bm.loadFromFile("scenes.xml", "book2/", pf::BaseDir::Resource);
  ASSERT_EQ(bm.pScenes.size(), 3u);
  open("a");
  pf::engine().advance(1000);
  ASSERT_NE(scene(), nullptr);
  EXPECT_FALSE(sm().inTransition());
  EXPECT_EQ(scene()->pId.value_or(""), "c");
  EXPECT_EQ(bm.getCurrentSceneName().value_or(""), "c");
  EXPECT_EQ(log, (std::vector<std::string>{"enterScene", "enterScene"}));
  EXPECT_EQ(sm().getScene(LoadingScene::kName), nullptr);
  EXPECT_TRUE(bm.gotoNextScene());
}

}  // namespace
