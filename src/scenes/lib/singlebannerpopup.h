#pragma once
// The banner popups: one full-screen picture of the temporary storage promoting an app; a tap
// on it opens its link, the close button dismisses it. Without a picture the popup closes
// itself half a second after it opens. The cross-promotion's popup also tells its caller when
// it closes.
#include <memory>
#include <string>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class BannerPopup : public LayoutScreen {
 public:
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr const char* kLayout = "resource/marketingpopups/marketingpopup.xml";
  static constexpr const char* kFolder = "resource/marketingpopups/";
  static constexpr const char* kMask = "resource/marketingpopups/mask.png";
  static constexpr double kWidth = 952, kHeight = 598, kX = 660, kY = 480;
  static constexpr double kSelfCloseMs = 500;

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;

  // Closed by its button.
  void close();
  pf::Image* picture() const { return picture_.get(); }
  bool closing() const { return closing_; }

 protected:
  // The overlay parameter that names the picture.
  virtual const char* pictureParam() const = 0;
  // Tells the caller the banner is over; nothing by default.
  virtual void playbackEnded() {}

  std::string id_, link_;

 private:
  void onTap();
  std::shared_ptr<pf::Image> picture_;
  bool closing_ = false;
};

// "core.libs.crossselling.singlebannerpopup", opened by the cross-promotion: params `id`, `url`
// (the picture), `link` and `callback`, which gets {phase "playbackEnded"} when it closes.
class CrossPromotionBannerPopup : public BannerPopup {
 public:
  static constexpr const char* kName = "core.libs.crossselling.singlebannerpopup";
  void create(pf::SceneEvent& e) override;

 protected:
  const char* pictureParam() const override { return "url"; }
  void playbackEnded() override;

 private:
  pf::Value callback_;
};

// "scenes.lib.singlebannerpopup", opened by the single app banners and the version checker:
// params `bannerimg` (the picture), `link` and `id` (none for an update banner).
class SingleBannerPopup : public BannerPopup {
 public:
  static constexpr const char* kName = "scenes.lib.singlebannerpopup";

 protected:
  const char* pictureParam() const override { return "bannerimg"; }
};

}  // namespace nolu
