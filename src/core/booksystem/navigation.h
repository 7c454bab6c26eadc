#pragma once
// Where the shell's navigation returns to.
#include <string>

#include "platform/value.h"

namespace nolu {

// Where the navigation bar, the back key and the game-completed popup return to.
struct BackTo {
  std::string scene = "activities";
  pf::Value bookId = 1;  // 1, "1b", 2, "boardgames" or the tale's id
};

extern BackTo gBackTo;

}  // namespace nolu
