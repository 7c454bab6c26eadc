#pragma once
// App-wide short sounds ("tap", "snap", ...) played by key. The sound manager installs the
// player at start-up; until then playing does nothing, so items work without audio.
#include <functional>
#include <string>

namespace nolu {

using AppSoundPlayer = std::function<void(const std::string& key)>;
void setAppSoundPlayer(AppSoundPlayer player);  // null: silence
void playAppSound(const std::string& key);

}  // namespace nolu
