#pragma once
// The action callbacks that reach items of one kind: animations ("play", "playRandomLoop",
// "stop"), texts ("nextParagraph", "previousParagraph", "resetText") and emitters
// ("startEmitter", "pauseEmitter", "stopEmitter"). Each acts only on an item of its own kind.

namespace nolu {

// Adds them to the callback table.
void registerItemCallbacks();

}  // namespace nolu
