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

}  // namespace
