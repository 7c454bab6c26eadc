// Start-up: the display's side bars, the app-wide services in their fixed order, the app-wide
// sounds, the platform links, the first screen, the suspend handling and the return target.
#include <ctime>
#include <memory>
#include <vector>

#include "core/ads/adsmanager.h"
#include "core/ads/crosspromotion.h"
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/navigation.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "core/libs/crossselling/marketing.h"
#include "core/purchases/library.h"
#include "main/globals.h"
#include "main/main.h"
#include "main/registry.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/opener.h"
#include "platform/random.h"
#include "platform/text.h"
#include "scenes/devicenavigation.h"
#include "scenes/parentsarea.h"
#include "scenes/puzzlegame/puzzlescreen.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "util/analytics.h"
#include "util/appsounds.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {


namespace {

// Values of the maker's settings; the store links and ids are not used on "OEM".
const char* kBundleId = "com.nolu.books";
const char* kMarketingURL = "https://marketing.nolu.example/books/";
// The maker's shared marketing folder: shared app lists and the version files.
const char* kMakerMarketingURL = "https://marketing.nolu.example/";
// The ad network's app keys.
const char* kAdNetworkAndroidKey = "000000000000000000000000000000000000000000000000";
const char* kAdNetworkIOSKey = "000000000000000000000000000000000000000000000000";
const char* kAppLinks[][3] = {
    // platform, app link, developer link
    {"apple", "https://apps.apple.com/app/id0000000000", "https://apps.apple.com/developer/id0000000000"},
    {"android", "market://details?id=com.nolu.books", "market://search?q=pub:Nolu"},
    {"amazon", "amzn://apps/android?p=com.nolu.books", "amzn://apps/android?s=Nolu"},
    {"amazonunderground", "amzn://apps/android?p=com.nolu.books", "amzn://apps/android?s=Nolu"},
};
const char* kIOSAppId = "0000000000";
// The maker's web site and support mail, shown in the parents' area.
const char* kMakerWebURL = "https://www.quillbrook.example";
const char* kSupportMail = "support@quillbrook.example";
// The app's page where the desktop build is rated: a variant without a store of its own
// ("OEM") has its page on the maker's site.
const char* kDesktopStorePage = "https://www.quillbrook.example/apps/nolu-and-tovik";
// Mixed into every content record's digest; records written with it must keep matching.
const char* kLibraryDigestKey = "nolu-library-key-2016";

struct Services {
  std::unique_ptr<PuzzlesData> puzzles;
  std::unique_ptr<Config> config;
  std::unique_ptr<Library> library;
  std::unique_ptr<AdsManagerBase> ads;
  std::unique_ptr<AnalyticsManager> analytics;
  std::unique_ptr<ProgressManager> progress;
  std::unique_ptr<Localize> localize;
  std::unique_ptr<CodeAnimationManager> codeAnimations;
  std::unique_ptr<SoundManager> sound;
  std::unique_ptr<DeviceNavigationButtonsManager> backKey;
  std::unique_ptr<BookManager> books;
  pf::Scope scope;  // the app-wide listeners start-up adds
  std::vector<pf::ObjectPtr> sideBars;
};
Services* gServices = nullptr;

void drawSideBars(std::vector<pf::ObjectPtr>& bars) {
  const auto& d = pf::engine().display();
  gWideScreenCorrection = d.contentWidth > 1332 ? (d.contentWidth - 1332) / 2 : 0;
  // A 16:9 screen is 1334 wide: bars of one unit would only be a dark line at each edge, where
  // the screens' backgrounds reach anyway. Placement still counts the unit.
  constexpr double kNarrowestBar = 2;
  if (gWideScreenCorrection < kNarrowestBar) return;
  auto* top = pf::engine().scenes().topLayer();
  auto left = pf::newRect(top, 0, 0, gWideScreenCorrection, d.contentHeight);
  left->anchorX = 0;
  left->anchorY = 0;
  left->fill = {0, 0, 0, 1};
  auto right = pf::newRect(top, d.contentWidth, 0, gWideScreenCorrection, d.contentHeight);
  right->anchorX = 1;
  right->anchorY = 0;
  right->fill = {0, 0, 0, 1};
  bars = {left, right};
}

DeviceLocale localeFrom(const std::string& locale) {
  if (locale.empty()) return deviceLocale();
  DeviceLocale l;
  auto us = locale.find('_');
  l.language = locale.substr(0, us);
  for (auto& c : l.language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (us != std::string::npos) l.country = locale.substr(us + 1, 2);
  return l;
}

}  // namespace

void startApp(const pf::LaunchOptions& options) {
  stopApp();
  registerModules();
  registerScenes(pf::engine().scenes());
  gServices = new Services;
  auto& s = *gServices;
  auto& eng = pf::engine();

  // 1. Keeping the screen awake is the window host's (SDL's screensaver is off while we run).
  // 3.
  s.puzzles = std::make_unique<PuzzlesData>();
  s.puzzles->loadFile();
  gPuzzlesData = s.puzzles.get();
  // 4.
  drawSideBars(s.sideBars);
  // 5.
  pf::random().seed(static_cast<std::uint64_t>(eng.wallClock().secondsSinceEpoch()));
  pf::random().uniform();
  pf::random().uniform();
  // 6.
  gAppBundleId = kBundleId;
  // 7.
  ConfigFlags flags;
  flags.platform = options.platform.empty() ? "OEM" : options.platform;
  flags.debugMode = options.debug;
  flags.editingMode = options.editing;
  flags.analyticsEnabled = false;
  flags.cameraEnabled = false;
  flags.disableAds = true;
  flags.backButtonExits = false;
  s.config = std::make_unique<Config>(flags, localeFrom(options.locale));
  gConfig = s.config.get();
  gConfig->init();
  // Sequences announce their steps to the editor only in editing mode; asked at each step, so a
  // change of the setting takes effect at once.
  isEditingMode() = [] { return gConfig && gConfig->pEditingMode; };
  // 8.
  s.library = std::make_unique<Library>("", kLibraryDigestKey);
  s.library->load();
  s.library->add("funpack", "Fun Pack");
  s.library->add("nolutale", "Nolu and the Little Star");
  s.library->add("nolu001b", "Nolu's Games");
  s.library->add("nolu002", "Tovik's Games");
  gLibrary = s.library.get();
  // 9. No ad network plug-in is bundled: the ad manager of a mobile variant would run on the
  // cross-promotion alone.
  {
    AdsSettings ads;
    ads.adnetwork = AdsSettings::Keys{kAdNetworkAndroidKey, kAdNetworkIOSKey};
    ads.crosspromotion = true;
    auto cross = std::make_shared<CrossPromotion>(std::string(kMakerMarketingURL) + "moreapps/moreappspopup.xml",
                                                  flags.platform, kBundleId);
    s.ads = makeAdsManager(flags.platform, flags.disableAds, ads, nullptr, cross, "linux");
  }
  gAdsManager = s.ads.get();
  // 10.
  AnalyticsSettings as;
  as.gaTestingId = as.gaProductionId = "UA-00000000-0";
  as.appID = gAppBundleId;
  as.sceneTrackingEnabled = true;
  as.scenesToTrack = {"mainmenu", "memory", "paint", "puzzle", "parentsarea", "credits", "bookscene", "bookactivities"};
  as.enabled = flags.analyticsEnabled;
  s.analytics = std::make_unique<AnalyticsManager>(as);
  s.analytics->currentSceneLabel = [] {
    return gBookManager ? gBookManager->pId + "-" + gBookManager->pSceneId : std::string();
  };
  gAnalytics = s.analytics.get();
  s.progress = std::make_unique<ProgressManager>();
  s.progress->load();
  gProgressManager = s.progress.get();
  // 11.
  s.localize = std::make_unique<Localize>();
  s.localize->setLanguage(gConfig->getLanguage());
  s.localize->init();
  s.localize->fontSubstitution({{"ru", "CoopBlack", "Molot"}, {"ru", "Questrian", "Molot"}});
  setLocalizer(s.localize.get());
  // 12.
  s.codeAnimations = std::make_unique<CodeAnimationManager>();
  gCodeAnimationsManager = s.codeAnimations.get();
  const auto& d = eng.display();
  gYOffset = (d.contentHeight - d.actualContentHeight) / 2;
  // 13.
  s.sound = std::make_unique<SoundManager>();
  SoundSettingsHooks hooks;
  hooks.musicOn = [] { return !gConfig || gConfig->getMusicOn(); };
  hooks.voiceOn = [] { return !gConfig || gConfig->getVoiceOn(); };
  hooks.language = [] { return gConfig ? gConfig->getLanguage() : std::string("en"); };
  s.sound->setSettingsHooks(hooks);
  s.sound->init();
  gSoundManager = s.sound.get();
  loadSoundHandlers();  // also installs their player
  // 14.
  s.backKey = std::make_unique<DeviceNavigationButtonsManager>();
  gDeviceNavigationButtonsManager = s.backKey.get();
  s.books = std::make_unique<BookManager>();
  gBookManager = s.books.get();
  // 15.
  gMarketingURL = kMarketingURL;
  gMarketingSettings = {kMakerMarketingURL, kMarketingURL, flags.platform, gAppBundleId, flags.disableAds};
  gAppLink.clear();
  gDeveloperLink.clear();
  gIOSAppId.clear();
  for (auto& row : kAppLinks) {
    if (flags.platform == row[0]) {
      gAppLink = row[1];
      gDeveloperLink = row[2];
    }
  }
  if (flags.platform == "apple") gIOSAppId = kIOSAppId;
  gParentsAreaSettings = {kMakerWebURL, kSupportMail, gAppLink.empty() ? kDesktopStorePage : gAppLink};
  gPuzzleShareLinks = {gAppLink, gDeveloperLink, kMakerWebURL};
  // Links leave the app through the system's opener (the runner records them instead).
  gOpenLink = [](const std::string& url) { pf::openURL(url); };
  // 16.
  pf::SceneOptions first;
  first.effect = "fade";
  first.time = 300;
  eng.scenes().gotoScene("scenes.buildinitems", first);
  // 17. The host reports the accelerometer every frame; 18. no remote-input relay here.
  // 19.
  s.scope.addRuntimeListener("system", [](pf::Event& e) {
    if (e.field("type").asString() != "applicationSuspend") return false;
    auto& sm = pf::engine().scenes();
    std::string current = sm.currentName();
    if (current == "scenes.puzzlegame.puzzle") sm.gotoScene("scenes.puzzlegame.choosepuzzle");
    else if (current == "scenes.paintgame.paint") sm.gotoScene("scenes.mainmenu");
    return false;
  });
  // 20.
  // Set both ways: a second start in debug mode must print again.
  pf::setPrintEnabled(flags.debugMode);
  // 21.
  gBackTo = BackTo{};
}

void stopApp() {
  if (!gServices) return;
  auto& s = *gServices;
  s.scope.clear();
  if (pf::hasEngine()) {
    for (auto& bar : s.sideBars) bar->removeSelf();  // a later start draws its own
    pf::engine().scenes().clear();
  }
  setAppSoundPlayer(nullptr);
  gOpenLink = nullptr;
  gSoundHandlers = SoundHandlers{};  // ids of this engine's audio
  pf::setPrintEnabled(true);
  gBookManager = nullptr;
  gDeviceNavigationButtonsManager = nullptr;
  gSoundManager = nullptr;
  gCodeAnimationsManager = nullptr;
  setLocalizer(nullptr);
  gProgressManager = nullptr;
  gAnalytics = nullptr;
  gAdsManager = nullptr;
  gLibrary = nullptr;
  isEditingMode() = nullptr;
  gConfig = nullptr;
  gPuzzlesData = nullptr;
  if (s.localize) pf::setTextOptionsHook(nullptr);
  delete gServices;  // members go in reverse order of their making
  gServices = nullptr;
}

}  // namespace nolu
