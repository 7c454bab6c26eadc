// nolu-script: the app headless (offscreen drawing, virtual mixer, virtual clock), driven by a
// script of input, waits, screenshots and checks.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <csignal>
#include <cstring>
#include <iostream>

#include "core/booksystem/bookscript.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/scenegames/boardgames/boardscript.h"
#include "core/booksystem/scenegames/gamescript.h"
#include "core/booksystem/scenegames/mazescript.h"
#include "core/booksystem/scenes/scenegamescript.h"
#include "core/booksystem/screenitems.h"
#include "main/main.h"
#include "platform/channelaudio.h"
#include "platform/engine.h"
#include "platform/mail.h"
#include "platform/opener.h"
#include "platform/scriptrunner.h"
#include "scenes/lib/parentalgatescript.h"
#include "scenes/memorygame/memorygamescript.h"
#include "scenes/puzzlegame/jigsawscript.h"

#if defined(__has_feature)
#define NOLU_CLANG_ASAN __has_feature(address_sanitizer)
#else
#define NOLU_CLANG_ASAN 0
#endif

namespace {

void onStopSignal(int signal) { pf::requestScriptStop(signal); }

// SIGTERM and SIGINT end the script between frames, and the run tears down as at its end. The
// handler is reset once it has run, so a second signal stops a run stuck inside one frame.
void stopOnSignals() {
  struct sigaction sa = {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

// LeakSanitizer looks for leaks at exit, after the window's teardown has unloaded the GL driver;
// what the driver keeps in its globals then shows as leaked from unknown code that no
// suppression can name. Kept loaded to the end, those globals still reach it, and whatever they
// do not is reported under the driver's names, which tests/e2e/lsan.supp leaves out.
void keepGlDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        const char* path = info->dlpi_name;
        const char* base = path ? std::strrchr(path, '/') : nullptr;
        if (!base) return 0;
        ++base;
        for (const char* lib : {"libEGL", "libGL", "libglapi", "libgbm", "libLLVM", "libgallium"})
          if (std::strncmp(base, lib, std::strlen(lib)) == 0 || std::strstr(path, "/dri/")) {
            dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        return 0;
      },
      nullptr);
}

}  // namespace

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
  // SDL's own handlers would turn the signals into quit events, which nothing here reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  stopOnSignals();
  pf::AppHost host(*opts, true);
  if (!host.init()) return 1;
#if defined(__SANITIZE_ADDRESS__) || NOLU_CLANG_ASAN
  keepGlDriverLoaded();
#endif
  pf::recordOpenedLinks();  // "expect-opened" checks them; nothing leaves a headless run
  pf::recordComposedMails();  // "expect-mail" checks them; their files are still written
  nolu::startApp(*opts);
  nolu::registerBookScriptCommands();
  nolu::registerParentalGateScriptCommands();
  nolu::registerGameScriptCommands();
  nolu::registerMazeScriptCommands();
  nolu::registerBoardScriptCommands();
  nolu::registerSceneGameScriptCommands();
  nolu::registerMemoryGameScriptCommands();
  nolu::registerJigsawScriptCommands();
  nolu::registerStandInGamePopups();
  if (opts->logEvents) {
    // One line per game event, in the order raised, among the runner's own reports.
    nolu::setGameEventLog([](const nolu::GameItem&, const pf::Event& e) {
      std::cout << "event: " << nolu::gameEventText(e) << std::endl;
    });
  }
  if (opts->logSounds) {
    // Every sound's start and end on its channel, on the engine clock: overlapping voices show.
    if (auto* mixer = dynamic_cast<pf::ChannelAudio*>(pf::engine().audio())) {
      mixer->setSoundLog([](double ms, int channel, bool started, const std::string& file) {
        std::cout << "sound: t=" << static_cast<long long>(ms) << " ch=" << channel << (started ? " start " : " end ")
                  << file << std::endl;
      });
    }
  }
  nolu::installScriptItemLookup();
  pf::ScriptRunner runner(host.renderer());
  runner.setShotFolder(opts->shots);  // empty: the temporary folder
  int rc = runner.runFile(opts->script);
  nolu::setGameEventLog(nullptr);
  nolu::stopApp();
  return rc;
}
