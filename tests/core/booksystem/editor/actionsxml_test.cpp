/*
 * Checks how trigger records are written back into the actions attribute of a book element or
 * sequence task. Each table case loads an element's text into a TriggersManager, changes the
 * records as the editor would, calls modifyActionsXML and compares the whole attribute. The task
 * test reuses one SequenceTask and changes it between writes, so its steps depend on their order.
 */
#include "core/booksystem/editor/actionsxml.h"

#include <gtest/gtest.h>

#include "core/booksystem/triggersmanager.h"
#include "support/xml.h"

using namespace nolu;

namespace {

struct XmlCase {
  const char* name;
  const char* element;  // the source's element as the book has it
  // What the editor does to the records before writing: "add", "add_cancel", "delete_all",
  // "delete_first".
  const char* edit;
  std::optional<std::string> written;  // the `actions` attribute after, none: removed
};

// A record loaded without targets is written with its source's id, so "tap:(show)" comes back as
// "tap:(show,[cat])". Pieces that can't be parsed survive but move behind the records, and they
// alone keep the attribute alive once the last record is deleted.
const XmlCase kXml[] = {
    {"add", "<item id='cat' actions='tap:(show,[cat])'/>", "add", "tap:(show,[cat]);tap:(hide,[cat],[500])"},
    {"add_then_cancel", "<item id='cat' actions='tap:(show,[cat])'/>", "add_cancel", "tap:(show,[cat])"},
    {"last_deleted_removes_the_attribute", "<item id='cat' actions='tap:(show,[cat])'/>", "delete_all",
     std::nullopt},
    {"added_anew_after_removal", "<item id='cat'/>", "add", "tap:(hide,[cat],[500])"},
    {"unknown_events_kept_in_place", "<item id='cat' actions='touch:(show);tap:(hide);onLoad:(thunder,[cat],[1])'/>",
     "delete_first", "tap:(hide,[cat]);onLoad:(thunder,[cat],[1])"},
    {"unparsed_pieces_kept_after_the_records", "<item id='cat' actions='tap:(show);nonsense;touch:show'/>",
     "add", "tap:(show,[cat]);tap:(hide,[cat],[500]);nonsense;touch:show"},
    {"only_unparsed_left", "<item id='cat' actions='tap:(show);nonsense'/>", "delete_all", "nonsense"},
};

class ActionsXmlTest : public ::testing::TestWithParam<XmlCase> {};

TEST_P(ActionsXmlTest, WritesTheSourcesWholeText) {
  const auto& c = GetParam();
  auto el = nolu::testing::xml(c.element);
  TriggersManager tm;
  TriggerSource item, other;
  item.pId = "cat";
  other.pId = "dog";
  // A second source in the same manager: its action must not turn up in the text written for
  // "cat".
  tm.addActions(&other, "tap:(show)");
  if (auto* a = el->attr("actions")) tm.addActions(&item, std::string(*a));
  const std::string edit = c.edit;
  if (edit == "add" || edit == "add_cancel") {
    auto r = std::make_shared<ActionRecord>();
    r->event = "tap";
    r->source = &item;
    r->affected = {"cat"};
    // Appended after the loaded records, which is why the new action comes last among the records
    // in the expected text.
    tm.pActions.push_back(r);
    if (edit == "add") {
      r->callback = "hide";
      r->params = {"500"};
    } else {
      tm.removeAction(r);  // what the window does with a record left without callback
    }
  } else if (edit == "delete_all") {
    for (auto& r : tm.getItemActions(&item)) tm.removeAction(r);
  } else if (edit == "delete_first") {
    tm.removeAction(tm.getItemActions(&item).front());
  }
  modifyActionsXML(tm, &item, el.get());
  if (c.written) {
    // Presence is checked apart from the text, so that a removed attribute is not confused with an
    // empty one.
    ASSERT_TRUE(el->hasAttr("actions"));
    EXPECT_EQ(el->attrOr("actions"), *c.written);
  } else {
    EXPECT_FALSE(el->hasAttr("actions"));
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, ActionsXmlTest, ::testing::ValuesIn(kXml),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TaskActionsXml, APauseTaskGivenAnActionWritesTimeZero) {
  auto el = nolu::testing::xml("<task actions='pause' time='700'/>");
  SequenceTask task;
  task.XML = el;
  task.isPause = true;
  modifyTaskActionsXML(task);
  EXPECT_EQ(el->attrOr("actions"), "pause");
  EXPECT_EQ(el->attrOr("time"), "700");  // a pause has no time: left as it is

  auto r = std::make_shared<ActionRecord>();
  r->event = "sequencer";
  r->sequencer = true;
  r->callback = "playFX";
  r->affected = {"soundmanager"};
  // No longer a pause, the task now writes its time too: pTime 0 replaces the "700" that the first
  // call left alone.
  task.isPause = false;
  task.pTime = 0;
  task.pActions = {r};
  modifyTaskActionsXML(task);
  EXPECT_EQ(el->attrOr("actions"), "sequencer:(playFX,[soundmanager])");
  EXPECT_EQ(el->attrOr("time"), "0");

  // This element has no time attribute, so the write has to create it; the task still carries the
  // playFX record and is still no pause.
  auto fresh = nolu::testing::xml("<task actions='pause'/>");
  task.XML = fresh;
  task.pTime = 250;
  modifyTaskActionsXML(task);
  EXPECT_EQ(fresh->attrOr("time"), "250");
}

}  // namespace
