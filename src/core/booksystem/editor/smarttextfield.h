#pragma once
// The editor's small entry widget for one short value: a white box whose label shows the value,
// and a text field shown over it only while the user types. Its input events go on to the
// widget's group, where an owner may follow them.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "core/booksystem/editor/actionslist.h"
#include "platform/fwd.h"
#include "platform/scope.h"

namespace pf {
class TextField;
}

namespace nolu {

class SmartTextField : public ParamWidget {
 public:
  static constexpr double kWidth = 120, kHeight = 20, kFontSize = 11;

  // maxLength in bytes; value as shown at start ("0" when none is given).
  SmartTextField(std::size_t maxLength, bool numeric, const std::string& value = "0");
  ~SmartTextField() override;

  pf::GroupPtr pDisplayGroup;
  std::shared_ptr<pf::Text> pText;
  std::shared_ptr<pf::TextField> pTextField;
  bool pIsNumeric = false;

  // Numeric: the label read as a number (in the editor's writing of numbers), none when it is
  // not one. Plain: the label's text.
  std::optional<std::string> getValue() const override;
  std::optional<double> getNumber() const;
  // A value that does not read as a number is ignored, for plain widgets too.
  void setValue(const std::string& value) override;
  std::string shownText() const override;
  pf::GroupPtr group() const override { return pDisplayGroup; }

  // Shows the field with the keyboard focus.
  void onEditText();
  void onChangeTextField(pf::Event& event);
  void destroy() {}

 private:
  std::size_t maxLength_;
  pf::Scope scope_;
};

}  // namespace nolu
