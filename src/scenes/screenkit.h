#pragma once
// What every screen of the shell does the same way: the interface language, the previous
// screen removed on entry, fades to the next screen, and spoken prompts and jingles played once
// on a free channel (not through the sound manager, so the voice switch leaves them alone).
#include <string>

#include "platform/engine.h"
#include "platform/names.h"
#include "platform/value.h"

namespace nolu::screens {

// The settings' interface language ("en" before the settings exist).
std::string interfaceLanguage();
// The localiser takes the interface language (screens read it when they are built).
void useInterfaceLanguage();
// Removes the screen shown before `self`, so that its next visit builds it anew.
void removePreviousScreen(const pf::Scene& self);
// Goes to a screen with a fade of fadeMs (none for 0).
void goTo(const std::string& name, double fadeMs, pf::Value params = {});
// Plays a file of the resource folder once on a free channel and lets it go when it ends; it
// outlives the screen that started it. The channel, or 0 when nothing plays.
int playOnce(const std::string& file);
// "resource/sound/speech/" + the interface language + "/" + fileName, once.
int playPrompt(const std::string& fileName);

}  // namespace nolu::screens
