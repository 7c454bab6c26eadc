// nolu-script: the app headless (offscreen drawing, virtual mixer, virtual clock), driven by a
// script of input, waits, screenshots and checks.
#include <iostream>

#include "core/booksystem/bookscript.h"
#include "core/booksystem/scenegames/gamescript.h"
#include "core/booksystem/sceneitems/gameitem.h"
#include "main/main.h"
#include "platform/scriptrunner.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = pf::parseLaunchOptions(argc, argv, NOLU_DEFAULT_RESOURCES, error);
  if (!opts) {
    std::cerr << error << "\n";
    return 2;
  }
  if (opts->script.empty()) {
    std::cerr << "nolu-script: --script FILE is required\n" << pf::launchUsage("nolu-script") << "\n";
    return 2;
  }
  pf::AppHost host(*opts, true);
  if (!host.init()) return 1;
  nolu::startApp(*opts);
  nolu::registerBookScriptCommands();
  nolu::registerGameScriptCommands();
  nolu::registerStandInGamePopups();
  if (opts->logEvents) {
    // One line per game event, in the order raised, among the runner's own reports.
    nolu::setGameEventLog([](const nolu::GameItem&, const pf::Event& e) {
      std::cout << "event: " << nolu::gameEventText(e) << std::endl;
    });
  }
  pf::ScriptRunner runner(host.renderer());
  int rc = runner.runFile(opts->script);
  nolu::setGameEventLog(nullptr);
  nolu::stopApp();
  return rc;
}
