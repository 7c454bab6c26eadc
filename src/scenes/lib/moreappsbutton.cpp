/*
 * Shows a button whose icon is supplied by a separate logic object and whose tap opens a popup
 * with more apps. The constructor builds a hidden group and then starts the logic, which delivers
 * picture files to showIcon(); the first one that loads makes the button appear. Touches on the
 * frame go through the press animation to animationEnd(), where the variant picks the event and
 * the popup. destroy() takes it apart in the opposite direction, logic first.
 */
#include "scenes/lib/moreappsbutton.h"

#include "core/libs/crossselling/marketing.h"
#include "platform/engine.h"
#include "platform/names.h"
#include "util/analytics.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"

namespace nolu {

// Gives null while the logic is dormant, so callers must check the result. A given x or y is taken
// in the parent's coordinates as it stands; just a missing one is replaced by the converted corner
// place.
std::unique_ptr<MoreAppsButton> MoreAppsButton::create(pf::Group& parent, std::optional<double> x,
                                                        std::optional<double> y) {
  if (MoreAppsButtonLogic::dormant()) return nullptr;
  auto button = std::make_unique<MoreAppsButton>(MoreAppsVariant::Shared);
  // The corner place is on the screen; the parent may be moved (a layer centred on tall screens).
  const pf::Point place = defaultPlace();
  const pf::Point local = parent.contentToLocal(place.x, place.y);
  parent.insert(button->pDisplayGroup);
  button->pDisplayGroup->x = x.value_or(local.x);
  button->pDisplayGroup->y = y.value_or(local.y);
  return button;
}

std::unique_ptr<MoreAppsButton> MoreAppsButton::createPerPlatform() {
  return std::make_unique<MoreAppsButton>(MoreAppsVariant::PerPlatform);
}

pf::Point MoreAppsButton::defaultPlace() {
  const auto& d = pf::engine().display();
  // A positive wide-screen correction replaces the screen's left edge; otherwise the origin is
  // used. The bottom edge is origin plus height: -20 + 1064 gives 1044, less the margin.
  const double left = gWideScreenCorrection > 0 ? gWideScreenCorrection : d.screenOriginX;
  return {left + kMargin, d.screenOriginY + d.actualContentHeight - kMargin};
}

MoreAppsButton::MoreAppsButton(MoreAppsVariant variant) : variant_(variant) {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "moreappsbutton";
  if (MoreAppsButtonLogic::dormant()) return;  // an empty group that asks for nothing
  // The frame is built before the logic exists, because the logic's callback may call showIcon(),
  // which places the icon behind it.
  build();
  logic_ = std::make_unique<MoreAppsButtonLogic>(variant_, [this](const std::string& file) { showIcon(file); });
}

MoreAppsButton::~MoreAppsButton() { destroy(); }

void MoreAppsButton::build() {
  frame = pf::newImage(pDisplayGroup.get(), kFrame, pf::BaseDir::Resource, kFrameWidth, kFrameHeight);
  // Stays hidden until there is an icon, so an empty frame is not seen.
  pDisplayGroup->isVisible = false;
  pDisplayGroup->xScale = pDisplayGroup->yScale = kHiddenScale;
  if (!frame) return;  // reported by newImage; a button without its frame takes no touches
  press_ = elasticPress(scope_, frame, pDisplayGroup, pTimer2, kTapDelayMs, [this] { animationEnd(); });
  scope_.addEventListener(frame, "touch", [this](pf::Event& e) { return onButtonTouch(e); });
}

void MoreAppsButton::showIcon(const std::string& file) {
  if (!pDisplayGroup) return;
  // Created without a parent, since it has to go in at index 0 and not on top of the frame.
  auto icon = pf::newImage(nullptr, file, pf::BaseDir::Temporary, kIconSize, kIconSize);
  if (!icon) return;  // a picture that does not load keeps the last icon
  if (pIcon) pIcon->removeSelf();
  pIcon = icon;
  pIcon->name = "moreappsicon";
  pIcon->y = kIconY;
  auto mask = std::make_shared<pf::Mask>();
  mask->file = kMask;
  pIcon->mask = mask;
  pDisplayGroup->insertAt(0, pIcon);  // behind the frame
  // True for the first icon alone; later ones are swapped in without growing the button again.
  if (!pDisplayGroup->isVisible) {
    pDisplayGroup->isVisible = true;
    pf::TweenSpec grow;
    grow.set(pf::prop::xScale, 1).set(pf::prop::yScale, 1);
    grow.time = kGrowMs;
    grow.easing = "easeOutElastic";
    scope_.transitionTo(pDisplayGroup, std::move(grow));
  }
}

bool MoreAppsButton::onButtonTouch(const pf::Event& e) {
  if (!pDisplayGroup || !frame || !press_) return false;
  press_->touch(e);
  return true;
}

// Does what a finished press does, without the animation.
void MoreAppsButton::doAction() { animationEnd(); }

void MoreAppsButton::animationEnd() {
  // Read before the overlay opens, so the event names the scene in which the button was tapped.
  const std::string from = pf::engine().scenes().currentName();
  if (variant_ == MoreAppsVariant::Shared) {
    // The facade forwards no "Cross_Promotion" event; it is logged all the same.
    if (gAnalytics) gAnalytics->logEvent("Cross_Promotion", {{"action", "click_moreapps_button"}, {"label", from}});
    pf::engine().scenes().showOverlay(kSharedPopup);
  } else {
    if (gAnalytics) gAnalytics->logEvent("click_more_apps_button", {{"from", from}});
    pf::engine().scenes().showOverlay(kPerPlatformPopup);
  }
}

// The logic goes first because its callback captures `this` and must not reach the members
// released below. A second call, such as the destructor's after an explicit one, finds the
// pointers empty and does nothing more.
void MoreAppsButton::destroy() {
  logic_.reset();  // its request and its icon cycle go with it
  scope_.clear();
  pTimer2 = 0;
  pIcon.reset();
  frame.reset();
  if (pDisplayGroup) {
    // The parent may have destroyed the group already, in which case just the pointer is dropped.
    if (!pDisplayGroup->isDestroyed()) pDisplayGroup->removeSelf();
    pDisplayGroup.reset();
  }
}

}  // namespace nolu
