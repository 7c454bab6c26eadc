#include "scenes/lib/moreappspopup.h"

#include "scenes/devicenavigation.h"
#include "scenes/lib/singlebannerpopup.h"
#include "scenes/popupkit.h"
#include "util/analytics.h"
#include "util/localize.h"

namespace nolu {

namespace {

constexpr pf::Color kPlum{0x8E / 255.0, 0x6C / 255.0, 0xC9 / 255.0, 1};
constexpr pf::Color kInk{0x3B / 255.0, 0x2F / 255.0, 0x4A / 255.0, 1};
constexpr pf::Color kGreen{0x4E / 255.0, 0x9F / 255.0, 0x5A / 255.0, 1};

// Tile parts, from the tile's centre: the icon sits in the card's pale well at the left, the
// text column to its right.
constexpr double kIconX = -144, kIconY = -2, kTextLeft = -66, kTextWidth = 270, kTitleY = -22, kFreeY = 32;

std::shared_ptr<pf::Text> tileText(pf::Group& tile, const std::string& text, double size, double y, pf::Color colour) {
  pf::TextOptions t;
  t.text = text;
  t.font = "Questrian";
  t.fontSize = size;
  t.width = kTextWidth;
  t.align = pf::TextAlign::Left;
  t.parent = &tile;
  auto label = pf::newText(t);
  label->anchorX = 0;
  label->x = kTextLeft;
  label->y = y;
  label->fill = colour;
  return label;
}

}  // namespace

void MoreAppsPopup::create(pf::SceneEvent&) {
  pf::newBackdrop(*view, kBackdropAlpha);
  auto* layer = loadLayout({kLayout, kFolder, "moreappspopup", "[Login Scene] - Error: Login XML file doesn't exist"});
  if (!layer) {
    // No close button to take the child out from behind the backdrop.
    scope.performWithDelay(kSelfCloseMs, [] { screens::closeOverlay(); });
    return;
  }
  pf::TextOptions t;
  t.text = _().t(kLoading);
  t.font = "Bariol-Bold";
  t.fontSize = 60;
  t.width = 600;
  t.align = pf::TextAlign::Center;
  t.x = kListCentreX;
  t.y = 470;
  t.parent = layer->pDisplayGroup.get();
  message_ = pf::newText(t);
  message_->name = "moreappsmessage";
  message_->fill = kPlum;
  wireButton("closebutton", [] {
    if (gDeviceNavigationButtonsManager) gDeviceNavigationButtonsManager->onCloseMoreApps();
    screens::closeOverlay();
  });
  const std::string from = pf::engine().scenes().currentName();
  if (gAnalytics) {
    // The facade forwards no "Cross_Promotion" event; it is logged all the same.
    if (variant_ == MoreAppsVariant::Shared)
      gAnalytics->logEvent("Cross_Promotion", {{"action", "open_moreapps_popup"}, {"label", from}});
    else
      gAnalytics->logEvent("open_moreapps_popup", {{"from", from}});
  }
  logic_ = std::make_unique<MoreAppsListLogic>(
      variant_, [this](const std::vector<MoreApp>& apps) { listApps(apps); }, [this] { showFailure(); });
  logic_->start();
}

void MoreAppsPopup::destroy(pf::SceneEvent& e) {
  logic_.reset();  // what is still on its way is cancelled and reaches nothing
  tiles_.clear();
  list_.reset();
  message_.reset();
  LayoutScreen::destroy(e);
}

void MoreAppsPopup::showFailure() {
  if (message_) message_->setText(_().t(kFailed));
}

pf::Point MoreAppsPopup::tilePlace(std::size_t index) {
  constexpr double kSide = (kListWidth / 2 - kTileWidth) / 2;  // room either side of a tile in its column
  const double column = static_cast<double>(index % 2), row = static_cast<double>(index / 2);
  return {kSide + kTileWidth / 2 + column * kListWidth / 2, kTileHeight / 2 + row * kRowGap};
}

void MoreAppsPopup::listApps(const std::vector<MoreApp>& apps) {
  if (layers().empty()) return;
  if (message_) message_->isVisible = false;
  pf::Group& layer = *layers().front()->pDisplayGroup;
  pf::ScrollViewOptions o;
  o.left = kListCentreX - kListWidth / 2;
  o.top = kListCentreY - kListHeight / 2;
  o.width = kListWidth;
  o.height = kListHeight;
  o.horizontalScrollDisabled = true;
  o.topPadding = o.bottomPadding = kListPadding;
  list_ = pf::newScrollView(o);
  list_->name = "moreappslist";
  // In front of the panel, behind the close button and the rest of the layout.
  auto* background = item("background");
  const int at = background && background->pDisplayGroup ? layer.indexOf(background->pDisplayGroup.get()) : -1;
  layer.insertAt(static_cast<std::size_t>(at + 1), list_);
  for (std::size_t i = 0; i < apps.size(); ++i) tiles_.push_back(makeTile(apps[i], i));
}

pf::GroupPtr MoreAppsPopup::makeTile(const MoreApp& app, std::size_t index) {
  auto tile = pf::newGroup();
  tile->name = "moreapp-" + app.id;
  const pf::Point at = tilePlace(index);
  tile->x = at.x;
  tile->y = at.y;
  pf::newImage(tile.get(), kTile, pf::BaseDir::Resource, kTileWidth, kTileHeight);
  std::string title;
  if (app.title)
    if (auto text = _().getTranslationFromXML(*app.title)) title = *text;
  tileText(*tile, title, 25, kTitleY, kInk)->name = "title";
  tileText(*tile, _().t("FREE"), 20, kFreeY, kGreen)->name = "free";
  list_->insertContent(tile);
  scope.addEventListener(tile, "tap", [this, app](pf::Event&) {
    if (logic_) logic_->tapApp(app);
    return true;
  });
  std::weak_ptr<pf::Group> weak = tile;
  logic_->fetchIcon(app, [weak](const std::string& file) {
    auto g = weak.lock();
    if (!g || g->isDestroyed()) return;
    auto icon = pf::newImage(nullptr, file, pf::BaseDir::Temporary, kIconSize, kIconSize);
    if (!icon) return;  // a picture that does not load leaves the tile without icon
    icon->name = "icon";
    icon->x = kIconX;
    icon->y = kIconY;
    g->insert(icon);
  });
  return tile;
}

}  // namespace nolu
