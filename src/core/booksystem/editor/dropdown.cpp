/*
 * Builds a box and a hidden column of option rows, once, in the constructor; opening and closing
 * only switch the column's visibility. Row taps and setValue() both go through chooseOption(),
 * which keeps pSelected, the box's text and the row colours in step, but only a row tap goes on to
 * call onChange. With no values just a message is made, so the methods check for a missing list or
 * empty rows.
 */
#include "core/booksystem/editor/dropdown.h"

#include <algorithm>

#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/text.h"

namespace nolu {

namespace {
const pf::Color kWhite{1, 1, 1, 1};
const pf::Color kChosen{0.8f, 0.9f, 1, 1};
const pf::Color kInk{0, 0, 0, 1};
const pf::Color kEdge{0.55f, 0.55f, 0.6f, 1};  // a thin edge, so a white box shows on white
}  // namespace

std::shared_ptr<pf::Text> DropDown::label(pf::Group* parent, const std::string& text, double x, double y) const {
  pf::TextOptions o;
  o.text = text;
  o.fontSize = kFontSize;
  o.width = w_ - 10;
  o.align = pf::TextAlign::Left;
  o.x = x;
  o.y = y;
  o.parent = parent;
  auto t = pf::newText(o);
  t->fill = kInk;
  return t;
}

DropDown::DropDown(pf::Group* parent, const std::vector<std::string>& values, int selected, bool withNil,
                   double width, double height)
    : w_(width > 0 ? width : kWidth), h_(height > 0 ? height : kHeight) {
  pDisplayGroup = pf::newGroup(parent);
  pDisplayGroup->name = "dropdown";
  // "nil" takes index 1 and shifts the caller's values by one, so `selected` 2 then means the
  // first of them.
  if (withNil) pValues.push_back("nil");
  pValues.insert(pValues.end(), values.begin(), values.end());
  const int n = static_cast<int>(pValues.size());
  // std::clamp needs an upper bound not below the lower one, hence at least 1 for an empty list.
  // With four entries, 9 becomes 4 and 0 becomes 1.
  pSelected = std::clamp(selected, 1, std::max(n, 1));

  if (pValues.empty()) {
    pf::TextOptions o;
    o.text = kNoData;
    o.fontSize = kFontSize;
    o.width = 110;
    o.align = pf::TextAlign::Left;
    o.x = 3;
    o.parent = pDisplayGroup.get();
    noData = pf::newText(o);
    noData->fill = kInk;
    return;
  }

  pSelectedButton = pf::newGroup(pDisplayGroup.get());
  pSelectedButton->name = "dropdownbox";
  auto box = pf::newRect(pSelectedButton.get(), 0, 0, w_, h_);
  box->fill = kWhite;
  box->stroke = kEdge;
  box->strokeWidth = 1;
  pText = label(pSelectedButton.get(), pValues[static_cast<std::size_t>(pSelected - 1)], 3, 0);
  scope_.addEventListener(pSelectedButton, "tap", [this](pf::Event&) {
    toggle();
    return true;
  });

  pOptionsGroup = pf::newGroup(pDisplayGroup.get());
  pOptionsGroup->name = "dropdownlist";
  for (int i = 1; i <= n; ++i) {
    Row row;
    row.pId = i;
    row.group = pf::newGroup(pOptionsGroup.get());
    row.group->name = "dropdownrow" + std::to_string(i);
    // The rows hang from the box's bottom edge, one under the other.
    const double y = h_ * i;
    // With h_ 20 the box ends at y 10, and row 1, centred on 20, spans 10 to 30.
    row.pRect = pf::newRect(row.group.get(), 0, y, w_, h_);
    row.pRect->fill = i == pSelected ? kChosen : kWhite;
    row.pRect->stroke = kEdge;
    row.pRect->strokeWidth = 1;
    row.text = label(row.group.get(), pValues[static_cast<std::size_t>(i - 1)], 3, y);
    scope_.addEventListener(row.group, "tap", [this, i](pf::Event&) {
      // Chosen before onChange runs, so the callback already sees the new value in getValue() and
      // a closed list.
      chooseOption(i);
      if (onChange) onChange(pValues[static_cast<std::size_t>(i - 1)]);
      return true;
    });
    pOptionButtons.push_back(std::move(row));
  }
  pOptionsGroup->isVisible = false;
}

// The tap listeners hold `this`, so they are removed while the members still exist.
DropDown::~DropDown() { scope_.clear(); }

std::optional<std::string> DropDown::getValue() const {
  if (pValues.empty()) return std::nullopt;
  return pValues[static_cast<std::size_t>(pSelected - 1)];
}

bool DropDown::setValue(const std::string& text) {
  auto it = std::find(pValues.begin(), pValues.end(), text);
  if (it == pValues.end()) return false;
  chooseOption(static_cast<int>(it - pValues.begin()) + 1);
  return true;
}

void DropDown::toggle() {
  if (isOpen()) hide();
  else show();
}

void DropDown::show() {
  if (!pOptionsGroup) return;
  pOptionsGroup->isVisible = true;
  if (auto* parent = pDisplayGroup->parent()) parent->toFront(pDisplayGroup.get());
}

void DropDown::hide() {
  if (pOptionsGroup) pOptionsGroup->isVisible = false;
}

bool DropDown::isOpen() const { return pOptionsGroup && pOptionsGroup->isVisible; }

void DropDown::chooseOption(int index) {
  // With no values there are no rows, so this also returns before the null pText is used.
  if (index < 1 || index > static_cast<int>(pOptionButtons.size())) return;
  for (auto& row : pOptionButtons) row.pRect->fill = row.pId == index ? kChosen : kWhite;
  pSelected = index;
  pText->setText(pValues[static_cast<std::size_t>(index - 1)]);
  hide();
}

}  // namespace nolu
