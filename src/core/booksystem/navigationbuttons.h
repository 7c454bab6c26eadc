#pragma once
// The navigation bar over every book scene: previous and next scene, back to the book's menu
// or cover, and an options button that slides down a bar with a strip of thumbnails of the
// book's browsable scenes; in scenes that are not browsable (games) a single back button
// leads to the menu the game was opened from.
#include <memory>
#include <string>

#include "core/booksystem/scenelayer.h"
#include "platform/engine.h"
#include "platform/scope.h"
#include "platform/scrollview.h"

namespace nolu {

class NavigationButtons {
 public:
  static constexpr const char* kLayout = "resource/taleui/navigationbuttons.xml";
  static constexpr const char* kResources = "resource/taleui/";
  static constexpr double kShowMs = 300, kHideMs = 200;
  static constexpr double kAutoHideMs = 8000, kScrollHideMs = 3000;
  static constexpr double kFadeMs = 200;
  static constexpr double kStripWidth = 1116, kStripHeight = 200, kStripPadding = 20, kStripDrop = 100;
  static constexpr double kThumbWidth = 261.8, kThumbHeight = 153, kThumbX = 136, kThumbStep = 298, kThumbY = 85;

  // Which controls a scene shows: the rule of the scene with the id "end", of browsable
  // scenes and of the others (games).
  struct Visibility {
    bool previous = true, next = true, cover = true, options = true, back = false;
    bool operator==(const Visibility&) const = default;
  };
  static Visibility visibilityFor(const std::string& sceneId, bool browsable, bool firstScene);

  struct Positions {
    double show = 0, hide = 0;
  };

  // Builds the bar for the book manager's current scene. Without the layout file it prints
  // a line and has an empty group.
  NavigationButtons();
  ~NavigationButtons();
  NavigationButtons(const NavigationButtons&) = delete;
  NavigationButtons& operator=(const NavigationButtons&) = delete;

  void show();
  void hide();
  void toggleView();
  bool scrollListener(const pf::Event& event);
  // Shows or hides the back button; it never shows in a scene whose rule hides it.
  void toggleBackButton(bool visible);
  void onActivityButton();
  void destroy();

  pf::GroupPtr pDisplayGroup;
  pf::GroupPtr pBrowser;  // the options bar
  pf::ScrollViewPtr pBrowserSV;
  Positions pBrowserPositions, pScrollViewPositions;
  std::string pState = "HIDE";
  pf::TimerId pTimer = 0;
  PressableItem* pBackButton = nullptr;
  pf::GroupPtr pActivityButton;
  Visibility visibility;
  std::unique_ptr<SceneLayer> layer;
  std::vector<std::string> thumbnailScenes;  // the strip's scenes, in order

 private:
  void slide(double barY, double stripY, double ms, const char* easing);
  void restartAutoHide(double ms);
  void buildStrip(pf::Group& layerGroup);
  pf::Scope scope_;  // the auto-hide and the slides
};

}  // namespace nolu
