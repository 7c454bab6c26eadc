#pragma once
// The editor's small choice widget: a box showing the selected value; a tap on the box opens
// the list of all values right under it (above the owner's other controls), and a tap on a
// row selects that value and closes the list.
//
//   DropDown d(parent, {"left", "center", "right"});       // "left" selected
//   DropDown d(parent, ids, 1, /*withNil=*/true);           // "nil" first, and selected
//   d.pDisplayGroup->x = 275;                               // the origin is the box's centre
//   d.setValue("center");                                   // first equal text; else no change
//   std::optional<std::string> v = d.getValue();            // none only without any value
//   d.onChange = [](const std::string& v) { ... };          // a row tapped by the user
//
// Indices count from 1 in the final list ("nil" included). Without any value the widget shows
// only "No data available." and has no box or list. "nil" is an ordinary value here; owners
// decide what it means.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fwd.h"
#include "platform/scope.h"

namespace nolu {

class DropDown {
 public:
  static constexpr double kWidth = 120, kHeight = 20, kFontSize = 11;
  static constexpr const char* kNoData = "No data available.";

  struct Row {
    pf::GroupPtr group;
    std::shared_ptr<pf::Rect> pRect;
    std::shared_ptr<pf::Text> text;
    int pId = 0;  // its index in pValues, from 1
  };

  // The widget's group is inserted into parent (may be null). An index past the list selects
  // the last value, one below 1 the first.
  DropDown(pf::Group* parent, const std::vector<std::string>& values, int selected = 1, bool withNil = false,
           double width = kWidth, double height = kHeight);
  ~DropDown();
  DropDown(const DropDown&) = delete;
  DropDown& operator=(const DropDown&) = delete;

  // The selected value; none when the list is empty.
  std::optional<std::string> getValue() const;
  // Selects the first value equal to text, as a row tap does (the list closes); false, and
  // nothing changed, when no value is equal.
  bool setValue(const std::string& text);
  void toggle();
  // Opens the list, the widget's group brought to the front of its parent.
  void show();
  void hide();
  bool isOpen() const;
  // Selects the row of that index (from 1) and closes the list; onChange is not called.
  void chooseOption(int index);

  // Called after the user tapped a row, with its value (the selected one again included).
  std::function<void(const std::string&)> onChange;

  pf::GroupPtr pDisplayGroup;
  std::vector<std::string> pValues;
  int pSelected = 1;
  pf::GroupPtr pSelectedButton;
  std::shared_ptr<pf::Text> pText;
  pf::GroupPtr pOptionsGroup;
  std::vector<Row> pOptionButtons;
  // "No data available." when there is no value; null otherwise.
  std::shared_ptr<pf::Text> noData;

 private:
  std::shared_ptr<pf::Text> label(pf::Group* parent, const std::string& text, double x, double y) const;
  double w_, h_;
  pf::Scope scope_;
};

}  // namespace nolu
