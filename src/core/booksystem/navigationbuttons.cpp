/*
 * Builds the navigation controls from a layout, shows those that suit the book's current scene and
 * slides an options bar with its thumbnail strip in and out. The constructor does all the wiring
 * once, so the bar reflects the scene that was current when it was made. Page moves and thumbnail
 * taps pass through the ads manager, while the ways out of the book go straight to another scene.
 * pState, the two position pairs and a single timer are shared by show, hide and the scroll
 * listener. destroy stops the timer and slides before the display objects go.
 */
#include "core/booksystem/navigationbuttons.h"

#include "core/ads/adsmanager.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/stage.h"
#include "platform/log.h"
#include "platform/names.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

// Moves within the book go through the ads manager first; it calls back whether or not an
// ad was shown. Where there is none, the move happens at once.
void throughAds(std::function<void()> next) {
  // `next` is moved into one branch only, so the move runs from a single place: the manager's
  // callback, or right here.
  if (gAdsManager)
    gAdsManager->show("interstitial", "startgame", std::move(next));
  else
    next();
}

void leaveTo(const std::string& scene, bool withBook) {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = NavigationButtons::kFadeMs;
  if (withBook) o.params = pf::Value(pf::Record{{"bookId", gBackTo.bookId}});
  pf::engine().scenes().gotoScene(scene, o);
}

}  // namespace

// The "end" test comes first, so that scene keeps its cover and options buttons whether or not it
// is browsable. A browsable first scene gives previous false, next, cover and options true, back
// false; a game gives back alone.
NavigationButtons::Visibility NavigationButtons::visibilityFor(const std::string& sceneId, bool browsable,
                                                               bool firstScene) {
  Visibility v;
  v.previous = !firstScene;
  if (sceneId == "end") {
    v.previous = v.next = false;
  } else if (!browsable) {
    v.previous = v.next = v.options = v.cover = false;
    v.back = true;
  }
  return v;
}

NavigationButtons::NavigationButtons() {
  auto doc = XmlParser().loadFile(kLayout, pf::BaseDir::Resource);
  auto layerEl = doc ? doc->child("layer") : nullptr;
  if (!layerEl) {
    pf::print("[Navigation Bar] - Error: layout not found:", kLayout);
    // An empty group keeps pDisplayGroup usable by the owner. pBrowser stays null, which makes
    // show() do nothing.
    pDisplayGroup = pf::newGroup();
    return;
  }
  layer = std::make_unique<SceneLayer>();
  pDisplayGroup = layer->build(layerEl, "mainscene", nullptr, kResources, pf::BaseDir::Resource);
  if (!pDisplayGroup) pDisplayGroup = pf::newGroup();

  const SceneEntry* current = gBookManager ? gBookManager->getCurrentScene() : nullptr;
  const std::string sceneId = current ? current->id : std::string();
  const bool browsable = gBookManager && gBookManager->isCurrentSceneBrowsable();
  // Numbers 0 and 1 both count as first. Without a book manager this is false, but browsable is
  // false too, so previous is hidden anyway.
  const bool first = gBookManager && gBookManager->pCurrentScene <= 1;
  visibility = visibilityFor(sceneId, browsable, first);

  // Null for an absent id and for an item of another kind alike, so a layout may leave a button
  // out and its block below is skipped.
  auto button = [this](const char* id) { return dynamic_cast<PressableItem*>(layer->getItemById(id)); };
  auto showIf = [](SceneItem* item, bool visible) {
    if (item && item->pDisplayGroup) item->pDisplayGroup->isVisible = visible;
  };

  if (auto* prev = button("previousbutton")) {
    // Nothing of the bar is captured and the manager is looked up again when the move runs, since
    // the ad's callback may come after this bar is gone.
    prev->setCallback([] {
      throughAds([] {
        if (gBookManager) gBookManager->gotoPreviousScene();
      });
    });
    showIf(prev, visibility.previous);
  }
  if (auto* next = button("nextbutton")) {
    next->setCallback([] {
      throughAds([] {
        if (gBookManager) gBookManager->gotoNextScene();
      });
    });
    showIf(next, visibility.next);
  }
  pBackButton = button("backbutton");
  if (pBackButton) {
    if (sceneId == "end") {
      pBackButton->setCallback([] { leaveTo("scenes.bookcover", false); });
    } else if (!browsable) {
      pBackButton->setCallback([] {
        // Read at the tap, not when the bar is built, so the latest return target counts. The book
        // id goes along as a parameter for the menu that opens.
        const bool board = gBackTo.bookId.asString() == "boardgames";
        leaveTo(board ? "scenes.boardgamesmenu" : "scenes.bookactivities", true);
      });
    }
    showIf(pBackButton, visibility.back);
  }
  if (auto* options = layer->getItemById("optionsbutton"); options && options->pDisplayGroup) {
    options->pDisplayGroup->addEventListener("tap", [this](pf::Event&) {
      toggleView();
      return true;
    });
    showIf(options, visibility.options);
  }
  if (auto* cover = button("coverbutton")) {
    cover->setCallback([] {
      if (gBackTo.scene != "book")
        leaveTo("scenes.bookactivities", true);
      else
        leaveTo("scenes.bookcover", false);
    });
    pActivityButton = cover->pDisplayGroup;
    showIf(cover, visibility.cover);
  }

  if (auto* bar = layer->getItemById("optionsbar"); bar && bar->pDisplayGroup && bar->pItemXML) {
    pBrowser = bar->pDisplayGroup;
    const double W = stage::visibleWidth(), H = stage::visibleHeight();
    // Half the difference between the stage and its visible part shifts the bar to the visible
    // edge: with a visible width 100 less than kWidth, x grows by 50. The top position below is
    // corrected the same way.
    pBrowser->x = stage::sideBarWidth() + numberAttrIn(*bar->pItemXML, "left", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate) + (stage::kWidth - W) / 2;
    pBrowserPositions.show = numberAttrIn(*bar->pItemXML, "top", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate) + (stage::kHeight - H) / 2;
    // Hidden means one bar height further up. With show at 0 and a height of 120, hide is -120,
    // and the bar starts there.
    pBrowserPositions.hide = pBrowserPositions.show - pBrowser->height();
    pBrowser->y = pBrowserPositions.hide;
    // The bar takes the touches that land on it: a drag there is not a page swipe.
    pBrowser->addEventListener("touch", [](pf::Event&) { return true; });
    buildStrip(*pDisplayGroup);
  }
  pState = "HIDE";
}

void NavigationButtons::buildStrip(pf::Group& layerGroup) {
  const double W = stage::visibleWidth();
  // Shown, the strip hangs kStripDrop (100) below the bar's top; hidden, both share one y. With
  // the bar going from -120 to 0, the strip goes from -120 to 100 in the same time.
  pScrollViewPositions.show = pBrowserPositions.show + kStripDrop;
  pScrollViewPositions.hide = pBrowserPositions.hide;
  pf::ScrollViewOptions o;
  o.left = stage::sideBarWidth() + (stage::kWidth - W) / 2;
  o.top = pScrollViewPositions.hide;
  o.width = kStripWidth;
  o.height = kStripHeight;
  o.verticalScrollDisabled = true;
  o.leftPadding = o.rightPadding = kStripPadding;
  o.listener = [this](pf::Event& e) { return scrollListener(e); };
  pBrowserSV = pf::newScrollView(o);
  // Beside the bar in the layer, just above it: the two slide on their own curves, and the
  // buttons laid out after the bar stay on top of both.
  const int at = layerGroup.indexOf(pBrowser.get());
  // A negative index puts the strip at the end of the group, on top of everything.
  layerGroup.insertAt(at < 0 ? layerGroup.numChildren() : static_cast<std::size_t>(at) + 1, pBrowserSV);
  pBrowserSV->scrollToPosition(kStripPadding, std::nullopt);

  if (!gBookManager) return;
  const std::string folder = gBookManager->pResourcesPath;
  const pf::BaseDir base = gBookManager->pBasePath;
  for (const auto& scene : gBookManager->pScenes) {
    if (!scene.XML || numberAttr(*scene.XML, "browse", 0) != 1) continue;
    // The slot is taken before the image loads, so a scene whose cover fails to load leaves a gap
    // and the later thumbnails keep their places. Slot 2 lies at x = 136 + 2 * 298 = 732.
    const std::size_t k = thumbnailScenes.size();
    thumbnailScenes.push_back(scene.id);
    auto img = pf::newImage(nullptr, folder + "covers/" + scene.id + ".jpg", base, kThumbWidth, kThumbHeight);
    if (!img) continue;
    img->x = kThumbX + kThumbStep * static_cast<double>(k);
    img->y = kThumbY;
    img->name = "thumbnail." + scene.id;
    // Copied for the closures, which run long after this loop and must not depend on the scene
    // entry.
    const std::string id = scene.id;
    img->addEventListener("tap", [id](pf::Event&) {
      playSoundHandler("tap");
      throughAds([id] {
        if (gBookManager) gBookManager->gotoScene(id);
      });
      return true;
    });
    pBrowserSV->insertContent(img);
  }
}

NavigationButtons::~NavigationButtons() { destroy(); }

void NavigationButtons::slide(double barY, double stripY, double ms, const char* easing) {
  auto& eng = pf::engine();
  auto move = [&](const pf::GroupPtr& obj, double y) {
    if (!obj) return;
    // A slide still under way is dropped first; otherwise two tweens would pull y towards
    // different ends when the bar is toggled midway.
    eng.cancelTweens(obj.get());
    pf::TweenSpec t;
    t.set(pf::prop::y, y);
    t.time = ms;
    t.easing = easing;
    scope_.transitionTo(obj, std::move(t));
  };
  move(pBrowser, barY);
  move(pBrowserSV, stripY);
}

// Replaces any pending auto-hide, so there is one countdown at a time. The id is zeroed before
// hide() runs, so hide() does not cancel by the id of a timer that has already fired.
void NavigationButtons::restartAutoHide(double ms) {
  scope_.cancelTimer(pTimer);
  pTimer = scope_.performWithDelay(ms, [this] {
    pTimer = 0;
    hide();
  });
}

void NavigationButtons::show() {
  if (!pBrowser) return;
  slide(pBrowserPositions.show, pScrollViewPositions.show, kShowMs, "outCubic");
  restartAutoHide(kAutoHideMs);
  pState = "SHOW";
}

// The pending auto-hide is cancelled here as well, or a bar closed by hand and reopened could be
// shut early by the old countdown.
void NavigationButtons::hide() {
  scope_.cancelTimer(pTimer);
  pTimer = 0;
  if (pBrowser) slide(pBrowserPositions.hide, pScrollViewPositions.hide, kHideMs, "inCubic");
  pState = "HIDE";
}

void NavigationButtons::toggleView() {
  if (pState == "HIDE")
    show();
  else
    hide();
}

bool NavigationButtons::scrollListener(const pf::Event&) {
  // Scrolling sets the countdown to 3000 ms, which can also shorten it: a scroll 1 s after opening
  // hides the bar at 4 s, not 8. While hidden, no timer is started.
  if (pState == "SHOW") restartAutoHide(kScrollHideMs);
  return true;
}

void NavigationButtons::toggleBackButton(bool visible) {
  if (pBackButton && pBackButton->pDisplayGroup) pBackButton->pDisplayGroup->isVisible = visible && visibility.back;
}

void NavigationButtons::onActivityButton() {
  const SceneEntry* current = gBookManager ? gBookManager->getCurrentScene() : nullptr;
  if (!current || !current->XML) return;
  // The manager needs no check here: `current` is non-null only when there is one. A scene without
  // the attribute goes nowhere.
  if (const auto* related = current->XML->attr("relatedgame")) gBookManager->gotoScene(std::string(*related));
}

// Order matters: the scope is cleared first so that no timer or tween acts on the bar during
// teardown, and pBackButton is nulled because it points to an item of the layer destroyed next.
// The destructor calls this again after an explicit call.
void NavigationButtons::destroy() {
  scope_.clear();
  pTimer = 0;
  pBackButton = nullptr;
  if (layer) layer->destroy();
  pBrowserSV.reset();
  pBrowser.reset();
  pActivityButton.reset();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

}  // namespace nolu
