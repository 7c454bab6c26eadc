// Page records, the distances of page moves and the page events.
#include <gtest/gtest.h>

#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "layertestkit.h"
#include "support/tempfolders.h"

namespace {

using nolu::PagesManager;

// One walk through a list of pages: distances[i] is the result expected from steps[i], so the two
// lists have the same length. endNumber counts from 1, and 0 means that there is no current page.
struct Move {
  const char* pages;
  std::vector<int> steps;  // +1 next, -1 previous
  std::vector<double> distances;
  int endNumber;
};

class PageMoves : public ::testing::TestWithParam<Move> {
 protected:
  nolu::testing::TempEngine env;
};

TEST_P(PageMoves, ReportLeftBoundDistances) {
  auto c = GetParam();
  PagesManager pm;
  // Without a triggers manager and a host, the pages are built for their bounds alone.
  pm.build(layertest::xml(c.pages), nullptr, nullptr);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    // The result is the new left bound minus the old one. At either end it is 0 and the page
    // stays: with bounds 0, 1332 and 2664, three steps forward give 1332, 1332, 0.
    double d = c.steps[i] > 0 ? pm.nextPage() : pm.previousPage();
    EXPECT_DOUBLE_EQ(d, c.distances[i]) << "step " << i;
  }
  if (c.endNumber == 0) {
    EXPECT_EQ(pm.pCurrentPage, nullptr);
    EXPECT_FALSE(pm.getCurrentBounds());
  } else {
    ASSERT_NE(pm.pCurrentPage, nullptr);
    EXPECT_EQ(pm.pCurrentPage->number, c.endNumber);
  }
}

// The sign comes from the bounds and not from the direction: going on from 900 to 100 reports
// -800.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageMoves,
    ::testing::Values(Move{"<pages><page id='a' bound1='0' bound2='10'/></pages>", {1, -1}, {0, 0}, 1},
                      Move{"<pages><page bound1='0'/><page bound1='1332'/><page bound1='2664'/></pages>",
                           {1, 1, 1, -1, -1, -1}, {1332, 1332, 0, -1332, -1332, 0}, 1},
                      // Same left bound: the page changes, the distance is 0.
                      Move{"<pages><page bound1='5'/><page bound1='5'/></pages>", {1}, {0}, 2},
                      Move{"<pages><page bound1='900'/><page bound1='100'/></pages>", {1}, {-800}, 2},
                      Move{"<pages/>", {1, -1}, {0, 0}, 0}));

TEST(Pages, RecordsAndEvents) {
  nolu::testing::TempEngine env;
  nolu::registerModules();
  layertest::TestHost host;
  nolu::TriggersManager tm(&host);
  PagesManager pm;
  pm.build(layertest::xml("<pages><page id='p1' bound1='0' bound2='1332' actions='enterPage:(stopMusic,[x])'/>"
                          "<page id='p2' bound1='1332' bound2='2664'/></pages>"),
           &tm, &host);
  ASSERT_EQ(pm.pPages.size(), 2u);
  EXPECT_EQ(pm.pPages[1]->pId.value_or(""), "p2");
  EXPECT_EQ(pm.pPages[1]->rightbound, 2664);
  // build() makes the first page the current one, so its bounds are there before any move.
  EXPECT_EQ(*pm.getCurrentBounds(), std::make_pair(0.0, 1332.0));
  EXPECT_EQ(tm.getItemActions(pm.pPages[0].get()).size(), 1u);
  EXPECT_EQ(tm.getItemById("p1"), nullptr);  // pages are sources only
  std::vector<std::string> seen;
  auto* p2 = pm.pPages[1].get();
  p2->pDisplayGroup->addEventListener("enterPage", [&](pf::Event& e) {
    // The event carries the page as a raw pointer, which is compared by identity.
    seen.push_back(e.field("page").anyAs<nolu::Page*>() == p2 ? "enter p2" : "enter ?");
    return false;
  });
  p2->pDisplayGroup->addEventListener("leavePage", [&](pf::Event&) { return seen.push_back("leave p2"), false; });
  pm.dispatchEnterEvent(p2);
  pm.dispatchLeaveEvent(p2);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter p2", "leave p2"}));
  // Goes first, while the pages still exist: its actions are looked up by page pointer.
  tm.destroy();
  pm.destroy();
  EXPECT_TRUE(pm.pPages.empty());
  EXPECT_EQ(pm.pCurrentPage, nullptr);
}

}  // namespace
