/*
 * Finds the pictures a layout names by a plain text search for its file tags and hands each path,
 * taken from the layout's own folder, to the caller's function.
 */
#include "support/layoutcopy.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace nolu::testing {

void copyLayout(const std::string& layout, const std::filesystem::path& resources,
                const std::function<void(const std::filesystem::path&)>& picture) {
  const auto from = std::filesystem::path(NOLU_SOURCE_DIR) / "resource" / layout;
  const auto to = resources / layout;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(from);
  std::stringstream text;
  text << in.rdbuf();
  // Needs a name of its own, because the matches below point into this text.
  const std::string body = text.str();
  static const std::regex file("<file>([^<]+)</file>");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), file); it != std::sregex_iterator(); ++it)
    picture(to.parent_path() / (*it)[1].str());
}

}  // namespace nolu::testing
