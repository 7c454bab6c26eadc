#pragma once
// "scenes.paintgame.paint": the paint game of the main menu. The layout's decoration, the canvas
// over it, the tool menu at the bottom edge and a home button in the top right corner. Nothing
// is kept between visits: a drawing not saved or sent is gone once the screen is left.
#include <memory>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class PaintCanvas;
class PaintMenu;

class PaintScreen : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.paintgame.paint";
  static constexpr const char* kLayout = "resource/paintgame/paintgame.xml";
  static constexpr const char* kFolder = "resource/paintgame/";
  static constexpr double kMenuDelayMs = 500;

  PaintScreen();
  ~PaintScreen() override;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  PaintCanvas* canvas() const { return canvas_.get(); }
  PaintMenu* menu() const { return menu_.get(); }

 private:
  std::unique_ptr<PaintCanvas> canvas_;
  std::unique_ptr<PaintMenu> menu_;
  pf::TimerId menuTimer_ = 0;
};

}  // namespace nolu
