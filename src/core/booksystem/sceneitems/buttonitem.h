#pragma once
// The platform's push button as a scene item: normal and pressed pictures and a label in the
// app's language, centred on the item's origin. It has no handler of its own: its taps reach
// the listeners of the group that build returns.
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/pushbutton.h"

namespace nolu {

class ButtonItem : public SceneItem {
 public:
  ButtonItem();
  ~ButtonItem() override;
  // Without `width` or `height` the item is an empty group.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void setEnabled(bool enabled);
  void setLabel(const std::string& text);
  void destroy() override;

  // The label settings of a `btnlabel` element over the defaults (white, system font, 12,
  // centred); its text is the translation. Exposed for games that build check buttons.
  static void readLabel(const XmlNode* label, pf::PushButtonOptions& options);

  std::shared_ptr<pf::PushButton> pMainObj;
  bool pEnabled = true;
};

}  // namespace nolu
