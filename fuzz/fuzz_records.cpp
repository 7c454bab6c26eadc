// libFuzzer target for the small XML files the app keeps in its documents folder: any text as a
// library record ("*.lib") or as the settings file ("options.cfg") is read as a record or
// refused; a settings file read is written again in the form it is read back in.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/booksystem/config.h"
#include "core/purchases/library.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& docs() {
  static const fs::path d = [] {
    const fs::path base = fs::temp_directory_path() / ("nolu-fuzz-records-" + std::to_string(getpid()));
    for (const char* sub : {"resource", "documents", "temporary"}) fs::create_directories(base / sub);
    pf::EngineOptions o;
    o.resourceDir = (base / "resource").string();
    o.documentsDir = (base / "documents").string();
    o.temporaryDir = (base / "temporary").string();
    pf::resetEngine(o);
    pf::setPrintEnabled(false);
    return base / "documents";
  }();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::error_code ec;
  fs::remove_all(docs(), ec);
  fs::create_directories(docs(), ec);
  std::ofstream(docs() / "pack.lib", std::ios::binary) << text;
  std::ofstream(docs() / "options.cfg", std::ios::binary) << text;

  nolu::Library lib("", "fuzz-key");
  lib.load();
  if (const auto* item = lib.getItem("pack")) (void)lib.getItemStatus(item->id);
  for (const auto& item : lib.pItems)
    if (item.id.empty() || item.id.find('/') != std::string::npos || item.id.find("..") != std::string::npos)
      std::abort();  // a record's id names a folder: only plain names are taken

  nolu::ConfigFlags flags;
  flags.availableLanguages = {"en", "es", "pt", "it", "de", "ru"};
  nolu::Config config(flags);
  config.init();
  const std::string written = config.fileText();
  std::ofstream(docs() / "options.cfg", std::ios::binary | std::ios::trunc) << written;
  nolu::Config again(flags);
  again.init();
  if (again.fileText() != written) std::abort();
  return 0;
}
