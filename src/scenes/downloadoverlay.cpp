/*
 * Drives one pack through download and unpacking by listening to the library's "library" events.
 * The did phase of show adds the listener and starts the download, the "download" event starts the
 * extraction, and "extract" leads to finish. Either error event leads to fail. Both ends set
 * done_, after which further events are ignored.
 */
#include "scenes/downloadoverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/purchases/library.h"
#include "platform/alert.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "util/localize.h"
#include "platform/names.h"

namespace nolu {

namespace {

// A field that is absent or of another type reads as 0, so a progress event without a size counts
// as a transfer of unknown size.
double numberField(const pf::Event& e, const char* key) {
  auto it = e.fields.find(key);
  return it != e.fields.end() && it->second.isNumber() ? it->second.asNumber() : 0;
}

std::string textField(const pf::Event& e, const char* key) {
  auto it = e.fields.find(key);
  return it != e.fields.end() && it->second.isString() ? it->second.asString() : std::string();
}

// What has come so far, for a transfer of unknown size.
std::string amountText(double bytes) {
  // Both branches round down: 1048575 bytes give "1023 KB", never "1024 KB", and 1500000 bytes
  // give "1.4 MB". A negative count shows as 0 KB.
  char buf[32];
  if (bytes < 1024 * 1024) {
    std::snprintf(buf, sizeof buf, "%.0f %s", std::floor(std::max(0.0, bytes) / 1024), _().t("KB").c_str());
  } else {
    std::snprintf(buf, sizeof buf, "%.1f %s", std::floor(bytes / (1024 * 1024) * 10) / 10, _().t("MB").c_str());
  }
  return buf;
}

}  // namespace

std::string DownloadOverlay::percentText(double transferred, double estimated) {
  // 85 r rounded, halves up, in whole numbers of bytes: r = 0.3 gives 26, not 25.499...
  const double t = std::clamp(transferred, 0.0, estimated);
  // The share times 85 plus a half, over one common divisor: 1 of 3 bytes gives (170 + 3) / 6 =
  // 28.8, cut down to "28%".
  return std::to_string(static_cast<long long>(std::floor((170 * t + estimated) / (2 * estimated)))) + "%";
}

// The check for an unknown size is written as "not above 0", which catches NaN as well. For 40 of
// 100 bytes the bar gets 0.4 * 0.85 = 0.34; at 0 bytes kEmpty keeps its scale just above zero.
DownloadOverlay::Progress DownloadOverlay::progressFor(double transferred, double estimated) {
  // A size the server did not give cannot be shown as a share: the bar waits, the text counts.
  if (!(estimated > 0)) return {std::nullopt, amountText(transferred)};
  const double r = std::clamp(transferred / estimated, 0.0, 1.0);
  return {std::max(kEmpty, r * kDownloadShare), percentText(transferred, estimated)};
}

void DownloadOverlay::create(pf::SceneEvent& e) {
  screens::useInterfaceLanguage();
  pf::newBackdrop(*view, kBackdropAlpha);
  itemId_ = e.params["itemId"].isString() ? e.params["itemId"].asString() : std::string();
  downloadedCallback_ = e.params["downloadedCallback"];
  if (!loadLayout({"resource/popups/downloadoverlay.xml", "resource/popups/", "downloadoverlay",
                   "[Login Scene] - Error: Login XML file doesn't exist"}))
    return;
  // The bar grows from its left end: the anchor moves there and the left edge stays put.
  bar_ = item("bar");
  progressText_ = item<SimpleTextItem>("progresstext");
  if (bar_ && bar_->pDisplayGroup) {
    pf::Group& g = *bar_->pDisplayGroup;
    const double w = g.width();
    // Needs the old anchor and the full scale, so it comes before the anchor changes and before
    // reset shrinks the bar. A width of 200, anchor 0.5 and scale 1 move x left by 100.
    g.x -= g.anchorX * w * g.xScale;
    g.anchorX = 0;
  }
  reset();
  std::optional<std::string> name = gLibrary ? gLibrary->getItemName(itemId_) : std::nullopt;
  if (!name) pf::print("[Download Overlay] No library record for the pack", itemId_);
  // A pack without a record shows its id as the title; the download is still tried.
  if (auto* title = item<SimpleTextItem>("itemtitle")) title->changeText("\"" + _().t(name.value_or(itemId_)) + "\"");
}

void DownloadOverlay::show(pf::SceneEvent& e) {
  // A repeated did phase must not start the download again while listener_ is set or once the
  // overlay is done.
  if (e.phase != pf::phase::did || listener_ || done_) return;
  screens::removePreviousScreen(*this);
  // Added before downloadItem is called, so that events sent during that call are heard too.
  listener_ = scope.addRuntimeListener("library", [this](pf::Event& ev) { return onLibraryEvent(ev); });
  reset();
  if (!gLibrary) {
    pf::print("[Download Overlay] No content library");
    fail(_().t(kConnectionFailed));
    return;
  }
  gLibrary->downloadItem(itemId_);
}

void DownloadOverlay::hide(pf::SceneEvent& e) {
  if (e.phase != pf::phase::will) return;
  // Covers a close that comes from elsewhere, without fail or finish having run.
  scope.removeRuntimeListener(listener_);
}

bool DownloadOverlay::onLibraryEvent(const pf::Event& e) {
  // Several packs may be on their way at once; this overlay follows only its own.
  if (done_ || textField(e, "id") != itemId_) return false;
  const std::string type = textField(e, "type");
  if (type == "download-progress") {
    Progress p = progressFor(numberField(e, "bytesTransferred"), numberField(e, "bytesEstimated"));
    if (p.barScale) setBar(*p.barScale);
    setText(p.text);
  } else if (type == "download") {
    // Sets the full download share outright, since a transfer of unknown size has left the bar
    // where it was. percentText(1, 1) below gives the matching "85%".
    setBar(kDownloadShare);
    setText(percentText(1, 1));
    gLibrary->extractItem(itemId_);
  } else if (type == "extract") {
    finish();
  } else if (type == "download-error") {
    fail(_().t(kConnectionFailed));
  } else if (type == "extract-error") {
    fail(kExtractFailed);
  }
  // The event is never claimed, so other listeners can still follow their own packs.
  return false;
}

void DownloadOverlay::reset() {
  setBar(kEmpty);
  setText("0%");
}

void DownloadOverlay::setBar(double scale) {
  if (bar_ && bar_->pDisplayGroup) bar_->pDisplayGroup->xScale = scale;
}

double DownloadOverlay::barScale() const {
  return bar_ && bar_->pDisplayGroup ? bar_->pDisplayGroup->xScale : 0;
}

void DownloadOverlay::setText(const std::string& text) {
  if (progressText_) progressText_->changeText(text);
}

void DownloadOverlay::fail(const std::string& message) {
  // Set before the alert and the closing, so that a library event arriving during either is
  // ignored.
  done_ = true;
  scope.removeRuntimeListener(listener_);
  pf::showAlert("Error", message, {"ok"});
  pf::engine().scenes().hideOverlay(false, "fade", kFailFadeMs);
}

void DownloadOverlay::finish() {
  done_ = true;
  scope.removeRuntimeListener(listener_);
  // The caller's next step may open another screen: the overlay is gone first.
  const pf::Value callback = downloadedCallback_;
  // The callback was copied to a local above, so nothing after this call reads a member of the
  // overlay.
  pf::engine().scenes().hideOverlay();
  callback.call();
}

}  // namespace nolu
