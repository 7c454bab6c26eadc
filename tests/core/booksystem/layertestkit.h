#pragma once
// Fixtures of the layer, trigger and button tests: a fresh engine on a chosen screen, a
// resource folder with small pictures, and XML from text.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "main/registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdltest.h"
#include "support/xml.h"
#include "util/xmlparser.h"

namespace layertest {

using nolu::testing::xml;

// A host scene with its own display group on the stage.
struct TestHost : nolu::HostScene {
  explicit TestHost(nolu::TriggersManager* tm = nullptr) : tm_(tm) {
    pId = "scene";
    pDisplayGroup = pf::newGroup(pf::engine().stage());
  }
  nolu::TriggersManager* getTriggersManager() override { return tm_; }
  nolu::TriggersManager* tm_;
};

class LayerFixture : public ::testing::Test {
 protected:
  void SetUp() override { reset(1334, 750); }
  void reset(int pw, int ph) {
    pf::EngineOptions o;
    o.pixelWidth = pw;
    o.pixelHeight = ph;
    o.resourceDir = dir.path().string();
    pf::resetEngine(o);
    nolu::registerModules();
    nolu::testing::solidPng(dir.file("red.png"), 8, 8, {255, 0, 0, 255});
  }
  // Builds a layer on the stage from text.
  nolu::SceneLayer& build(const std::string& text, nolu::TriggersManager* tm = nullptr) {
    layers.push_back(std::make_unique<nolu::SceneLayer>());
    auto& l = *layers.back();
    auto g = l.build(xml(text), "scene1", tm, "");
    pf::engine().stage()->insert(g);
    return l;
  }
  nolu::testing::TempDir dir;
  std::vector<std::unique_ptr<nolu::SceneLayer>> layers;
};

}  // namespace layertest
