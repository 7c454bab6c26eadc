#pragma once
namespace nolu {
// Adds the book commands to the scripted runner: "scene" also prints "book-scene: BOOK SCENE",
// "expect-book-scene SCENEID" (the book manager's current scene, and the scene shown),
// "goto-book-scene SCENEID", "open-book PACK [SCENEID]", "library-add PACK URL [NAME]" (a record
// of a pack fetched from URL) and "download-book PACK [SCENEID]" (the pack fetched through the
// download overlay, then opened as open-book does).
void registerBookScriptCommands();
}  // namespace nolu
