#pragma once
// A small book opened in the book editor: written at test time into a temporary resource
// folder with the editor's own toolbar layout, the app started over it in editing mode, and
// helpers to select, drag, save and read back what was saved.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/editor/itemswindow.h"
#include "core/booksystem/editor/transformationwindow.h"
#include "core/booksystem/editor/transitionswindow.h"
#include "core/booksystem/scenes/bookscene.h"
#include "core/booksystem/scenes/editorscene.h"
#include "core/booksystem/triggersmanager.h"
#include "main/main.h"
#include "platform/alert.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "../soundtestkit.h"
#include "support/png.h"
#include "support/screenfixture.h"
#include "support/tempfolders.h"

namespace editortest {

namespace fs = std::filesystem;
using nolu::testing::writeFile;

// Scene e1: a background, a 200 x 100 box at (100, 100) whose file is its text, a picture with
// a transition "spin", a group of two and a picture placed from the device's edges; scene e2
// stays as it is.
inline const char* kBook = R"BOOK(<?xml version="1.0"?>
<book id="book1">
  <scenes>
    <scene id="e1" type="bookscene" actions="enterScene:(testLog,[e1])">
      <pages><page id="p1" bound1="0" bound2="1332"/></pages>
      <layers>
        <layer id="back" deep="0">
          <item type="image" id="bg" left="666" top="480" width="1332" height="960">bg.png</item>
        </layer>
        <layer id="front" deep="1">
          <item type="image" id="box" left="100" top="100" width="200" height="100" actions="tap:(testLog,[box])">bg.png</item>
          <item type="image" id="pic" left="700" top="500" width="80" height="80"><file>bg.png</file><transitions><transition id="spin" x="900" y="520" rotation="45" time="300"/></transitions></item>
          <item type="group" id="grp" left="1000" top="300">
            <item type="image" id="a" left="0" top="0" width="40" height="40">bg.png</item>
            <item type="image" id="b" left="60" top="0" width="40" height="40">bg.png</item>
          </item>
          <item type="image" id="corner" fromdeviceright="200" fromdevicetop="400" width="20" height="20">bg.png</item>
        </layer>
      </layers>
    </scene>
    <scene id="e2" type="bookscene">
      <layers><layer id="l" deep="1"><item type="image" id="other" left="10" top="20" width="30" height="40">bg.png</item></layer></layers>
    </scene>
  </scenes>
</book>
)BOOK";

inline std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EditorFixture : public ::testing::Test, public nolu::testing::ScreenFixture {
 public:
  void SetUp() override {
    env = std::make_unique<nolu::testing::AudioEngine>();
    res = env->dir("resource");
    docs = env->dir("documents");
    writeFile(res / "book1" / "scenes.xml", kBook);
    nolu::testing::solidPng(res / "book1" / "bg.png", 4, 4);
    // The editor's own layout from the source tree, with a picture for every file it names.
    const fs::path toolbar = fs::path(NOLU_SOURCE_DIR) / "resource/editor/toolbar/toolbar.xml";
    const std::string text = readText(toolbar);
    writeFile(res / "editor/toolbar/toolbar.xml", text);
    for (std::size_t at = text.find("<file>"); at != std::string::npos; at = text.find("<file>", at + 1)) {
      const std::size_t end = text.find("</file>", at);
      nolu::testing::solidPng(res / "editor" / text.substr(at + 6, end - at - 6), 4, 4);
    }
    for (const char* p : {"anchorpoint.png", "itemswindowbg.png", "transwindowbg.png", "transitionswindowbg.png",
                          "anchorbutton.png", "anchorbutton_sel.png", "scalelink.png", "scalelink_sel.png",
                          "lockbutton.png", "lockbutton_sel.png", "visiblebutton.png", "visiblebutton_sel.png",
                          "plusbutton.png", "minusbutton.png", "playbutton.png", "layericon.png", "folder.png"})
      nolu::testing::solidPng(res / "editor" / p, 4, 4);
    nolu::testing::solidPng(res / "okbutton.png", 4, 4);
    nolu::testing::solidPng(res / "editor/slidersheet.png", 60, 12);
    pf::LaunchOptions o;
    o.debug = true;
    o.locale = "en_US";
    o.editing = true;
    nolu::startApp(o);
    nolu::gConfig->pEditingMode = true;
    nolu::actionCallbacks()["testLog"] = [this](nolu::TriggersManager&, nolu::TriggerSource*,
                                                const nolu::ActionRecord& rec, const pf::Event*) {
      log.push_back(rec.event + ":" + (rec.source ? rec.source->idOr("") : ""));
    };
    advance(1000);
    nolu::gBookManager->loadFromFile("scenes.xml", "book1/", pf::BaseDir::Resource);
    ASSERT_EQ(nolu::gBookManager->pScenes.size(), 2u);
    original = nolu::XmlParser().toString(*nolu::gBookManager->pBookXML->child("book"));
  }
  void TearDown() override {
    nolu::actionCallbacks().erase("testLog");
    nolu::stopApp();
    env.reset();
  }

  nolu::EditorScene* open(const std::string& id = "e1") {
    nolu::gBookManager->gotoScene(id);
    advance(1000);
    return editor();
  }
  nolu::EditorScene* editor() { return dynamic_cast<nolu::EditorScene*>(sm().currentScene()); }
  nolu::SceneItem* item(const std::string& id) {
    for (auto* layer : editor()->getLayers())
      if (auto* it = layer->getItemById(id)) return it;
    ADD_FAILURE() << "no item " << id;
    return nullptr;
  }
  pf::Point centre(const pf::DisplayObject& o) {
    const pf::Bounds b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // A point of the item away from its centre, where the anchor marker lies.
  pf::Point grip(const nolu::SceneItem& it) {
    const pf::Bounds b = it.pDisplayGroup->contentBounds();
    return {b.xMin + (b.xMax - b.xMin) * 0.3, (b.yMin + b.yMax) / 2};
  }
  // A finger down at `from`, moved in steps by (dx, dy), lifted.
  void drag(pf::Point from, double dx, double dy) {
    auto& eng = pf::engine();
    eng.injectTouch("began", from.x, from.y);
    for (int i = 1; i <= 4; ++i) eng.injectTouch("moved", from.x + dx * i / 4, from.y + dy * i / 4);
    eng.injectTouch("ended", from.x + dx, from.y + dy);
  }
  nolu::TransformationWindow& transformation() {
    return *dynamic_cast<nolu::TransformationWindow*>(editor()->window("transformationwindow"));
  }
  nolu::TransitionsWindow& transitions() {
    return *dynamic_cast<nolu::TransitionsWindow*>(editor()->window("transitionswindow"));
  }
  nolu::ItemsWindow& items() { return *dynamic_cast<nolu::ItemsWindow*>(editor()->window("itemswindow")); }
  // The book as saved, and the same book read back.
  fs::path savedFile() const { return docs / "book1" / "scenes.xml"; }
  nolu::XmlNodePtr reload() const {
    auto root = nolu::XmlParser().ParseXmlText(readText(savedFile()));
    return root ? root->child("book") : nullptr;
  }
  // The element of that id in a book (depth first).
  static nolu::XmlNodePtr find(const nolu::XmlNodePtr& node, const std::string& id) {
    if (!node) return nullptr;
    if (node->attrOr("id") == id) return node;
    for (const auto& c : node->children())
      if (auto f = find(c, id)) return f;
    return nullptr;
  }

  pf::PrintCapture capture;
  std::unique_ptr<nolu::testing::AudioEngine> env;
  fs::path res, docs;
  std::string original;
  std::vector<std::string> log;
};

}  // namespace editortest
