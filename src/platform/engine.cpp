/*
 * Builds and tears down the engine, hands out its replaceable services, and keeps the one current
 * engine. g_owned holds its lifetime and g_current is what engine() and hasEngine() look at; the
 * two are set and cleared separately so that teardown can run with no current engine. Destroyed
 * display objects are cut loose from focus, tweens and timers through objectDestroyed.
 */
#include "platform/engineimpl.h"

#include <filesystem>

#include "platform/audio.h"
#include "platform/http.h"

namespace pf {

namespace {

Engine* g_current = nullptr;
std::unique_ptr<Engine> g_owned;

}  // namespace

Engine::Engine(const EngineOptions& opts)
    : impl_(std::make_unique<Impl>()), wall_(std::make_unique<WallClock>()),
      scenes_(std::make_unique<SceneManager>()), storage_(std::make_unique<Storage>()) {
  stage_ = std::make_shared<Group>();
  stage_->name = "stage";
  scenes_->engine_ = this;
  scenes_->attach(stage_.get());
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error_code form does not throw; on failure tmp is empty and the default roots become
  // relative paths.
  const fs::path tmp = fs::temp_directory_path(ec);
  storage_->setRoot(BaseDir::Resource, opts.resourceDir.empty() ? "resource" : opts.resourceDir);
  storage_->setRoot(BaseDir::Documents,
                   opts.documentsDir.empty() ? (tmp / "nolu" / "documents").string() : opts.documentsDir);
  storage_->setRoot(BaseDir::Temporary,
                   opts.temporaryDir.empty() ? (tmp / "nolu" / "temporary").string() : opts.temporaryDir);
  setDisplay(opts.pixelWidth, opts.pixelHeight);
}

Engine::~Engine() {
  // At process exit the current engine goes quietly: app code may already be torn down.
  const bool current = g_current == this;
  if (current) g_current = nullptr;
  http_.reset();  // stops the transfers before anything their answers could reach goes
  scenes_->clear(false);
  impl_->tweens.clear();
  impl_->timers.clear();
  impl_->runtime.clear();
  if (stage_) stage_->removeSelf();
}

void Engine::setWallClock(std::unique_ptr<WallClock> c) {
  // Null is ignored because wallClock() dereferences wall_ unchecked.
  if (c) wall_ = std::move(c);
}

void Engine::setDisplay(int pixelWidth, int pixelHeight) { display_ = computeDisplayConfig(pixelWidth, pixelHeight); }

void Engine::setAudio(std::unique_ptr<AudioSystem> a) { audio_ = std::move(a); }

Http& Engine::http() {
  if (!http_) http_ = makeCurlHttp();
  return *http_;
}

std::weak_ptr<Http> Engine::httpHandle() {
  // Makes the client first, so the handle does not start out empty.
  http();
  return http_;
}

void Engine::setHttp(std::shared_ptr<Http> h) { http_ = std::move(h); }

void Engine::objectDestroyed(DisplayObject* obj) {
  for (auto it = impl_->focus.begin(); it != impl_->focus.end();) {
    auto o = it->second.lock();
    // Expired entries are dropped in the same sweep.
    if (!o || o.get() == obj) it = impl_->focus.erase(it);
    else ++it;
  }
  // Marked rather than erased, so the list keeps its shape if this runs during a walk over it;
  // findTween and findTimer skip dead entries.
  for (auto& t : impl_->tweens)
    if (t->raw == obj) t->dead = true;
  for (auto& t : impl_->timers)
    if (t->owner == obj) t->dead = true;
}

// ---------------------------------------------------------------- the current engine

Engine& engine() {
  if (!g_current) resetEngine();
  return *g_current;
}

bool hasEngine() { return g_current != nullptr; }

// References to the previous engine dangle once this returns.
Engine& resetEngine(const EngineOptions& opts) {
  if (g_owned) {
    // Scenes hear their destroy while the old engine is still the current one.
    g_owned->scenes().clear(true);
    // Cleared before the destructor runs, so hasEngine() is false during it.
    g_current = nullptr;
    g_owned.reset();
  }
  g_owned = std::make_unique<Engine>(opts);
  g_current = g_owned.get();
  return *g_current;
}

}  // namespace pf
