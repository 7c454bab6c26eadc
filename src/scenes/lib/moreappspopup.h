#pragma once
// The more-apps popup: the maker's other apps in a scrolling list of two columns, each tile with
// the app's name, its icon and the word "FREE"; a tap on a tile opens the app's store page. It
// says "Loading..." while the list is on its way and that the connection failed when it does not
// come. The popup owns its requests: once closed, a late answer reaches nothing.
#include <memory>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "core/libs/crossselling/moreapps.h"
#include "platform/scrollview.h"
#include "platform/text.h"

namespace nolu {

class MoreAppsPopup : public LayoutScreen {
 public:
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr const char* kLayout = "resource/marketingpopups/marketingpopup.xml";
  static constexpr const char* kFolder = "resource/marketingpopups/";
  static constexpr const char* kTile = "resource/marketingpopups/moreappbg.png";
  static constexpr double kListWidth = 920, kListHeight = 595, kListPadding = 15;
  static constexpr double kListCentreX = 666, kListCentreY = 490;
  static constexpr double kTileWidth = 444, kTileHeight = 146, kRowGap = 160;
  static constexpr double kIconSize = 119;
  static constexpr const char* kLoading = "Loading...";
  static constexpr const char* kFailed = "Connection failed. Check your internet connection.";
  static constexpr double kSelfCloseMs = 500;  // without its layout

  explicit MoreAppsPopup(MoreAppsVariant variant) : variant_(variant) {}
  void create(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // The list has come: one tile per app, two columns, left then right.
  void listApps(const std::vector<MoreApp>& apps);
  void showFailure();

  // Where a tile's centre lies in the list's content, for the index-th app.
  static pf::Point tilePlace(std::size_t index);

  pf::Text* message() const { return message_.get(); }
  pf::ScrollView* list() const { return list_.get(); }
  const std::vector<pf::GroupPtr>& tiles() const { return tiles_; }

 private:
  pf::GroupPtr makeTile(const MoreApp& app, std::size_t index);
  MoreAppsVariant variant_;
  std::unique_ptr<MoreAppsListLogic> logic_;
  std::shared_ptr<pf::Text> message_;
  pf::ScrollViewPtr list_;
  std::vector<pf::GroupPtr> tiles_;
};

// The main menu's popup, over the maker's shared list (kept for the run once it came).
class SharedMoreAppsPopup : public MoreAppsPopup {
 public:
  static constexpr const char* kName = "core.libs.crossselling.moreappspopup";
  SharedMoreAppsPopup() : MoreAppsPopup(MoreAppsVariant::Shared) {}
};

// The popup over this app's list for the platform, asked for on every opening.
class PerPlatformMoreAppsPopup : public MoreAppsPopup {
 public:
  static constexpr const char* kName = "scenes.lib.moreappspopup";
  PerPlatformMoreAppsPopup() : MoreAppsPopup(MoreAppsVariant::PerPlatform) {}
};

}  // namespace nolu
