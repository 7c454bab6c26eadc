#pragma once
namespace nolu {
// Adds the book commands to the scripted runner: "scene" also prints "book-scene: BOOK SCENE",
// "expect-book-scene SCENEID" and "goto-book-scene SCENEID".
void registerBookScriptCommands();
}  // namespace nolu
