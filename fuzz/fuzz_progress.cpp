// libFuzzer target for the progress file: any "usersdata.json" is read, a completion recorded and
// saved, and the saved file read again; the save is always a record of the known shape and the
// file that could not be read is kept aside, never overwritten.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "core/booksystem/progressmanager.h"
#include "platform/engine.h"
#include "platform/jsonread.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& base() {
  static const fs::path b = [] {
    fs::path p = fs::temp_directory_path() / ("nolu-fuzz-progress-" + std::to_string(getpid()));
    for (const char* d : {"resource", "documents", "temporary"}) fs::create_directories(p / d);
    pf::EngineOptions o;
    o.resourceDir = (p / "resource").string();
    o.documentsDir = (p / "documents").string();
    o.temporaryDir = (p / "temporary").string();
    pf::resetEngine(o);
    pf::setPrintEnabled(false);
    return p;
  }();
  return b;
}

// A record is user -> book -> game -> {completed: bool, level: number}, nothing else.
bool ofShape(const nlohmann::json& j) {
  if (!j.is_object()) return false;
  for (const auto& u : j)
    for (const auto& b : (u.is_object() ? u : nlohmann::json::object()))
      for (const auto& g : (b.is_object() ? b : nlohmann::json::object())) {
        if (!u.is_object() || !b.is_object() || !g.is_object()) return false;
        for (auto f = g.begin(); f != g.end(); ++f)
          if (!((f.key() == "completed" && f->is_boolean()) || (f.key() == "level" && f->is_number()))) return false;
      }
  for (const auto& u : j)
    if (!u.is_object()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path docs = base() / "documents";
  std::error_code ec;
  fs::remove_all(docs, ec);
  fs::create_directories(docs, ec);
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(docs / nolu::ProgressManager::kFile, std::ios::binary) << text;

  nolu::ProgressManager pm;
  pm.load();
  pm.completeGame("uniqueUser", "book", "game", 2);
  if (!pm.keptAside.empty()) {
    // What could not be read whole is kept as it was.
    std::ifstream in(docs / pm.keptAside, std::ios::binary);
    const std::string aside{std::istreambuf_iterator<char>(in), {}};
    if (aside != text) std::abort();
  }
  std::ifstream in(docs / nolu::ProgressManager::kFile, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), {}};
  auto j = pf::parseJson(saved);
  if (!j || !ofShape(*j)) std::abort();
  nolu::ProgressManager again;
  again.load();
  if (!again.keptAside.empty() || again.isGameCompleted("uniqueUser", "book", "game").value_or(0) < 2) std::abort();
  return 0;
}
