#include "scenes/lib/singlebannerpopup.h"

#include "core/libs/crossselling/marketing.h"
#include "scenes/popupkit.h"
#include "util/analytics.h"

namespace nolu {

void BannerPopup::create(pf::SceneEvent& e) {
  pf::newBackdrop(*view, kBackdropAlpha);
  auto* layer = loadLayout({kLayout, kFolder, "moreappspopup", "[Login Scene] - Error: Login XML file doesn't exist"});
  if (!layer) {
    closing_ = true;  // no close button to take the child out from behind the backdrop
    return;
  }
  wireButton("closebutton", [this] { close(); });
  const pf::Value& p = e.params;
  const std::string file = p[pictureParam()].isString() ? p[pictureParam()].asString() : std::string();
  if (file.empty()) {
    closing_ = true;
    playbackEnded();
    return;
  }
  id_ = p["id"].isString() ? p["id"].asString() : std::string();
  link_ = p["link"].isString() ? p["link"].asString() : std::string();
  if (pf::engine().storage().exists(file, pf::BaseDir::Temporary))
    picture_ = pf::newImage(nullptr, file, pf::BaseDir::Temporary, kWidth, kHeight);
  if (picture_) {
    picture_->name = "banner";
    picture_->x = kX;
    picture_->y = kY;
    auto mask = std::make_shared<pf::Mask>();
    mask->file = kMask;
    picture_->mask = mask;
    // In front of the panel, behind the close button.
    pf::Group& g = *layer->pDisplayGroup;
    auto* background = item("background");
    const int at = background && background->pDisplayGroup ? g.indexOf(background->pDisplayGroup.get()) : -1;
    g.insertAt(static_cast<std::size_t>(at + 1), picture_);
    scope.addEventListener(picture_, "tap", [this](pf::Event&) {
      onTap();
      return true;
    });
  } else {
    closing_ = true;  // named but not there (or no picture): the panel shows briefly and goes
  }
  if (gAnalytics) gAnalytics->logEvent("show_single_banner", {{"banner_id", id_}});
}

void BannerPopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did || !closing_) return;
  scope.performWithDelay(kSelfCloseMs, [this] {
    playbackEnded();
    screens::closeOverlay();
  });
}

void BannerPopup::close() {
  playbackEnded();
  screens::closeOverlay();
}

void BannerPopup::onTap() {
  if (gAnalytics) gAnalytics->logEvent("click_single_banner", {{"banner_id", id_}});
  if (!link_.empty()) openMarketingLink(link_);
}

void CrossPromotionBannerPopup::create(pf::SceneEvent& e) {
  callback_ = e.params["callback"];
  BannerPopup::create(e);
}

// Once per banner, however it goes: the ads manager waits for it to start its next gap.
void CrossPromotionBannerPopup::playbackEnded() {
  pf::Value callback = std::move(callback_);
  callback_ = pf::Value();
  callback.call(pf::Value(pf::Record{{"phase", "playbackEnded"}}));
}

}  // namespace nolu
