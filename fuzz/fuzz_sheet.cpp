// libFuzzer target for sprite-sheet data files (JSON next to a book's sheet pictures): any text
// gives a sheet of whole frames of positive size, or none, without undefined behaviour.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/booksystem/sceneitems/animationitem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto sheet = nolu::parseSheetData(text);
  if (!sheet) return 0;
  if (sheet->frames.empty()) std::abort();
  for (const auto& f : sheet->frames) {
    if (f.width <= 0 || f.height <= 0) std::abort();
    // What drawing computes from a frame must not overflow.
    const long long right = static_cast<long long>(f.x) + f.width, bottom = static_cast<long long>(f.y) + f.height;
    if (right > INT_MAX || bottom > INT_MAX) std::abort();
  }
  return 0;
}
