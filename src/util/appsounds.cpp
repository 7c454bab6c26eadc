/*
 * Routes sound keys to one replaceable callback, created on first use; while it is empty, keys are
 * ignored.
 */
#include "util/appsounds.h"

namespace nolu {

namespace {
AppSoundPlayer& player() {
  static AppSoundPlayer p;
  return p;
}
}  // namespace

void setAppSoundPlayer(AppSoundPlayer p) { player() = std::move(p); }

void playAppSound(const std::string& key) {
  if (auto& p = player()) p(key);
}

}  // namespace nolu
