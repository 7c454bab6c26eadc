#pragma once
// The more-apps button: a small sunny frame whose icon cycles through the maker's other apps;
// a tap opens the more-apps popup. It stays hidden until the first icon is in, then grows in.
// On "OEM" and with ads off there is none (the shared button) or an empty one (the per-platform
// button). The data side is MoreAppsButtonLogic; this is what it looks like and how it is touched.
#include <memory>
#include <optional>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/libs/crossselling/moreapps.h"
#include "platform/displayobject.h"
#include "platform/event.h"
#include "platform/scope.h"

namespace nolu {

class MoreAppsButton {
 public:
  static constexpr const char* kFrame = "resource/common/moreappsframe.png";
  static constexpr const char* kMask = "resource/common/moreappsmask.png";
  static constexpr double kFrameWidth = 169, kFrameHeight = 175, kIconSize = 119;
  static constexpr double kIconY = -3;  // the frame's window sits above its drop shadow
  static constexpr double kMargin = 80;  // from the visible left and bottom edges
  static constexpr double kHiddenScale = 0.0001, kGrowMs = 1000;
  // Pressed and sprung back as every elastic button; the tap action comes sooner.
  static constexpr double kPressXScale = ElasticButton::kPressXScale, kPressYScale = ElasticButton::kPressYScale;
  static constexpr double kTapDelayMs = 200;
  static constexpr const char* kSharedPopup = "core.libs.crossselling.moreappspopup";
  static constexpr const char* kPerPlatformPopup = "scenes.lib.moreappspopup";

  // The main menu's button, inserted into parent at (x, y) (by default its corner place);
  // null on "OEM" or with ads off.
  static std::unique_ptr<MoreAppsButton> create(pf::Group& parent, std::optional<double> x = std::nullopt,
                                                std::optional<double> y = std::nullopt);
  // The per-platform button: the caller inserts and places pDisplayGroup. When dormant its
  // group is empty and it asks for nothing.
  static std::unique_ptr<MoreAppsButton> createPerPlatform();
  // 80 units in from the visible left edge (the inner edge of a black side bar) and 80 above
  // the visible bottom edge.
  static pf::Point defaultPlace();

  explicit MoreAppsButton(MoreAppsVariant variant);
  ~MoreAppsButton();
  MoreAppsButton(const MoreAppsButton&) = delete;
  MoreAppsButton& operator=(const MoreAppsButton&) = delete;

  bool onButtonTouch(const pf::Event& touch);
  // The tap action at once.
  void doAction();
  // The tap action: logs it and opens the popup.
  void animationEnd();
  // Cancels the pending request, the icon cycle and the tap action, and removes the group.
  // Safe to call twice.
  void destroy();
  // Puts a new icon (a file of the temporary storage) behind the frame, in place of the last.
  void showIcon(const std::string& file);

  MoreAppsVariant variant() const { return variant_; }
  const MoreAppsButtonLogic* logic() const { return logic_.get(); }

  pf::GroupPtr pDisplayGroup;
  std::shared_ptr<pf::Image> frame;
  std::shared_ptr<pf::Image> pIcon;
  pf::TimerId pTimer2 = 0;

 private:
  void build();
  MoreAppsVariant variant_;
  std::unique_ptr<MoreAppsButtonLogic> logic_;
  pf::DragPtr press_;  // the elastic press, fed by onButtonTouch
  pf::Scope scope_;  // the grow and spring tweens, the tap action, the touch listener
};

}  // namespace nolu
