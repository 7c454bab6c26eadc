#pragma once
// Moved to tests/support; kept for fixtures written before the move.
#include "support/tempfolders.h"
