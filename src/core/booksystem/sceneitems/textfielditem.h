#pragma once
// Text field item (layout type "textfield"): a label that turns into the platform's one-line
// text field when tapped. Every input event of the field is copied to the label and raised
// again on the item's group as "userInput", so owners and action strings can follow typing.
#include <optional>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/text.h"
#include "platform/textfield.h"
#include "platform/value.h"

namespace nolu {

// Raises "userInput" on a field item's group for an edit of its field, with the field's text.
void raiseUserInput(pf::Group& group, const std::shared_ptr<pf::TextField>& field, const pf::Event& edit);

class TextFieldItem : public SceneItem {
 public:
  static constexpr std::size_t kDefaultMaxChars = 1000;

  // The factor on the font size for a device: small phones get half size.
  static double deviceScale(const std::string& model, const std::string& platform, double widthInches,
                            double heightInches);
  // Whether a text reads as a number (a point and a leading minus allowed).
  static bool isNumber(const std::string& text);
  // A numeric field's text that is not a number loses its letters A to Z and a to z.
  static std::string dropLetters(const std::string& text);

  TextFieldItem();
  ~TextFieldItem() override;
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void destroy() override;

  // A tap on the label: the field opens with the keyboard focus.
  void onEditText();
  // One input event of the field.
  void onChangeTextField(pf::Event& event);
  void setText(const pf::Value& value);
  // The label's text; a numeric field's as a number (nil when it is not one).
  pf::Value getText() const;

  std::string pWildCard;
  std::size_t pMaxChars = kDefaultMaxChars;
  bool pIsNumeric = false;
  std::shared_ptr<pf::Text> pText;
  std::shared_ptr<pf::TextField> pTextField;
};

}  // namespace nolu
