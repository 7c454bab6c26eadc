#include "core/booksystem/editor/dropdown.h"

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/engine.h"
#include "platform/text.h"

using nolu::DropDown;

namespace {

constexpr double kX = 300, kY = 200;  // where the tests place the widget

class DropDownTest : public ::testing::Test {
 protected:
  void SetUp() override { pf::resetEngine(); }
  std::unique_ptr<DropDown> make(const std::vector<std::string>& values, int index = 1, bool withNil = false) {
    auto d = std::make_unique<DropDown>(pf::engine().stage(), values, index, withNil);
    d->pDisplayGroup->x = kX;
    d->pDisplayGroup->y = kY;
    return d;
  }
  // The rows filled light blue, by index.
  static std::vector<int> chosenRows(const DropDown& d) {
    std::vector<int> out;
    for (const auto& row : d.pOptionButtons)
      if (row.pRect->fill == (pf::Color{0.8f, 0.9f, 1, 1})) out.push_back(row.pId);
      else EXPECT_EQ(row.pRect->fill, (pf::Color{1, 1, 1, 1})) << row.pId;
    return out;
  }
  // Taps the centre of row k (from 1) of the opened list.
  static void tapRow(const DropDown& d, int k) {
    const auto b = d.pOptionButtons[static_cast<std::size_t>(k - 1)].pRect->contentBounds();
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
};

TEST_F(DropDownTest, Table) {
  struct Case {
    const char* name;
    std::vector<std::string> values;
    int index;
    bool withNil;
    std::string setValue;  // "" : none
    int tapRow;            // 0: none (the list is opened first)
    std::optional<std::string> value;
    int chosen;  // the light blue row; 0: no list at all
    bool changed;
  };
  const std::vector<Case> cases{
      {"no values", {}, 1, false, "", 0, std::nullopt, 0, false},
      {"no values, nil", {}, 1, true, "", 0, "nil", 1, false},
      {"nil first", {"a", "b"}, 2, true, "", 0, "a", 2, false},
      {"index beyond", {"a", "b", "c"}, 9, false, "", 0, "c", 3, false},
      {"index below", {"a", "b"}, 0, false, "", 0, "a", 1, false},
      {"setValue repeated", {"x", "a", "b", "a"}, 1, false, "a", 0, "a", 2, false},
      {"setValue absent", {"a", "b"}, 2, false, "zz", 0, "b", 2, false},
      {"tap other row", {"a", "b", "c"}, 1, false, "", 3, "c", 3, true},
      {"tap selected row", {"a", "b", "c"}, 2, false, "", 2, "b", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pf::resetEngine();
    auto d = make(c.values, c.index, c.withNil);
    std::vector<std::string> heard;
    d->onChange = [&](const std::string& v) { heard.push_back(v); };
    if (!c.setValue.empty()) EXPECT_EQ(d->setValue(c.setValue), c.value == c.setValue);
    if (c.tapRow) {
      d->show();
      ASSERT_TRUE(d->isOpen());
      tapRow(*d, c.tapRow);
    }
    EXPECT_EQ(d->getValue(), c.value);
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(heard.size(), c.changed ? 1u : 0u);
    if (c.chosen == 0) {
      ASSERT_TRUE(d->noData);
      EXPECT_EQ(d->noData->text(), "No data available.");
      EXPECT_FALSE(d->pSelectedButton);
      EXPECT_FALSE(d->pOptionsGroup);
      continue;
    }
    EXPECT_FALSE(d->noData);
    EXPECT_EQ(d->pText->text(), *c.value);
    EXPECT_EQ(chosenRows(*d), std::vector<int>{c.chosen});
  }
}

TEST_F(DropDownTest, OpensUnderTheBoxAboveItsNeighbours) {
  auto d = make({"left", "center", "right"});
  auto neighbour = pf::newRect(pf::engine().stage(), kX, kY + 30, 200, 40);  // made later: on top
  bool neighbourTapped = false;
  neighbour->addEventListener("tap", [&](pf::Event&) { return neighbourTapped = true; });

  // Box 120 x 20 centred on the origin; the text starts 8 units in from its left edge.
  const auto box = d->pSelectedButton->contentBounds();
  EXPECT_DOUBLE_EQ(box.xMin, kX - 60);
  EXPECT_DOUBLE_EQ(box.yMax, kY + 10);
  EXPECT_NEAR(d->pText->contentBounds().xMin, kX - 60 + 8, 1e-9);

  pf::engine().tap(kX, kY);  // the box
  ASSERT_TRUE(d->isOpen());
  for (int k = 1; k <= 3; ++k) {
    const auto r = d->pOptionButtons[static_cast<std::size_t>(k - 1)].pRect->contentBounds();
    EXPECT_DOUBLE_EQ(r.xMin, box.xMin);
    EXPECT_DOUBLE_EQ(r.yMin, box.yMax + 20 * (k - 1));  // stacked downwards, no gaps
  }
  tapRow(*d, 2);  // lies over the neighbour, which the opened list covers
  EXPECT_FALSE(neighbourTapped);
  EXPECT_EQ(d->getValue(), "center");
  EXPECT_FALSE(d->isOpen());

  pf::engine().tap(kX, kY);
  pf::engine().tap(kX, kY);  // a second tap on the box closes it again
  EXPECT_FALSE(d->isOpen());
  EXPECT_EQ(d->getValue(), "center");
}

}  // namespace
