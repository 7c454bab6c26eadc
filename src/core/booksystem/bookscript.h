#pragma once
namespace nolu {
// Adds the book commands to the scripted runner: "scene" also prints "book-scene: BOOK SCENE",
// "expect-book-scene SCENEID" (the book manager's current scene, and the scene shown),
// "goto-book-scene SCENEID" and "open-book PACK [SCENEID]".
void registerBookScriptCommands();
}  // namespace nolu
