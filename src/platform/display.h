#pragma once
// The display tree, all of it: geometry, objects, text, sprites and picture sizes.
#include "platform/displayobject.h"
#include "platform/geometry.h"
#include "platform/imagesize.h"
#include "platform/sprite.h"
#include "platform/text.h"
