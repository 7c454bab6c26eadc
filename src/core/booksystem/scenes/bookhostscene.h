#pragma once
// The base of the scenes that build a book scene's element as the book shows it: the book
// scene and the editor scene. Both build the same layers, pages, sounds and sequences, so that
// what the editor shows is what the book plays.
#include <string>
#include <vector>

#include "core/booksystem/layoutscreen.h"
#include "core/booksystem/sceneitem.h"

namespace nolu {

class PagesManager;

// What building a scene element leaves for its host to act on.
struct BuiltBookScene {
  std::vector<SceneLayer*> layers;  // in build order
  double padding = 0;               // the scene's tilt margin
  bool tilt = false;                // the scene's `accelerometer` is on
};

class BookHostScene : public LayoutScreen, public HostScene {
 protected:
  // Builds the scene element into pDisplayGroup: its actions (with this scene as source), the
  // pages, the preloaded sounds and speech, the layers (a text layer hidden while the text
  // option is off), the group placed by the padding, and the sequences.
  BuiltBookScene buildBookScene(const XmlNodePtr& sceneXML, TriggersManager* triggers, PagesManager* pages);
};

}  // namespace nolu
