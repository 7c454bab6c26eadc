#pragma once
// Drives screens the way a reader does: opens a screen by its scene name, taps an item by id
// where it is drawn, and advances the clock. Mixed into a test fixture that has made the engine
// (and registered the screens).
#include <string>

#include <gtest/gtest.h>

#include "core/booksystem/layoutscreen.h"
#include "platform/displayobject.h"
#include "platform/engine.h"

namespace nolu::testing {

class ScreenFixture {
 public:
  pf::SceneManager& sm() const { return pf::engine().scenes(); }
  void advance(double ms) const { pf::engine().advance(ms); }

  // Goes to the screen registered under name and lets the fade run for ms; the screen when it
  // is a T (null otherwise, or when it did not open).
  template <class T = LayoutScreen>
  T* open(const std::string& name, double ms = 1000, const pf::SceneOptions& options = {}) const {
    EXPECT_TRUE(sm().gotoScene(name, options)) << name;
    advance(ms);
    return dynamic_cast<T*>(sm().getScene(name));
  }
  // The overlay while one is shown, else the current scene, when it is a T.
  template <class T = LayoutScreen>
  T* screen() const {
    return dynamic_cast<T*>(sm().overlay() ? sm().overlay() : sm().currentScene());
  }
  // The item with that id in the current screen's layers, first layer first; null (and a test
  // failure) when there is none.
  SceneItem* findItem(const std::string& id) const {
    if (auto* s = screen())
      for (const auto& layer : s->layers())
        if (auto* found = layer->getItemById(id)) return found;
    ADD_FAILURE() << "no item " << id << " on the screen " << sm().currentName();
    return nullptr;
  }
  // A tap at the centre of the item's drawn bounds; false when it has nothing drawn.
  bool tap(const std::string& id) const {
    auto* item = findItem(id);
    if (!item || !item->pDisplayGroup) return false;
    const pf::Bounds b = item->pDisplayGroup->contentBounds();
    EXPECT_FALSE(b.empty) << id;
    if (b.empty) return false;
    pf::engine().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }
};

}  // namespace nolu::testing
