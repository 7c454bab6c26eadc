#pragma once
// The book engine reads its numbers through util/booknumber.h; it lives below the engine so that
// the helpers of util read book input the same way.
#include "util/booknumber.h"
