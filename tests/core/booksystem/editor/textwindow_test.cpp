/*
 * Tests the text window by selecting scene items built from XML, editing them through fields,
 * language tabs, the text area and the colour picker, and comparing the item's element and its
 * rebuilt text with what the window shows. The fixture builds the window from the real layout file
 * over a fake host. An item has to be selected before an edit has a target; one-line fields end
 * with the return key, while the text area ends when it loses the focus.
 */
#include "core/booksystem/editor/textwindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/booksystem/editor/colorpicker.h"
#include "core/booksystem/layertestkit.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "platform/mesh.h"
#include "platform/text.h"
#include "platform/textfield.h"

using namespace nolu;

namespace {

// The editor scene as the window sees it: the window uses none of its services.
struct FakeHost : EditorHost {
  SceneItem* getSelectedItem() override { return nullptr; }
  void selectItem(SceneItem*) override {}
  const std::vector<SceneLayer*>& getLayers() override { return layers; }
  XmlNodePtr getSceneXML() override { return nullptr; }
  TriggersManager* getTriggersManager() override { return nullptr; }
  pf::Group* editorView() override { return view.get(); }
  void transportSelectedItem(double, double) override {}
  void scaleSelectedItem(double, double) override {}
  void rotateSelectedItem(double) override {}
  void setAlphaSelectedItem(double) override {}
  void setBlendModeSelectedItem(const std::string&) override {}
  void changeSelectedItemAnchorPoints(double, double) override {}
  void modifyTransitionXML(SceneItem*, const std::string&, const std::string&) override {}
  std::vector<SceneLayer*> layers;
  // Set by the fixture. The missing-layout test leaves it unset, so editorView() returns null
  // there.
  pf::GroupPtr view;
};

// Attributes in their order, "name=value" joined by blanks.
std::string attrs(const XmlNode& el) {
  std::string out;
  for (const auto& a : el.attributes()) out += (out.empty() ? "" : " ") + std::string(a.name) + "=" + std::string(a.value);
  return out;
}

class TextWindowTest : public layertest::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    std::filesystem::create_directories(dir.path() / "editor/textwindow");
    // The layout comes from the source tree, so the tests follow the real file. The pictures are
    // plain ones made to size: the tabs' width of 45 returns in the position of the second tab.
    std::filesystem::copy_file(std::string(NOLU_SOURCE_DIR) + "/resource/editor/textwindow/textwindow.xml",
                               dir.path() / "editor/textwindow/textwindow.xml");
    for (const char* tab : {"editor/unselectedtab.png", "editor/tabselected.png"})
      nolu::testing::solidPng(dir.file(tab), 45, 18);
    nolu::testing::solidPng(dir.file("editor/textwindow/background.png"), 384, 262);
    // The editor's view lies under the scenes' top layer, where the picker opens.
    host.view = pf::newGroup();
    pf::engine().stage()->insertAt(0, host.view);
    window = std::make_unique<TextWindow>(&host);
    window->build();
    host.view->insert(window->pDisplayGroup);
  }
  void TearDown() override {
    // The window goes first, then a picker that a test left open, and last the focus, so that
    // nothing carries over to the next test.
    window.reset();
    ColorPicker::dismiss();
    pf::setKeyboardFocus(nullptr);
  }
  // A scene layer with the given items; the item of that id.
  SceneItem* item(const std::string& items, const std::string& id = "t") {
    return build("<layer>" + items + "</layer>").getItemById(id);
  }
  // The extra attributes follow type, id, left and top, and the expected strings in the tests
  // depend on that order.
  SceneItem* simple(const std::string& attributes, const std::string& inner = "<translation lang='en'>Hi</translation>") {
    return item("<item type='simpletext' id='t' left='100' top='100' " + attributes + ">" + inner + "</item>");
  }
  // Types into a field as the user does: a tap on it, the text, the return key.
  static void typeInto(TextFieldItem* field, const std::string& text) {
    ASSERT_TRUE(field);
    field->onEditText();
    pf::injectTextInput(text);
    pf::injectEditKey("return");
  }
  static std::string fieldText(TextFieldItem* f) { return f->getText().asString(); }
  // Opens the picker from a square and closes it at once by its backdrop.
  void pickUnchanged(pf::Rect& square) {
    const auto b = square.contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    // A few frames have to pass before the picker counts as open, and again after the tap at (3,
    // 3), which hits the backdrop near the corner, before it is gone.
    for (int i = 0; i < 3; ++i) pf::engine().advance(17);
    ASSERT_TRUE(ColorPicker::open());
    pf::engine().tap(3, 3);
    for (int i = 0; i < 3; ++i) pf::engine().advance(17);
  }

  // Declared before the window, which is built with its address, so that it is destroyed after the
  // window.
  FakeHost host;
  std::unique_ptr<TextWindow> window;
};

// Distance and switch are written as a pair. A distance of 4 gives shadow=1 and shadowdistance=4;
// 0 or letters give shadow=0 and remove a distance that was there, such as 8. Letters in the
// outline field become 0, but the font size is stored as typed, even "big".
TEST_F(TextWindowTest, FieldEditsWriteTheTextElement) {
  struct Case {
    const char* name;
    const char* attributes;  // of the item before, as XML
    TextFieldItem* TextWindow::*field;
    const char* typed;
    const char* after;  // every attribute after, in order
  };
  const std::vector<Case> cases{
      {"shadow 4 added last", "width='200' shadow='0'", &TextWindow::pShadowDistanceTextField, "4",
       "type=simpletext id=t left=100 top=100 width=200 shadow=1 shadowdistance=4"},
      {"shadow 0 without distance", "shadow='1'", &TextWindow::pShadowDistanceTextField, "0",
       "type=simpletext id=t left=100 top=100 shadow=0"},
      {"shadow letters", "shadow='1' shadowdistance='8'", &TextWindow::pShadowDistanceTextField, "abc",
       "type=simpletext id=t left=100 top=100 shadow=0"},
      {"outline letters", "stroke='3'", &TextWindow::pStrokeTextField, "xy",
       "type=simpletext id=t left=100 top=100 stroke=0"},
      {"outline 2", "", &TextWindow::pStrokeTextField, "2", "type=simpletext id=t left=100 top=100 stroke=2"},
      {"font size as typed", "fontsize='20'", &TextWindow::pFontSizeTextField, "big",
       "type=simpletext id=t left=100 top=100 fontsize=big"},
      {"font", "", &TextWindow::pFontTextField, "CoopBlack", "type=simpletext id=t left=100 top=100 font=CoopBlack"},
  };
  // Each row builds a new item and selects it, so no attribute carries over from the row before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* it = dynamic_cast<SimpleTextItem*>(simple(c.attributes));
    ASSERT_TRUE(it);
    window->selectItem(it);
    typeInto(window.get()->*c.field, c.typed);
    EXPECT_EQ(attrs(*it->pItemXML), c.after);
    // Rebuilt from the element at once, and a text that is no number still builds.
    ASSERT_TRUE(it->pMultiLineText);
    EXPECT_EQ(it->pMultiLineText->text(), "Hi");
    // The shadow is a text object of its own and must exist exactly when the switch is on.
    // Searching for "shadow=1" cannot match "shadowdistance=4", since the character after "shadow"
    // differs.
    EXPECT_EQ(it->pMultiLineTextShadow != nullptr, std::string(c.after).find("shadow=1") != std::string::npos);
  }
}

TEST_F(TextWindowTest, FieldsShowTheElementOrTheDefaults) {
  // With the shadow off, the stored distance 8 and angle 45 are shown as 0. Attributes that are
  // absent show their defaults: 12 for the font size and 0 for the width.
  window->selectItem(simple("shadow='0' shadowdistance='8' shadowangle='45' font='CoopBlack'"));
  EXPECT_EQ(fieldText(window->pShadowDistanceTextField), "0");
  EXPECT_EQ(fieldText(window->pShadowAngleTextField), "0");
  EXPECT_EQ(fieldText(window->pFontTextField), "CoopBlack");
  EXPECT_EQ(fieldText(window->pFontSizeTextField), "12");
  EXPECT_EQ(fieldText(window->pWidthTextField), "0");
  EXPECT_EQ(window->pColorRectangle->fill.a, 0.f);  // no colour: transparent
  EXPECT_FALSE(window->pNoItemsGroup->isVisible);

  // An image has no text to edit, so the window must clear what the previous item left: tabs,
  // field texts, colour squares and the text label.
  auto* image = item("<item type='image' id='pic' left='10' top='10'><file>red.png</file></item>", "pic");
  ASSERT_TRUE(image);
  window->selectItem(simple("shadow='1' shadowdistance='8' color='#FF0000' strokecolor='#00FF00'"));
  EXPECT_EQ(fieldText(window->pShadowDistanceTextField), "8");
  EXPECT_EQ(window->pColorRectangle->fill, (pf::Color{1, 0, 0, 1}));
  window->selectItem(image);
  EXPECT_TRUE(window->pNoItemsGroup->isVisible);
  EXPECT_EQ(window->pTabs.size(), 0u);
  for (auto* f : {window->pFontTextField, window->pFontSizeTextField, window->pWidthTextField,
                  window->pHeightTextField, window->pStrokeTextField, window->pShadowDistanceTextField,
                  window->pShadowAngleTextField})
    EXPECT_EQ(fieldText(f), "-");
  EXPECT_EQ(window->pColorRectangle->fill.a, 0.f);
  EXPECT_EQ(window->pStrokeColorRectangle->fill.a, 0.f);
  EXPECT_EQ(window->pFakeTextArea->text(), "");
  // The cover takes the taps: the squares under it open nothing.
  const auto b = window->pColorRectangle->contentBounds();
  pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FALSE(ColorPicker::open());
}

TEST_F(TextWindowTest, TabsKeepTheLastLanguage) {
  const std::string three = "<translation lang='en'>Hi</translation><translation lang='es'>Hola</translation>"
                            "<translation lang='fr'>Salut</translation>";
  auto* first = simple("", three);
  window->selectItem(first);
  // Tabs count from 1 and 0 stands for no tab, so tab n is found at pTabs[n - 1].
  EXPECT_EQ(window->pSelectedTab, 1);  // nothing chosen yet: the first
  ASSERT_EQ(window->pTabs.size(), 3u);
  EXPECT_EQ(window->pTabs[1].group->name, "tabes");
  // The first tab stands at 33 and each is 45 wide, which puts the second at 78.
  EXPECT_EQ(window->pTabs[1].group->x, 33 + 45);
  pf::engine().tap(window->pDisplayGroup->x + 33 + 45, window->pDisplayGroup->y + 31);
  EXPECT_EQ(window->pSelectedTab, 2);
  EXPECT_EQ(window->pFakeTextArea->text(), "Hola");
  EXPECT_EQ(dynamic_cast<SimpleTextItem*>(first)->pMultiLineText->text(), "Hola");  // shown at once
  EXPECT_TRUE(window->pTabs[1].pSelected->isVisible);
  EXPECT_FALSE(window->pTabs[0].pSelected->isVisible);
  EXPECT_EQ(window->pTabs[1].pText->fill, (pf::Color{1, 1, 1, 1}));

  struct Case {
    std::string inner;
    int tab;
    std::string text;
  };
  // "es" was chosen above. The first text has it as its second tab; the next has no "es" and falls
  // back to its first tab, "fr"; the last has no translation at all and gives tab 0 with an empty
  // label.
  for (const Case& c : {Case{three, 2, "Hola"},
                        Case{"<translation lang='fr'>Salut</translation><translation lang='en'>Hi</translation>", 1, "Salut"},
                        Case{"", 0, ""}}) {
    // Dropping the selection in between shows that the language is remembered by the window and
    // not taken from the item selected before.
    window->selectItem(nullptr);
    window->selectItem(simple("", c.inner));
    EXPECT_EQ(window->pSelectedTab, c.tab) << c.inner;
    EXPECT_EQ(window->pFakeTextArea->text(), c.text) << c.inner;
  }
  // The first tab shown on the text without "es" counts as the language chosen last.
  window->selectItem(simple("", three));
  // That language is "fr", the third tab here. The text without translations that came in between
  // did not wipe it out.
  EXPECT_EQ(window->pSelectedTab, 3);
}

TEST_F(TextWindowTest, TypedTextGoesToTheTabAndShowsLive) {
  auto* t = dynamic_cast<SimpleTextItem*>(
      simple("", "<translation lang='en'>Hi</translation><translation lang='es'>Hola</translation>"));
  window->selectItem(t);
  window->selectTab(2);
  // The label stands in for the text area until it is tapped; the tap brings up the real field on
  // the same text.
  const auto label = window->pFakeTextArea->contentBounds();
  pf::engine().tap((label.xMin + label.xMax) / 2, (label.yMin + label.yMax) / 2);
  ASSERT_EQ(pf::keyboardFocus(), window->pTextArea.get());
  EXPECT_TRUE(window->pTextArea->isVisible);
  // Typing continues after the text already there, whereas in the one-line fields it replaces the
  // old value.
  pf::injectTextInput(" amigo");
  EXPECT_EQ(t->pMultiLineText->text(), "Hola amigo");  // live
  pf::injectEditKey("return");
  pf::injectTextInput("!");
  EXPECT_EQ(pf::keyboardFocus(), window->pTextArea.get());  // a line break, not the end
  pf::engine().tap(window->pDisplayGroup->x + 5, window->pDisplayGroup->y + 255);  // outside the box
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_FALSE(window->pTextArea->isVisible);
  EXPECT_EQ(window->pFakeTextArea->text(), "Hola amigo\n!");
  // The translations are read by position: the second, "es", takes the new text with its line
  // break, and "en" must stay as it was.
  EXPECT_EQ(t->pItemXML->childList("translation")[1]->valueOr(), "Hola amigo\n!");
  EXPECT_EQ(t->pItemXML->childList("translation")[0]->valueOr(), "Hi");
}

// For a foldable text the edits go to its paragraph element. The item's own attributes are saved
// first, so that any attribute written to the wrong element shows up in the comparison.
TEST_F(TextWindowTest, FoldableTextWritesItsParagraphOnly) {
  auto* f = dynamic_cast<FoldableText*>(item(
      "<item type='foldabletext' id='t' left='100' top='100'><paragraph width='300' color='#112233'>"
      "<translation lang='en'>Once</translation></paragraph></item>"));
  ASSERT_TRUE(f);
  const std::string before = attrs(*f->pItemXML);
  window->selectItem(f);
  EXPECT_FALSE(window->pNoItemsGroup->isVisible);
  typeInto(window->pShadowDistanceTextField, "4");
  typeInto(window->pFontSizeTextField, "20");
  // The colour is made of digits, so writing it back in upper case leaves it the same.
  pickUnchanged(*window->pColorRectangle);
  EXPECT_EQ(attrs(*f->pItemXML), before);
  EXPECT_EQ(attrs(*f->pItemXML->child("paragraph")), "width=300 color=#112233 shadow=1 shadowdistance=4 fontsize=20");
  // The new size has to reach the text on the scene as well, which shows that the item was
  // rebuilt.
  ASSERT_TRUE(f->pText);
  EXPECT_EQ(f->pText->fontSize(), 20);

  // Without a paragraph there is nothing to edit: the cover, and no failure.
  window->selectItem(item("<item type='foldabletext' id='bare' left='1' top='1'/>", "bare"));
  EXPECT_TRUE(window->pNoItemsGroup->isVisible);
  EXPECT_EQ(window->pSelectedItem, nullptr);
}

TEST_F(TextWindowTest, PickerWritesColoursInUpperCaseAndLeavesAbsentOnesAbsent) {
  auto* t = dynamic_cast<SimpleTextItem*>(simple("color='#ff8000'"));
  window->selectItem(t);
  // Closing the picker without a choice still writes the colour back, here in upper case. The 80
  // in the middle is 128, hence the green part of 128 / 255 in the fill.
  pickUnchanged(*window->pColorRectangle);
  EXPECT_EQ(t->pItemXML->attrOr("color"), "#FF8000");
  EXPECT_EQ(t->pMultiLineText->fill, (pf::Color{1, 128 / 255.f, 0, 1}));

  auto* white = dynamic_cast<SimpleTextItem*>(simple(""));
  window->selectItem(white);
  // With no attribute there is no colour to write back. If the picker stored a value for the
  // transparent square, the item would gain a colour it never had.
  pickUnchanged(*window->pColorRectangle);
  pickUnchanged(*window->pStrokeColorRectangle);
  EXPECT_FALSE(white->pItemXML->hasAttr("color"));  // the text stays white, not black
  EXPECT_FALSE(white->pItemXML->hasAttr("strokecolor"));
  EXPECT_EQ(white->pMultiLineText->fill, (pf::Color{1, 1, 1, 1}));
  EXPECT_EQ(window->pColorRectangle->fill.a, 0.f);

  // A colour picked on the square is written and shown.
  const auto b = window->pColorRectangle->contentBounds();
  pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  for (int i = 0; i < 3; ++i) pf::engine().advance(17);
  auto* p = ColorPicker::open();
  ASSERT_TRUE(p);
  // The square's origin is its centre and y grows downwards, so this is one unit inside the bottom
  // left corner. That corner stands for black, which gives #000000.
  const pf::Point bottomLeft = p->square->localToContent(-p->s / 2 + 1, p->s / 2 - 1);
  pf::engine().tap(bottomLeft.x, bottomLeft.y);
  pf::engine().tap(3, 3);
  EXPECT_EQ(white->pItemXML->attrOr("color"), "#000000");
  EXPECT_EQ(window->pColorRectangle->fill, (pf::Color{0, 0, 0, 1}));
}

TEST_F(TextWindowTest, FieldsGiveUpTheFocusUnderOverlaysAndThePicker) {
  auto* t = dynamic_cast<SimpleTextItem*>(simple(""));
  window->selectItem(t);
  window->pWidthTextField->onEditText();
  pf::injectTextInput("250");
  window->toggleTextFields(false);  // an overlay covers the editor
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_EQ(t->pItemXML->attrOr("width"), "250");  // the edit ended and was kept
  // The call returns false when no field takes the text, which proves that the focus is really
  // gone.
  EXPECT_FALSE(pf::injectTextInput("9"));

  window->onEditTextArea();
  ASSERT_EQ(pf::keyboardFocus(), window->pTextArea.get());
  // Opening the picker must end an edit in the text area as well, so that keys do not reach the
  // text while a colour is being chosen.
  window->onChangeColor();
  EXPECT_EQ(pf::keyboardFocus(), nullptr);
  EXPECT_TRUE(ColorPicker::open());
  window->destroy();  // the editor goes: so does its picker
  EXPECT_FALSE(ColorPicker::open());
}

// The resource directory is empty, so the layout file cannot be found. The window must still build
// a group with the cover on it, and selecting a text item that would otherwise be editable must
// change nothing.
TEST(TextWindowLayout, MissingLayoutShowsTheCover) {
  nolu::testing::TempDir dir;
  pf::EngineOptions o;
  o.resourceDir = dir.path().string();
  // There is no fixture behind this test, so it has to reset the engine and register the modules
  // itself before building anything.
  pf::resetEngine(o);
  registerModules();
  FakeHost host;
  TextWindow w(&host);
  w.build();
  ASSERT_TRUE(w.pDisplayGroup);
  EXPECT_TRUE(w.pNoItemsGroup->isVisible);
  SceneLayer layer;
  layer.build(nolu::testing::xml("<layer><item type='simpletext' id='t'/></layer>"), "s", nullptr, "");
  w.selectItem(layer.getItemById("t"));
  EXPECT_TRUE(w.pNoItemsGroup->isVisible);
  EXPECT_EQ(w.pSelectedItem, nullptr);
}

}  // namespace
