// Every layout screen of the shell without its layout file: one message, nothing built, and the
// screen is entered, tapped, keyed and left without a fault.
#include "scenes/devicenavigation.h"
#include "support/screenfixture.h"

namespace nolu {
namespace {

class MissingLayouts : public testing::ShellScreenFixture {};

TEST_F(MissingLayouts, ScreensSayItOnceAndBuildNothingMore) {
  for (const char* layout : kLayouts) std::filesystem::remove(env.dir("resource") / layout);
  DeviceNavigationButtonsManager backKey;
  for (const char* screen : {"scenes.vrksplash", "scenes.licensesplash", "scenes.mainmenu", "scenes.bookcover",
                             "scenes.cover"}) {
    std::vector<std::string> printed;
    pf::setPrintSink([&](const std::string& line) { printed.push_back(line); });
    pf::setPrintEnabled(true);
    open(screen, 100);
    pf::engine().tap(667, 375);
    pf::engine().advance(2500);
    pf::setPrintSink(nullptr);
    pf::setPrintEnabled(false);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), "Error: Login XML file doesn't exist"), 1) << screen;
    for (const auto& line : printed) EXPECT_EQ(line.find("no item"), std::string::npos) << screen << ": " << line;
    if (sm().currentName() == screen) {
      pf::engine().injectKey("back", "up");
      pf::engine().advance(400);
    }
    open("scenes.bookactivities", 50);  // a stand-in: it removes what was shown
  }
}

}  // namespace
}  // namespace nolu
