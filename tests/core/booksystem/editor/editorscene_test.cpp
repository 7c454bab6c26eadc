// The book editor on the virtual clock: the scene built as the book scene builds it, its
// toolbar and windows, selection, the gestures and every edit written into the book, then
// saved, read back and compared.
#include <cmath>

#include "editorfixture.h"
#include "core/booksystem/editor/editorvalues.h"
#include "core/booksystem/editor/nameinputoverlay.h"
#include "platform/dashedoutline.h"
#include "platform/slider.h"
#include "platform/textfield.h"

namespace {

using editortest::EditorFixture;
using nolu::EditorScene;
using nolu::numberText;
using nolu::XmlNodePtr;

// Passed for one axis of a move or scale, NaN leaves that axis alone: moving to (100.25, NaN)
// changes left and keeps top.
const double kNaN = std::nan("");

// A fresh editor holds two layers, nothing selected and its six windows built but hidden, so later
// tests can reach any window before it has been shown.
TEST_F(EditorFixture, OpensTheBookSceneUnderItsToolbarWithTheWindowsHiddenAndTriggersLive) {
  auto* e = open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(sm().currentName(), EditorScene::kName);
  EXPECT_EQ(e->getLayers().size(), 2u);
  ASSERT_NE(e->toolbar(), nullptr);
  // The log holds exactly one entry: opening the editor runs the scene's own enterScene action
  // once and nothing else.
  EXPECT_EQ(log, (std::vector<std::string>{"enterScene:e1"}));
  for (const char* w : {"itemswindow", "transformationwindow", "transitionswindow", "sequencerwindow", "eventswindow",
                        "textwindow"}) {
    ASSERT_NE(e->window(w), nullptr) << w;
    EXPECT_EQ(e->window(w)->pDisplayGroup->name, w);
    EXPECT_FALSE(e->window(w)->pDisplayGroup->isVisible) << w;
  }
  // The toolbar lies above the scene and every window above the toolbar.
  const int bar = e->view->indexOf(e->toolbar()->pDisplayGroup.get());
  EXPECT_GT(bar, e->view->indexOf(e->pDisplayGroup.get()));
  EXPECT_GT(e->view->indexOf(e->window("itemswindow")->pDisplayGroup.get()), bar);
  EXPECT_EQ(e->getSelectedItem(), nullptr);
  EXPECT_FALSE(e->dense());
}

// The button, its marker and the window must change together. The text field is checked apart from
// the window's group, because hiding the group alone would not prove that the field's own flag
// followed.
TEST_F(EditorFixture, AWindowButtonShowsThenHidesItsWindowWithItsMarkerAndFields) {
  auto* e = open();
  // The marker's id is the button's id with _sel added.
  auto* marker = e->toolbar()->getItemById("transitionsbutton_sel");
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->pDisplayGroup->isVisible);
  auto& w = *e->window("transitionswindow")->pDisplayGroup;
  ASSERT_TRUE(tap("transitionsbutton"));
  EXPECT_TRUE(marker->pDisplayGroup->isVisible);
  EXPECT_TRUE(w.isVisible);
  EXPECT_TRUE(transitions().field("time")->isVisible);
  ASSERT_TRUE(tap("transitionsbutton"));
  EXPECT_FALSE(marker->pDisplayGroup->isVisible);
  EXPECT_FALSE(w.isVisible);
  EXPECT_FALSE(transitions().field("time")->isVisible);
  // The windows bar hides and shows its buttons.
  ASSERT_TRUE(tap("windowsbarbutton"));
  EXPECT_FALSE(e->toolbar()->getItemById("windowsbar")->pDisplayGroup->isVisible);
}

// Selecting must not swallow the tap: the item's own action still runs, so the last log entry is
// tap:box.
TEST_F(EditorFixture, ATapSelectsTheItemAndStillRunsItsTapActions) {
  auto* e = open();
  auto* box = item("box");
  pf::Point c = centre(*box->pDisplayGroup);
  pf::engine().tap(c.x, c.y);
  EXPECT_EQ(e->getSelectedItem(), box);
  EXPECT_EQ(log.back(), "tap:box");
  ASSERT_NE(box->pStroke, nullptr);
  EXPECT_EQ(box->pStroke->color(), (pf::Color{1, 1, 1, 1}));
  // The outline reports the item's own width, 200, not a size grown by the stroke.
  EXPECT_DOUBLE_EQ(box->pStroke->outlineWidth(), 200);
  ASSERT_NE(box->pAnchorPoint, nullptr);
  // The outline and the marker leave the item's size as it was.
  EXPECT_DOUBLE_EQ(box->pDisplayGroup->width(), 200);
  EXPECT_EQ(transformation().selectedItemText(), "box");
  // The anchor buttons count from 1 at the top left, so 5 is the middle one and stands for the
  // centre anchor that box starts with.
  EXPECT_EQ(transformation().markedAnchor(), 5);
  // A tap on an item of a group selects that item; the previous one loses its marks.
  auto* a = item("a");
  c = centre(*a->pDisplayGroup);
  pf::engine().tap(c.x, c.y);
  EXPECT_EQ(e->getSelectedItem(), a);
  EXPECT_EQ(box->pStroke, nullptr);
  EXPECT_EQ(box->pAnchorPoint, nullptr);
  // The outline marches.
  const double before = a->pStroke->march();
  advance(500);
  EXPECT_GT(a->pStroke->march(), before);
}

// A lock works both ways: it drops the present selection, and it makes a later tap on the item
// select nothing.
TEST_F(EditorFixture, LockingTheSelectedItemClearsTheSelectionAndKeepsItUnselectable) {
  auto* e = open();
  auto* box = item("box");
  e->selectItem(box);
  std::size_t row = 0;
  // The row is looked up by its item pointer. When nothing matches, row ends at the size of the
  // list, which the assertion below turns into a failure before the index is used.
  for (; row < items().rows().size(); ++row)
    if (items().rows()[row].item == box) break;
  ASSERT_LT(row, items().rows().size());
  // The half opaque band marks the row of the selected item; it is read before the lock clears the
  // selection.
  EXPECT_DOUBLE_EQ(items().rows()[row].band->alpha, 0.5);
  items().toggleRowLock(row);
  EXPECT_EQ(e->getSelectedItem(), nullptr);
  EXPECT_EQ(transformation().selectedItemText(), "Empty");
  const pf::Point c = centre(*box->pDisplayGroup);
  pf::engine().tap(c.x, c.y);
  EXPECT_EQ(e->getSelectedItem(), nullptr);
  // Visibility of a locked row does not change; unlocked it does, on screen only.
  items().toggleRowVisibility(row);
  EXPECT_TRUE(box->pDisplayGroup->isVisible);
  items().toggleRowLock(row);
  items().toggleRowVisibility(row);
  EXPECT_FALSE(box->pDisplayGroup->isVisible);
  // Row visibility is a working aid of the editor. If it reached the element, a save would hide
  // the item in the book as well.
  EXPECT_FALSE(box->pItemXML->hasAttr("visible"));
}

// Rows stand 24 apart starting at 12, and each level of depth adds 24 to an indent of 3: layers at
// 3, their items at 27, a group's children at 51. The row of b has index 7, so its y is 12 + 7 *
// 24 = 180.
TEST_F(EditorFixture, RowsFollowTheTreeLayersThenItemsAndAGroupsChildrenIndented) {
  open();
  struct Want {
    const char* id;
    double y, indent;
  };
  const Want want[] = {{"back", 12, 3}, {"bg", 36, 27}, {"front", 60, 3}, {"box", 84, 27},
                       {"pic", 108, 27}, {"grp", 132, 27}, {"a", 156, 51}, {"b", 180, 51},
                       {"corner", 204, 27}};
  const auto& rows = items().rows();
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row stands for a layer or for an item; the layer pointer tells which, and only without it
    // may item be read.
    const std::string id = rows[i].layer ? rows[i].layer->pId : rows[i].item->idOr("");
    EXPECT_EQ(id, want[i].id) << i;
    EXPECT_DOUBLE_EQ(rows[i].y, want[i].y) << id;
    EXPECT_DOUBLE_EQ(rows[i].indent, want[i].indent) << id;
  }
}

// ---------------------------------------------------------------- edit, save, reload

struct EditCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can capture nothing and get the running
  // test as their argument.
  void (*edit)(EditorFixture&);
  // Gets the book element read back from the saved file, never the tree in memory, so a value
  // passes only if it survived writing and parsing.
  void (*check)(const XmlNodePtr& book);
};

class EditSaveReload : public EditorFixture, public ::testing::WithParamInterface<EditCase> {
 public:
  // Selects the item, then drags it by its grip. Selecting an item that is already selected must
  // keep its chosen state: DragInANamedState picks spin first and still expects the move to land
  // in spin.
  void dragItem(const std::string& id, double dx, double dy) {
    auto* it = item(id);
    editor()->selectItem(it);
    drag(grip(*it), dx, dy);
  }
};

XmlNodePtr el(const XmlNodePtr& book, const char* id) { return EditorFixture::find(book, id); }

// Each case makes one edit and names the attributes it must leave behind. The casts to
// EditSaveReload hold because the parameterised test below, which is of that class, is the one
// that passes itself in.
const EditCase kEdits[] = {
    {"DragInTheInitialState",
     [](EditorFixture& f) { static_cast<EditSaveReload&>(f).dragItem("box", 50, 20); },
     [](const XmlNodePtr& b) {
       // Box starts at 100, 100, so the drag by 50, 20 ends at 150, 120.
       EXPECT_EQ(el(b, "box")->attrOr("left"), "150");
       EXPECT_EQ(el(b, "box")->attrOr("top"), "120");
     }},
    {"DragInANamedState",
     [](EditorFixture& f) {
       auto* pic = f.item("pic");
       f.editor()->selectItem(pic);
       f.transitions().chooseState("spin");
       static_cast<EditSaveReload&>(f).dragItem("pic", -100, 30);
     },
     [](const XmlNodePtr& b) {
       // The item's own place stays at 700, 500. The drag by -100, 30 goes to the chosen
       // transition, whose x falls from 900 to 800.
       EXPECT_EQ(el(b, "pic")->attrOr("left"), "700");
       EXPECT_EQ(el(b, "pic")->attrOr("top"), "500");
       EXPECT_EQ(el(b, "spin")->attrOr("x"), "800");
       EXPECT_EQ(el(b, "spin")->attrOr("y"), "550");
       EXPECT_EQ(el(b, "spin")->attrOr("transition"), "nil");  // written when it was chosen
     }},
    {"DragOfAnItemPlacedFromTheDeviceEdges",
     [](EditorFixture& f) { static_cast<EditSaveReload&>(f).dragItem("corner", -100, 50); },
     [](const XmlNodePtr& b) {
       auto corner = el(b, "corner");
       // A drag turns a place measured from the device edges into a plain left and top. Were the
       // old attributes kept, the element would state two places at once.
       EXPECT_FALSE(corner->hasAttr("fromdeviceright"));
       EXPECT_FALSE(corner->hasAttr("fromdevicetop"));
       // On this device the stage's right edge is the screen's: 1332 - 200 - 100.
       EXPECT_EQ(corner->attrOr("left"), "1032");
       // The sum is 400 + 105 + 50 = 555; numberText gives it the same form as the editor writes.
       EXPECT_EQ(corner->attrOr("top"), numberText(400 + (960 - 750) / 2.0 + 50));
     }},
    {"ScaleZero",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("box"));
       f.editor()->scaleSelectedItem(0, kNaN);
       // A scale of 0 is drawn as 0.00001, so the group never has a true zero scale, while the
       // book records the 0 that was asked for.
       EXPECT_DOUBLE_EQ(f.item("box")->pDisplayGroup->xScale, 0.00001);
     },
     [](const XmlNodePtr& b) {
       EXPECT_EQ(el(b, "box")->attrOr("xscale"), "0");
       // The NaN given for y must not create an attribute the element did not have.
       EXPECT_FALSE(el(b, "box")->hasAttr("yscale"));
     }},
    {"AlphaAndAFractionalX",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("box"));
       f.editor()->setAlphaSelectedItem(0.5);
       f.editor()->transportSelectedItem(100.25, kNaN);
     },
     [](const XmlNodePtr& b) {
       EXPECT_EQ(el(b, "box")->attrOr("alpha"), "0.5");
       // Fractions are kept as they are, not rounded to whole units.
       EXPECT_EQ(el(b, "box")->attrOr("left"), "100.25");
       EXPECT_EQ(el(b, "box")->attrOr("top"), "100");
     }},
    {"AnchorGridTopLeft",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("box"));
       f.transformation().anchorButtonTapped(1);
     },
     [](const XmlNodePtr& b) {
       // Left and top give the anchor's place, so moving the anchor must rewrite them or the
       // picture would jump. Box is 200 by 100 around 100, 100; its top left corner lies at 100 -
       // 100 = 0 and 100 - 50 = 50.
       EXPECT_EQ(el(b, "box")->attrOr("left"), "0");
       EXPECT_EQ(el(b, "box")->attrOr("top"), "50");
       EXPECT_EQ(el(b, "box")->attrOr("anchorx"), "0");
       EXPECT_EQ(el(b, "box")->attrOr("anchory"), "0");
     }},
    {"AnchorGridTopLeftTurned",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("box"));
       f.editor()->rotateSelectedItem(90);
       f.editor()->changeSelectedItemAnchorPoints(0, 0);
     },
     [](const XmlNodePtr& b) {
       // The corner is turned with the item. From the centre it lies at -100, -50; a quarter turn
       // makes that 50, -100, and added to 100, 100 it gives 150, 0.
       EXPECT_EQ(el(b, "box")->attrOr("left"), "150");
       EXPECT_EQ(el(b, "box")->attrOr("top"), "0");
       EXPECT_EQ(el(b, "box")->attrOr("rotation"), "90");
     }},
    {"FadeinOnAnImageWhoseFileIsItsText",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("box"));
       // A new transition also becomes the chosen state, so the edits that follow go to it without
       // another choice.
       f.transitions().addTransitionNamed("fadein");
       EXPECT_EQ(f.transitions().chosenState(), "fadein");
     },
     [](const XmlNodePtr& b) {
       auto box = el(b, "box");
       // The file name was the element's text. Once the element has children the name moves into a
       // file child, placed before transitions, and the text must be gone or the picture would be
       // named twice.
       EXPECT_FALSE(box->hasValue() && !box->valueOr().empty());
       ASSERT_EQ(box->numChildren(), 2u);
       EXPECT_EQ(box->children()[0]->name(), "file");
       EXPECT_EQ(box->children()[0]->valueOr(), "bg.png");
       EXPECT_EQ(box->children()[1]->name(), "transitions");
       auto t = el(b, "fadein");
       ASSERT_NE(t, nullptr);
       // The names are compared in order, so this also fixes the order in which a new transition
       // writes its attributes. There is no easing attribute among them yet.
       EXPECT_EQ(t->attributeNames(), (std::vector<std::string>{"id", "x", "y", "xscale", "yscale", "rotation", "alpha",
                                                                "delay", "time"}));
       // Place and scale are copied from the item as it stands; the time starts at 1000.
       EXPECT_EQ(t->attrOr("x"), "100");
       EXPECT_EQ(t->attrOr("xscale"), "1");
       EXPECT_EQ(t->attrOr("time"), "1000");
     }},
    {"Easings",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("pic"));
       f.transitions().chooseState("spin");
       f.transitions().chooseEasing("easeOutBounce");
     },
     [](const XmlNodePtr& b) { EXPECT_EQ(el(b, "spin")->attrOr("transition"), "easeOutBounce"); }},
    {"EmptyTime",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("pic"));
       f.transitions().chooseState("spin");
       // Setting the text alone applies nothing. The edit happens when the field ends, which is
       // why fieldEnded follows.
       f.transitions().field("time")->setText("");
       // An emptied time is written as the word nil, so the attribute stays present and no 0 is
       // invented.
       f.transitions().fieldEnded("time");
     },
     [](const XmlNodePtr& b) { EXPECT_EQ(el(b, "spin")->attrOr("time"), "nil"); }},
    {"LastTransitionDeleted",
     [](EditorFixture& f) {
       f.editor()->selectItem(f.item("pic"));
       f.transitions().chooseState("spin");
       f.transitions().deleteTransition();
       ASSERT_TRUE(pf::currentAlert());
       EXPECT_EQ(pf::currentAlert()->message, "Are you sure you want to delete transition spin");
       // The first button confirms. Until the alert is answered the transition is still there;
       // afterwards the choice falls back to the initial state.
       pf::dismissAlert(0);
       EXPECT_EQ(f.transitions().chosenState(), "initialstate");
     },
     [](const XmlNodePtr& b) {
       // With its last transition the empty transitions element goes too, while the file child
       // beside it stays.
       EXPECT_FALSE(el(b, "pic")->hasChild("transitions"));
       EXPECT_EQ(el(b, "pic")->child("file")->valueOr(), "bg.png");
     }},
};

// The test makes three comparisons. The file must equal the book in memory, so saving loses
// nothing; the case's check shows that the edit itself was right; and the untouched scene must
// equal the source text.
TEST_P(EditSaveReload, TheReloadIsTheEditedTreeAndTheRestIsUnchanged) {
  ASSERT_NE(open(), nullptr);
  GetParam().edit(*this);
  ASSERT_TRUE(tap("savebutton"));
  // A save that works is silent; an alert at this point would be the failure message.
  EXPECT_FALSE(pf::currentAlert());
  auto reloaded = reload();
  ASSERT_NE(reloaded, nullptr);
  nolu::XmlParser p;
  // Both trees are written out by the same parser and compared as text, which covers attribute
  // order, values and children in one step.
  EXPECT_EQ(p.toString(*reloaded), p.toString(*nolu::gBookManager->pBookXML->child("book")));
  GetParam().check(reloaded);
  // The other scene is as it was.
  auto before = nolu::XmlParser().ParseXmlText(original);
  EXPECT_EQ(p.toString(*find(reloaded, "e2")), p.toString(*find(before->child("book"), "e2")));
}

INSTANTIATE_TEST_SUITE_P(Edits, EditSaveReload, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps build on each other: box keeps its selection and earlier values until pic is selected,
// and each alert is dismissed before the next step reads the current one.
TEST_F(EditorFixture, TheTransformationWindowsFieldsSlidersAndAlertsDriveTheEdits) {
  auto* e = open();
  auto& t = transformation();
  // Nothing selected: the slider says so and changes nothing.
  t.sliderMoved("alpha", 40);
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->title, "Atention");
  pf::dismissAlert(0);
  e->selectItem(item("box"));
  // Linked scale: 62.5 on x is 100 % on both.
  t.sliderMoved("scalex", 62.5);
  EXPECT_EQ(t.field("scalex")->text(), "100");
  EXPECT_EQ(t.field("scaley")->text(), "100");
  EXPECT_DOUBLE_EQ(t.slider("scaley")->value(), 62.5);
  // The drawn scale carries an extra 0.00001 that must not reach the book, so the group and the
  // element are checked against different numbers.
  EXPECT_DOUBLE_EQ(item("box")->pDisplayGroup->yScale, 1.00001);
  EXPECT_EQ(item("box")->pItemXML->attrOr("yscale"), "1");
  // Typing: letters go, the length is held, the end of editing applies.
  pf::setKeyboardFocus(t.field("alpha"));
  pf::injectTextInput("150");
  pf::injectEditKey("return");
  // The field counts in percent and 150 is more than full, so the opacity is held at 1.
  EXPECT_DOUBLE_EQ(item("box")->pDisplayGroup->alpha, 1);
  pf::setKeyboardFocus(t.field("x"));
  pf::injectTextInput("12a");
  EXPECT_EQ(t.field("x")->text(), "12");
  pf::injectEditKey("return");
  EXPECT_EQ(item("box")->pItemXML->attrOr("left"), "12");
  // An emptied scale field shows the scale again.
  t.field("scalex")->setText("");
  t.fieldEnded("scalex");
  EXPECT_EQ(t.field("scalex")->text(), "100");
  // Rotation 400 counts as 0.
  t.field("rotation")->setText("400");
  // A turn out of range is dropped to 0; it is neither held at 360 nor wrapped to 40.
  t.fieldEnded("rotation");
  EXPECT_EQ(item("box")->pItemXML->attrOr("rotation"), "0");
  // Anchors only in the initial state.
  e->selectItem(item("pic"));
  transitions().chooseState("spin");
  t.anchorButtonTapped(1);
  ASSERT_TRUE(pf::currentAlert());
  // The refusal comes before any change, so the element has no anchorx afterwards.
  EXPECT_EQ(pf::currentAlert()->message, "Anchor Points can only be set at the initial position");
  pf::dismissAlert(0);
  EXPECT_FALSE(item("pic")->pItemXML->hasAttr("anchorx"));
  // The blend mode goes to the first picture and the element.
  t.toggleBlendList();
  EXPECT_TRUE(t.blendListShown());
  t.chooseBlendMode("add");
  EXPECT_EQ(item("pic")->pItemXML->attrOr("blend"), "add");
  EXPECT_EQ(item("pic")->pDisplayGroup->childAt(0)->blendMode, pf::BlendMode::Add);
}

// Moving the anchor alone would shift the picture, so the item's position has to move by the same
// distance. The bounds taken before and after the drag prove it.
TEST_F(EditorFixture, AMarkerDragMovesTheAnchorAndKeepsTheItemInPlace) {
  auto* e = open();
  auto* box = item("box");
  e->selectItem(box);
  const pf::Bounds before = box->pDisplayGroup->contentBounds();
  // From the centre far to the top left: held 3.5 inside the corner.
  drag(centre(*box->pAnchorPoint), -300, -300);
  // The drag of -300 would leave the box, so the anchor stops 3.5 units in from the corner. As
  // shares of the 200 by 100 size that is 0.0175 across and 0.035 down.
  EXPECT_NEAR(box->pDisplayGroup->anchorX, 3.5 / 200, 1e-9);
  EXPECT_NEAR(box->pDisplayGroup->anchorY, 3.5 / 100, 1e-9);
  const pf::Bounds after = box->pDisplayGroup->contentBounds();
  EXPECT_NEAR(after.xMin, before.xMin, 1e-6);
  EXPECT_NEAR(after.yMin, before.yMin, 1e-6);
  EXPECT_EQ(box->pItemXML->attrOr("anchorx"), nolu::numberText(3.5 / 200));
  // In a named state the marker does not move.
  auto* pic = item("pic");
  e->selectItem(pic);
  transitions().chooseState("spin");
  drag(centre(*pic->pAnchorPoint), 20, 20);
  EXPECT_DOUBLE_EQ(pic->pDisplayGroup->anchorX, 0.5);
  EXPECT_FALSE(pic->pItemXML->hasAttr("anchorx"));
}

// The finger moves in screen units but the book keeps scene units, so a drag has to be divided by
// the scene's scale of 0.7.
TEST_F(EditorFixture, ADragUnderAScaledSceneFollowsTheFinger) {
  // The display is set before the editor opens, because the layout and the scene's scale are
  // settled by the time open returns.
  pf::engine().setDisplay(2668, 1500);
  auto* e = open();
  ASSERT_TRUE(e->dense());
  EXPECT_DOUBLE_EQ(e->pDisplayGroup->xScale, 0.7);
  // On this display three windows start shown, unlike the hidden start elsewhere, and each has to
  // fit between the screen's edges.
  for (const char* w : {"itemswindow", "transformationwindow", "transitionswindow"}) {
    const auto& g = *e->window(w)->pDisplayGroup;
    EXPECT_TRUE(g.isVisible) << w;
    EXPECT_DOUBLE_EQ(g.xScale, 0.7) << w;
    const pf::Bounds b = g.contentBounds();
    EXPECT_GE(b.xMin, 0) << w;
    EXPECT_LE(b.xMax, pf::engine().display().actualContentWidth + 1e-9) << w;
  }
  auto* box = item("box");
  e->selectItem(box);
  const pf::Point c = centre(*box->pDisplayGroup);
  drag(grip(*box), 70, 35);
  const pf::Point now = centre(*box->pDisplayGroup);
  EXPECT_NEAR(now.x - c.x, 70, 1e-6);
  EXPECT_NEAR(now.y - c.y, 35, 1e-6);
  // 70 / 0.7 = 100 and 35 / 0.7 = 50, added to the start at 100, 100. Without the division left
  // would be 170.
  EXPECT_EQ(box->pItemXML->attrOr("left"), "200");
  EXPECT_EQ(box->pItemXML->attrOr("top"), "150");
}

TEST_F(EditorFixture, AnOverlayHidesTheFieldsAndTakesTheirKeyboardFocus) {
  auto* e = open();
  // The window has to be shown first, since only a shown window's field can prove that it was
  // hidden by the overlay and brought back.
  e->toggleWindow("transformationbutton");
  e->selectItem(item("box"));
  pf::setKeyboardFocus(transformation().field("x"));
  transitions().addTransition();
  // The overlay is checked once the clock has run on, and the same wait follows its closing.
  advance(500);
  ASSERT_EQ(sm().overlayName(), nolu::NameInputOverlay::kName);
  EXPECT_FALSE(transformation().field("x")->isVisible);
  EXPECT_NE(pf::keyboardFocus(), transformation().field("x"));
  // Closed by the backdrop: nothing added, the shown window's fields back, the hidden one's not.
  pf::engine().tap(5, 5);
  advance(500);
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_TRUE(transformation().field("x")->isVisible);
  EXPECT_FALSE(transitions().field("time")->isVisible);
  // Cancelling must leave no empty transitions behind, so the optional itself has no value.
  EXPECT_FALSE(item("box")->pTransitions.has_value());
}

struct NameCase {
  const char* typed;
  const char* refusal;  // the alert's message; null: accepted as `name`
  // Null for refused names. It is read only after the refusal branch has returned.
  const char* name;
};

class NameInput : public EditorFixture, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameInput, RefusedNamesKeepTheOverlayOpenAndGoodOnesAddATransition) {
  auto* e = open();
  e->selectItem(item("box"));
  transitions().addTransition();
  advance(500);
  auto* overlay = dynamic_cast<nolu::NameInputOverlay*>(sm().overlay());
  ASSERT_NE(overlay, nullptr);
  // The text goes to whatever holds the keyboard focus, so the overlay's field must have it before
  // anything is typed.
  pf::setKeyboardFocus(overlay->field());
  pf::injectTextInput(GetParam().typed);
  overlay->confirm();
  if (GetParam().refusal) {
    ASSERT_TRUE(pf::currentAlert());
    EXPECT_EQ(pf::currentAlert()->title, "Ops!");
    EXPECT_EQ(pf::currentAlert()->message, GetParam().refusal);
    EXPECT_EQ(sm().overlayName(), nolu::NameInputOverlay::kName);
    EXPECT_FALSE(item("box")->pTransitions.has_value());
    // A refused name leaves the overlay open, so the checks for a closed overlay and a new
    // transition do not apply.
    return;
  }
  advance(500);
  EXPECT_EQ(sm().overlayName(), "");
  EXPECT_EQ(transitions().chosenState(), GetParam().name);
  EXPECT_NE(find(item("box")->pItemXML, GetParam().name), nullptr);
}

// Spaces are taken out first: "fade in" becomes fadein, and three spaces become nothing, which is
// refused as empty. Each of the eight forbidden marks has its own case, so dropping any one from
// the check fails a test.
const NameCase kNames[] = {
    {"fade in", nullptr, "fadein"},
    {"   ", "You have to write some text.", nullptr},
    {"initialstate", "The name initialstate is kept for the initial state.", nullptr},
    {"a(b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a)b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a[b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a]b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a|b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a,b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a:b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
    {"a;b", "A transition name cannot hold ( ) [ ] | , : or ;", nullptr},
};
// Without a name function the cases are numbered from 0 to 10; a typed text such as a(b could not
// be part of a test name.
INSTANTIATE_TEST_SUITE_P(Names, NameInput, ::testing::ValuesIn(kNames));

// The name is handed straight to the window, past the overlay. No must change nothing, and Yes
// must overwrite the old transition, not add a second one with the same id.
TEST_F(EditorFixture, ANameInUseAsksBeforeReplacingThatTransitionInPlace) {
  auto* e = open();
  auto* pic = item("pic");
  e->selectItem(pic);
  transitions().nameGiven("spin");
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->buttons, (std::vector<std::string>{"Yes", "No"}));
  // Button 1 is No: spin keeps its x of 900.
  pf::dismissAlert(1);
  EXPECT_EQ(find(pic->pItemXML, "spin")->attrOr("x"), "900");
  transitions().nameGiven("spin");
  pf::dismissAlert(0);
  auto spins = pic->pItemXML->child("transitions")->childList("transition");
  // One element is left, now holding the item's own x of 700 and the starting time of 1000 in
  // place of the old values.
  ASSERT_EQ(spins.size(), 1u);
  EXPECT_EQ(spins[0]->attrOr("x"), "700");
  EXPECT_EQ(spins[0]->attrOr("time"), "1000");
}

// A scale of 1 is drawn as 1.00001. Read from the group, the new transition would record that
// number and the surplus would enter the book.
TEST_F(EditorFixture, ANewTransitionTakesTheRecordedScaleNotTheDrawnOne) {
  auto* e = open();
  e->selectItem(item("box"));
  e->scaleSelectedItem(1, 1);
  transitions().addTransitionNamed("grow");
  EXPECT_EQ(find(item("box")->pItemXML, "grow")->attrOr("xscale"), "1");
}

TEST_F(EditorFixture, AFailedSaveSaysSoAndKeepsTheOldFile) {
  auto* e = open();
  // A first good save makes the old file that the failed save must leave untouched.
  ASSERT_TRUE(tap("savebutton"));
  const std::string first = editortest::readText(savedFile());
  ASSERT_FALSE(first.empty());
  // The new text cannot be written where it goes first.
  std::filesystem::create_directories(docs / "book1" / "scenes.xml.new" / "blocked");
  e->selectItem(item("box"));
  // The edit makes the new text differ from the old, so an equal file at the end proves that
  // nothing was written.
  e->transportSelectedItem(321, kNaN);
  ASSERT_TRUE(tap("savebutton"));
  ASSERT_TRUE(pf::currentAlert());
  EXPECT_EQ(pf::currentAlert()->title, "Ops!");
  EXPECT_EQ(pf::currentAlert()->message, "The book could not be saved.");
  EXPECT_EQ(pf::currentAlert()->buttons, (std::vector<std::string>{"Ok"}));
  EXPECT_EQ(editortest::readText(savedFile()), first);
}

// Playing reads the book in memory. The moved box must show there although no file has been saved,
// and coming back must build a new editor with no selection and hidden windows.
TEST_F(EditorFixture, PlayOpensTheSceneWithTheUnsavedEditsAndTheEditButtonComesBackFresh) {
  auto* e = open();
  e->selectItem(item("box"));
  e->transportSelectedItem(400, kNaN);
  ASSERT_TRUE(tap("playbuttonscene"));
  advance(1000);
  ASSERT_EQ(sm().currentName(), nolu::BookScene::kName);
  EXPECT_FALSE(std::filesystem::exists(savedFile()));
  auto* book = dynamic_cast<nolu::BookScene*>(sm().currentScene());
  ASSERT_NE(book, nullptr);
  // Index 1 is the front layer, the one that holds box.
  auto* box = book->layers()[1]->getItemById("box");
  EXPECT_DOUBLE_EQ(box->pDisplayGroup->x, 400);
  nolu::gBookManager->gotoScene("e1");
  advance(1000);
  // The editor is fetched anew, because the pointer taken at the start belongs to the scene that
  // was left.
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->getSelectedItem(), nullptr);
  EXPECT_FALSE(editor()->window("transitionswindow")->pDisplayGroup->isVisible);
}

// ---------------------------------------------------------------- values

TEST(EditorValues, NumbersAreTheirShortestTextOfAtMostFourteenDigits) {
  // Fourteen significant digits cut 1/3 to fourteen threes and hide the noise of binary fractions.
  // Negative zero loses its sign, so the book never holds "-0".
  const std::pair<double, const char*> cases[] = {
      {0.5, "0.5"}, {1e-05, "1e-05"}, {1.0 / 3, "0.33333333333333"}, {1332, "1332"}, {-100, "-100"},
      {100.25, "100.25"}, {0, "0"}, {-0.0, "0"}, {1.00001, "1.00001"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(nolu::numberText(v), text) << v;
  // A missing value is written as the word nil, not as empty text.
  EXPECT_EQ(nolu::valueText(std::nullopt), "nil");
}

TEST(EditorValues, FieldsKeepTheirLengthAndLoseLettersThatMakeNoNumber) {
  // Each case gives the typed text, the longest length and the result. The minus sign counts
  // towards the length, so -1000 held to 4 is -100; the e of 1e-5 stays because it is part of a
  // number.
  const std::tuple<const char*, std::size_t, const char*> cases[] = {
      {"12a", 4, "12"}, {"-1000", 4, "-100"}, {"1332", 4, "1332"}, {"-180", 3, "-18"}, {"1e-5", 5, "1e-5"}, {"", 3, ""}};
  for (const auto& [in, max, out] : cases) EXPECT_EQ(nolu::fieldNumberText(in, max), out) << in;
}

TEST(EditorValues, SlidersStandForScaleRotationAndOpacity) {
  namespace s = nolu::sliderscale;
  // With the middle at 50, scale is (v - 50) * 8 and degrees are (v - 50) * 7.2, so 62.5 gives 100
  // and 90. Opacity is the slider value itself.
  const std::tuple<double, double, double, double> cases[] = {
      // slider value, scale %, degrees, alpha %
      {0, -400, -360, 0}, {50, 0, 0, 50}, {62.5, 100, 90, 62.5}, {100, 400, 360, 100}};
  // Both directions are checked, so a value set from a field and read back from the slider comes
  // out unchanged.
  for (const auto& [v, scale, deg, alpha] : cases) {
    EXPECT_DOUBLE_EQ(s::scalePercent(v), scale) << v;
    EXPECT_DOUBLE_EQ(s::fromScalePercent(scale), v) << v;
    EXPECT_DOUBLE_EQ(s::degrees(v), deg) << v;
    EXPECT_DOUBLE_EQ(s::fromDegrees(deg), v) << v;
    EXPECT_DOUBLE_EQ(s::alphaPercent(v), alpha) << v;
  }
}

}  // namespace

namespace {

using editortest::EditorFixture;

TEST_F(EditorFixture, WithoutItsToolbarTheEditorSaysSoAndStillEdits) {
  // The layout has to be gone before the editor opens, since the toolbar is built from it during
  // opening.
  std::filesystem::remove(res / "editor/toolbar/toolbar.xml");
  auto* e = open();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->toolbar(), nullptr);
  EXPECT_TRUE(capture.contains("The toolbar layout is missing"));
  e->selectItem(item("box"));
  e->transportSelectedItem(10, 20);
  // Selecting and moving do not go through the toolbar, so they must still write the element when
  // it is null.
  EXPECT_EQ(item("box")->pItemXML->attrOr("top"), "20");
  // A page turn asked of the editor (a text's last paragraph) changes nothing.
  e->changePage(1400, true);
  // The wait gives a wrongly started scene change time to happen; the same editor pointer
  // afterwards shows that none did.
  advance(1000);
  EXPECT_EQ(editor(), e);
}

}  // namespace
