#pragma once
// A ready-made push button: a picture for the normal state, one for the pressed state and a
// label, or a text-only button (the label alone). It shows the pressed look while a finger is
// down on it; its taps go on to the objects beneath it (its parent group's listeners), except
// while it is disabled, when it swallows touches and taps alike.
#include <memory>
#include <string>

#include "platform/text.h"

namespace pf {

struct PushButtonOptions {
  std::string id;
  // Top-left corner and size, in the parent's units.
  double left = 0, top = 0, width = 0, height = 0;
  std::string defaultFile, overFile;  // empty overFile: the normal picture stays when pressed
  BaseDir baseDir = BaseDir::Resource;
  bool textOnly = false;  // no pictures at all
  std::string label;
  TextAlign labelAlign = TextAlign::Center;
  std::string font = "system";
  double fontSize = 12;
  Color labelColor{1, 1, 1, 1}, labelOverColor{1, 1, 1, 1};
};

class PushButton : public Group {
 public:
  static constexpr double kDisabledAlpha = 0.5;

  explicit PushButton(const PushButtonOptions& options);
  // Builds the parts; newPushButton calls it once the object is owned by a shared pointer.
  void init();

  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setLabel(const std::string& text);
  const std::string& label() const;
  bool isPressed() const { return pressed_; }
  const std::string& id() const { return options_.id; }

  // The parts, for tests and for callers that restyle them (null when absent).
  const std::shared_ptr<Image>& defaultImage() const { return default_; }
  const std::shared_ptr<Image>& overImage() const { return over_; }
  const std::shared_ptr<Text>& labelText() const { return label_; }

 private:
  bool onTouch(Event& e);
  void setPressed(bool pressed);
  bool inside(double contentX, double contentY) const;
  PushButtonOptions options_;
  std::shared_ptr<Rect> hitArea_;  // the whole box takes touches, whatever the pictures show
  std::shared_ptr<Image> default_, over_;
  std::shared_ptr<Text> label_;
  bool enabled_ = true, pressed_ = false;
  int touchId_ = -1;  // the finger holding the button down
};

// Makes the button (pictures that cannot be read are left out with the loader's diagnostic)
// and inserts it into parent when one is given.
std::shared_ptr<PushButton> newPushButton(Group* parent, const PushButtonOptions& options);

}  // namespace pf
