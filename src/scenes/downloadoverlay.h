#pragma once
// "scenes.downloadoverlay": fetches and unpacks one content pack through the content library,
// showing the pack's title, a bar and a percentage, and runs the caller's callback once the
// pack is in place. The download fills the bar to 85 %; the rest stands for the unpacking,
// which shows no progress of its own. A failure shows one alert and closes the overlay without
// running the callback.
//
// Parameters: `itemId` (a pack with a library record), `downloadedCallback` (no arguments).
#include <optional>
#include <string>

#include "core/booksystem/layoutscreen.h"

namespace nolu {

class SimpleTextItem;

class DownloadOverlay : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.downloadoverlay";
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr double kDownloadShare = 0.85;  // of the bar's width, for the transfer
  static constexpr double kEmpty = 0.00001;       // the bar's x scale before anything came
  static constexpr double kFailFadeMs = 300;
  static constexpr const char* kConnectionFailed = "Connection failed. Check your internet connection.";
  static constexpr const char* kExtractFailed = "Unable to extract zip File";

  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void hide(pf::SceneEvent& e) override;

  // The bar's x scale and the text for a transfer of `transferred` of `estimated` bytes. An
  // unknown size (estimated not positive) leaves the bar where it is (nullopt) and the text
  // shows the amount received so far ("350 KB", "1.4 MB").
  struct Progress {
    std::optional<double> barScale;
    std::string text;
  };
  static Progress progressFor(double transferred, double estimated);
  // "34%" for 40 of 100 bytes: the share times 85, halves rounded up; more than estimated
  // counts as all. estimated must be positive.
  static std::string percentText(double transferred, double estimated);

  // The bar's current x scale (tests).
  double barScale() const;

 private:
  bool onLibraryEvent(const pf::Event& e);
  void reset();
  void setBar(double scale);
  void setText(const std::string& text);
  void fail(const std::string& message);
  void finish();

  SceneItem* bar_ = nullptr;  // the layout's, which live as long as the screen
  SimpleTextItem* progressText_ = nullptr;
  std::string itemId_;
  pf::Value downloadedCallback_;
  pf::ListenerId listener_ = 0;
  bool done_ = false;  // the overlay has closed or is closing: later events do nothing
};

}  // namespace nolu
