// nolu-script: the app headless (offscreen drawing, virtual mixer, virtual clock), driven by a
// script of input, waits, screenshots and checks.
#include <iostream>

#include "core/booksystem/bookscript.h"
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
  pf::ScriptRunner runner(host.renderer());
  int rc = runner.runFile(opts->script);
  nolu::stopApp();
  return rc;
}
