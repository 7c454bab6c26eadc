#pragma once
// File storage in base directories, with atomic whole-file writes.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/basedir.h"

namespace pf {

class Storage {
 public:
  void setRoot(BaseDir dir, const std::string& folder);  // created when missing (not Resource)
  const std::string& root(BaseDir dir) const;
  // Full path of a file name in a base directory.
  std::string pathFor(const std::string& file, BaseDir dir) const;
  // The same for a name that data gives (a book, a layout): nothing, with a diagnostic, when the
  // name would lead out of its base directory ("../x.png", an absolute path).
  std::optional<std::string> safePath(const std::string& file, BaseDir dir) const;
  bool exists(const std::string& file, BaseDir dir) const;
  bool isDirectory(const std::string& file, BaseDir dir) const;
  std::optional<std::string> read(const std::string& file, BaseDir dir) const;
  // Writes to a temporary name in the same folder, then renames over the target: a failed or
  // interrupted write leaves the old file whole. False on failure. Refuses the resource folder.
  bool writeAtomic(const std::string& file, const std::string& data, BaseDir dir) const;
  bool rename(const std::string& from, const std::string& to, BaseDir dir) const;
  bool copy(const std::string& from, BaseDir fromDir, const std::string& to, BaseDir toDir) const;
  bool remove(const std::string& file, BaseDir dir) const;
  bool makeDirectory(const std::string& folder, BaseDir dir) const;  // with parents
  // Names in a folder (no "." or ".."), sorted; empty when the folder does not exist.
  std::vector<std::string> list(const std::string& folder, BaseDir dir) const;

  // A record saved and loaded as a JSON file (callers include <nlohmann/json.hpp>).
  std::optional<nlohmann::json> loadJson(const std::string& file, BaseDir dir) const;
  bool saveJson(const nlohmann::json& j, const std::string& file, BaseDir dir) const;

 private:
  std::string roots_[3];
};

}  // namespace pf
