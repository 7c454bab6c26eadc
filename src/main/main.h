#pragma once
// The app's start-up, run once by the window app and by the scripted runner after the host made
// the window, the engine and its services.
#include "platform/sdl/apphost.h"

namespace nolu {

// Leaves the app-wide services in their globals and asks for the first screen.
void startApp(const pf::LaunchOptions& options);
// Releases the services again (before the engine goes; tests and the end of a run).
void stopApp();

}  // namespace nolu
