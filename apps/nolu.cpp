// The window app.
#include <iostream>

#include "main/main.h"

int main(int argc, char** argv) {
  std::string error;
  auto opts = pf::parseLaunchOptions(argc, argv, NOLU_DEFAULT_RESOURCES, error);
  if (!opts) {
    std::cerr << error << "\n";
    return 2;
  }
  pf::AppHost host(*opts, false);
  // Returns 1 before the app starts if the host fails; otherwise stopApp runs while the host is
  // still alive.
  if (!host.init()) return 1;
  nolu::startApp(*opts);
  int rc = host.run();
  nolu::stopApp();
  return rc;
}
