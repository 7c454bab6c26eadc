// libFuzzer target for the jigsaw's outside input. A first byte that is even: the rest is any
// "puzzlesdata.json"; it is read, a completion and a level stored, and the file read again: the
// levels read are whole numbers 1 to 5 and a file that could not be read is kept aside as it
// was. Odd: the rest is a piece layout, read and checked; one that passes has as many piece
// items as its grid has cells, every snap point a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/log.h"
#include "scenes/puzzlegame/jigsawcut.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "util/xmlparser.h"

namespace fs = std::filesystem;

namespace {

const fs::path& base() {
  static const fs::path b = [] {
    fs::path p = fs::temp_directory_path() / ("nolu-fuzz-jigsaw-" + std::to_string(getpid()));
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

bool aLevel(std::optional<int> l) { return !l || (*l >= 1 && *l <= 5); }

void record(const std::string& text) {
  const fs::path docs = base() / "documents";
  std::error_code ec;
  fs::remove_all(docs, ec);
  fs::create_directories(docs, ec);
  std::ofstream(docs / nolu::PuzzlesData::kFileName, std::ios::binary) << text;
  const nolu::PuzzleId seven = nolu::PuzzleId::picture("puzzlepackage1", 7);
  nolu::PuzzlesData data;
  data.loadFile();
  if (!aLevel(data.getPuzzleLevel(seven)) || data.getLastLevel() < 1 || data.getLastLevel() > 5) std::abort();
  if (!data.keptAside.empty()) {
    std::ifstream in(docs / data.keptAside, std::ios::binary);
    const std::string aside{std::istreambuf_iterator<char>(in), {}};
    if (aside != text) std::abort();
  }
  data.completePuzzle(nolu::PuzzleId::picture("puzzlepackage1", 3), 4);
  data.setLastLevel(2);
  nolu::PuzzlesData again;
  again.loadFile();
  if (!again.keptAside.empty() || again.getPuzzleLevel(nolu::PuzzleId::picture("puzzlepackage1", 3)) != 4 ||
      again.getLastLevel() != 2 || !aLevel(again.getPuzzleLevel(seven)))
    std::abort();
}

void layout(const std::string& text) {
  auto doc = nolu::XmlParser().ParseXmlText(text);
  if (!doc || doc->numChildren() == 0) return;
  std::string why;
  auto l = nolu::jigsaw::readPieceLayout(*doc->children()[0], &why);
  if (!l) {
    if (why.empty()) std::abort();  // a refusal says why
    return;
  }
  if (static_cast<int>(l->items.size()) != l->pieces() || l->pieces() < 1) std::abort();
  for (int k = 1; k <= l->pieces(); ++k) {
    const pf::Point p = l->snapPoint(k);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) record(text);
  else layout(text);
  return 0;
}
