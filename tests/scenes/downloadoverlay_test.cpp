// The download overlay: what the bar and the percentage show as a pack comes in, the one alert
// and the fade of a failure, the callback once the pack is in place, and nothing reaching an
// overlay that has closed. The library's downloads go through a scripted client here, so every
// notice comes exactly when the test hands it over; one test fetches a real pack from the
// loopback server.
#include "scenes/downloadoverlay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/purchases/library.h"
#include "main/registry.h"
#include "platform/alert.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/layoutcopy.h"
#include "support/loopback.h"
#include "support/png.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

namespace fs = std::filesystem;
using Notice = pf::DownloadNotice;

// Downloads that wait for the test to hand out their notices.
class ScriptedHttp : public pf::Http {
 public:
  pf::RequestId get(const std::string&, std::function<void(const pf::HttpResponse&)>, const pf::RequestOptions&) override {
    return ++next_;
  }
  pf::RequestId download(const std::string& url, const std::string&, pf::BaseDir,
                         std::function<void(const Notice&)> notice, bool, const pf::RequestOptions&) override {
    url_ = url;
    notice_ = std::move(notice);
    ++downloads;
    return ++next_;
  }
  // Cancelling does not drop the stored notice, so a test can still deliver news after it.
  void cancel(pf::RequestId) override {}
  void poll() override {}
  std::size_t pending() const override { return 0; }
  bool isPending(pf::RequestId) const override { return false; }

  // Calls the overlay's side synchronously: whatever the notice sets off has happened when this
  // returns, apart from timed effects such as the fade. Byte counts are cut to whole numbers, and
  // before the first download there is nobody to call, so nothing happens.
  void deliver(Notice::Phase phase, double transferred = 0, double estimated = 0, int status = 200, bool error = false) {
    Notice n;
    n.phase = phase;
    n.bytesTransferred = static_cast<std::int64_t>(transferred);
    n.bytesEstimated = static_cast<std::int64_t>(estimated);
    n.status = status;
    n.isError = error;
    n.url = url_;
    if (notice_) notice_(n);
  }
  int downloads = 0;

 private:
  pf::RequestId next_ = 0;
  std::string url_;
  std::function<void(const Notice&)> notice_;
};

class DownloadOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pf::setPrintEnabled(false);
    registerModules();
    // The overlay's own layout, with a plain picture for every file it names.
    testing::copyLayout("popups/downloadoverlay.xml", env.dir("resource"),
                        [](const fs::path& p) { testing::solidPng(p, 40, 20); });

    auto http = std::make_shared<ScriptedHttp>();
    // The engine shares ownership of the client; this plain pointer is for handing out notices and
    // is usable while the client stays installed.
    scripted = http.get();
    pf::engine().setHttp(http);
    auto& sm = pf::engine().scenes();
    sm.registerScene("base", [] { return std::make_unique<pf::Scene>(); });
    registerScreen<DownloadOverlay>(sm);
    sm.gotoScene("base");
    library.deviceId = "device-1";
    gLibrary = &library;
    ASSERT_TRUE(library.add("pack", "A little pack", "https://127.0.0.1:1/pack.zip"));
  }
  // The library is a member of the fixture, so the global must be cleared before the fixture is
  // destroyed.
  void TearDown() override { gLibrary = nullptr; }

  // Shows the overlay for a pack and returns it, or null if the current overlay is of another kind
  // or none is shown. The callback counts its calls and notes which overlay was showing at that
  // moment, which lets a test check that the overlay closed first.
  DownloadOverlay* open(const std::string& id = "pack") {
    pf::SceneOptions opts;
    opts.params = pf::Record{{"itemId", id}, {"downloadedCallback", pf::Callback([this](const pf::Value&) {
                               ++calls;
                               overlayAtCall = pf::engine().scenes().overlayName();
                             })}};
    pf::engine().scenes().showOverlay(DownloadOverlay::kName, opts);
    return dynamic_cast<DownloadOverlay*>(pf::engine().scenes().overlay());
  }
  // Gives "(none)" both when the overlay has closed and when it has no such text item, so a
  // comparison fails with a readable value instead of a crash.
  std::string text(const char* id) const {
    auto* o = dynamic_cast<DownloadOverlay*>(pf::engine().scenes().overlay());
    auto* t = o ? o->item<SimpleTextItem>(id) : nullptr;
    return t ? t->pTextAsString : "(none)";
  }
  // Sends a library event straight to the engine's listeners without going through the library,
  // which allows news of other packs or news that comes too late.
  static void raise(pf::Record fields) {
    pf::Event e;
    e.name = "library";
    e.fields = std::move(fields);
    e.fields["name"] = "library";
    pf::engine().dispatchRuntimeEvent(e);
  }
  std::string overlayName() const { return pf::engine().scenes().overlayName(); }

  testing::TempEngine env;
  Library library;
  ScriptedHttp* scripted = nullptr;
  int calls = 0;
  // Differs from the empty name that stands for no overlay, so a callback that never ran cannot
  // pass for one that ran after the close.
  std::string overlayAtCall = "(not called)";
};

TEST(DownloadProgress, BarAndTextFollowTheShareOfTheEstimate) {
  pf::PrintCapture quiet;  // no string table: the unit keys come back as themselves
  struct Case {
    double transferred, estimated;
    std::optional<double> bar;
    const char* text;
  };
  // The bar and the percentage both follow the share times 0.85, so a finished download shows 85%,
  // not 100%. For 1 of 2 bytes the share is 0.5, the bar 0.425 and the text 42.5 rounded up to
  // 43%. With an estimate of zero or less there is no share: the bar has no value and the text
  // gives the amount received.
  const Case cases[] = {
      {40, 100, 0.34, "34%"},
      {0, 100, DownloadOverlay::kEmpty, "0%"},
      {100, 100, 0.85, "85%"},
      {1, 2, 0.425, "43%"},           // 42.5: halves go up
      {3, 10, 0.255, "26%"},          // 25.5, however the share is written in binary
      {1, 100, 0.0085, "1%"},         // 0.85 rounds to 1
      {1, 200, 0.00425, "0%"},        // 0.425 rounds to 0
      {150, 100, 0.85, "85%"},        // more than the server promised counts as all
      {0, 0, std::nullopt, "0 KB"},  // unknown size: the bar waits, the text counts
      {2048, 0, std::nullopt, "2 KB"},
      {1.5 * 1024 * 1024, -1, std::nullopt, "1.5 MB"},
  };
  for (const auto& c : cases) {
    const auto p = DownloadOverlay::progressFor(c.transferred, c.estimated);
    EXPECT_EQ(p.text, c.text) << c.transferred << "/" << c.estimated;
    // An assertion, because the next line reads the optional: a mismatch ends the test before an
    // empty one is dereferenced.
    ASSERT_EQ(p.barScale.has_value(), c.bar.has_value()) << c.transferred << "/" << c.estimated;
    if (c.bar) EXPECT_NEAR(*p.barScale, *c.bar, 1e-12) << c.transferred << "/" << c.estimated;
  }
}

TEST_F(DownloadOverlayTest, OpensWithTitleEmptyBarAndStartsTheDownload) {
  auto* o = open();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(text("itemtitle"), "\"A little pack\"");
  EXPECT_EQ(text("progresstext"), "0%");
  EXPECT_DOUBLE_EQ(o->barScale(), DownloadOverlay::kEmpty);
  // Showing the overlay is enough to start the download; no notice has been delivered yet.
  EXPECT_EQ(scripted->downloads, 1);
}

TEST_F(DownloadOverlayTest, ProgressStretchesTheBarFromItsLeftEdge) {
  auto* o = open();
  ASSERT_NE(o, nullptr);
  auto* bar = o->item("bar");
  ASSERT_TRUE(bar && bar->pDisplayGroup);
  scripted->deliver(Notice::Phase::Began);
  scripted->deliver(Notice::Phase::Progress, 100, 100);
  // Measured at the fullest the bar gets from progress, a scale of 0.85, as the reference for the
  // shorter bar below.
  const pf::Bounds full = bar->pDisplayGroup->contentBounds();
  scripted->deliver(Notice::Phase::Progress, 40, 100);
  const pf::Bounds part = bar->pDisplayGroup->contentBounds();
  EXPECT_NEAR(o->barScale(), 0.34, 1e-12);
  EXPECT_EQ(text("progresstext"), "34%");
  EXPECT_NEAR(part.xMin, full.xMin, 1e-9);
  // The widths must relate as the scales do: 0.34 / 0.85 is 0.4 of the full width. With the left
  // edge unmoved, this shows that the bar shrinks from the right.
  EXPECT_NEAR(part.width() / full.width(), 0.34 / 0.85, 1e-9);
  // Another pack's news is not this overlay's.
  raise({{"type", "download-progress"}, {"id", "other"}, {"bytesTransferred", 90.0}, {"bytesEstimated", 100.0}});
  // Had the other pack's 90 of 100 been taken, the text would be 77%, from 76.5 rounded up.
  EXPECT_EQ(text("progresstext"), "34%");
  // A size the server does not give leaves the bar where it was.
  scripted->deliver(Notice::Phase::Progress, 3 * 1024, 0);
  EXPECT_NEAR(o->barScale(), 0.34, 1e-12);
  EXPECT_EQ(text("progresstext"), "3 KB");
}

TEST_F(DownloadOverlayTest, FailuresShowOneAlertAndFadeOutWithoutTheCallback) {
  struct Case {
    const char* name;
    // Gets the temporary folder because the library looks there for the archive. The scripted
    // client writes no files, so a case that needs one has to put it there before the Ended
    // notice.
    std::function<void(ScriptedHttp&, const fs::path& temporary)> fail;
    const char* message;
  };
  const Case cases[] = {
      {"no connection", [](ScriptedHttp& h, const fs::path&) { h.deliver(Notice::Phase::Ended, 0, 0, 0, true); },
       DownloadOverlay::kConnectionFailed},
      {"server error", [](ScriptedHttp& h, const fs::path&) { h.deliver(Notice::Phase::Ended, 7, 7, 404); },
       DownloadOverlay::kConnectionFailed},
      {"not a zip",
       [](ScriptedHttp& h, const fs::path& temporary) {
         // These are 18 bytes, matching the notice, so the transfer itself looks complete and the
         // failure comes from unpacking.
         testing::writeFile(temporary / "pack.zip", "this is no archive");
         h.deliver(Notice::Phase::Ended, 18, 18);
       },
       DownloadOverlay::kExtractFailed},
      {"no archive at all", [](ScriptedHttp& h, const fs::path&) { h.deliver(Notice::Phase::Ended, 18, 18); },
       DownloadOverlay::kExtractFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    // Reopening the same pack in the next round also shows that a failed download can be started
    // again.
    ASSERT_NE(open(), nullptr);
    scripted->deliver(Notice::Phase::Progress, 5, 10);
    c.fail(*scripted, env.dir("temporary"));
    auto alert = pf::currentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Error");
    EXPECT_EQ(alert->message, c.message);
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"ok"});
    // Fading: still there just before 300 ms, gone after.
    pf::engine().advance(250);
    EXPECT_EQ(overlayName(), DownloadOverlay::kName);
    // Together with the 250 ms above this makes 350 ms, past the end of the fade.
    pf::engine().advance(100);
    EXPECT_EQ(overlayName(), "");
    // Clears the first alert, so that one found further down could only come from the late events.
    ASSERT_TRUE(pf::dismissAlert());
    // Late news of the pack reaches nothing: no second alert, no callback.
    raise({{"type", "download-error"}, {"id", "pack"}, {"errorString", "late"}});
    // Both kinds are sent because they would show differently: an error as an alert, a finished
    // extraction as a callback.
    raise({{"type", "extract"}, {"id", "pack"}});
    EXPECT_FALSE(pf::currentAlert());
    EXPECT_EQ(calls, 0);
    // The broken archive must not stay for the next case, which expects to find none. Removing a
    // file that does not exist is no error.
    fs::remove(env.dir("temporary") / "pack.zip");
  }
}

TEST_F(DownloadOverlayTest, APackInPlaceClosesTheOverlayThenRunsTheCallbackOnce) {
  ASSERT_NE(open(), nullptr);
  // This archive has its files at the top, while the one for the loopback server wraps them in a
  // folder named after the pack. Both must end up directly under the pack's own folder in
  // documents.
  testing::writeFile(env.dir("temporary") / "pack.zip",
                     testing::makeZip({{"scenes.xml", "<book/>"}, {"images/a.png", "png"}}));
  scripted->deliver(Notice::Phase::Began);
  scripted->deliver(Notice::Phase::Progress, 10, 10);
  scripted->deliver(Notice::Phase::Ended, 10, 10);
  // No engine time has passed since the Ended notice: unpacking, closing and the callback all
  // happen inside that delivery.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(overlayAtCall, "");
  EXPECT_EQ(overlayName(), "");
  EXPECT_FALSE(pf::currentAlert());
  EXPECT_EQ(library.getItemStatus("pack"), "ready");
  EXPECT_TRUE(fs::exists(env.dir("documents") / "pack/scenes.xml"));
  EXPECT_TRUE(library.checkFileSystem("pack"));
  // A repeated event comes after the overlay has closed and must not run the callback again.
  raise({{"type", "extract"}, {"id", "pack"}});
  pf::engine().advance(500);
  EXPECT_EQ(calls, 1);
}

TEST_F(DownloadOverlayTest, APackWithoutARecordFailsAsAConnection) {
  // The failure is raised while the overlay opens, without a notice. The overlay is still there to
  // be returned because it takes time to fade.
  ASSERT_NE(open("nosuchpack"), nullptr);
  auto alert = pf::currentAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message, DownloadOverlay::kConnectionFailed);
  pf::engine().advance(400);
  EXPECT_EQ(overlayName(), "");
  EXPECT_EQ(calls, 0);
}

TEST_F(DownloadOverlayTest, FetchesARealPackFromTheLoopbackServer) {
  testing::LoopbackServer server;
  // Replaces the scripted client, and must come before open, which starts the download at once.
  testing::LoopbackServer::installClient();
  server.serve("/real.zip", testing::makeZip({{"real/scenes.xml", "<book/>"}, {"real/covers/scene0.jpg", "jpg"}}));
  ASSERT_TRUE(library.add("real", "Real pack", server.url("/real.zip")));
  ASSERT_NE(open("real"), nullptr);
  // Waits for either outcome, so a failed download ends the wait at its alert and is reported by
  // the checks below.
  EXPECT_TRUE(testing::pumpUntil([this] { return calls > 0 || pf::currentAlert(); }));
  EXPECT_FALSE(pf::currentAlert());
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fs::exists(env.dir("documents") / "real/scenes.xml"));
  // The archive is deleted once its contents are in place.
  EXPECT_FALSE(fs::exists(env.dir("temporary") / "real.zip"));
}

}  // namespace
}  // namespace nolu
