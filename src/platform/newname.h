#pragma once
// Files that must never replace one already there (a saved picture, a composed mail): each is
// written beside under a temporary name, then moved to the first free name of a series.
#include <functional>
#include <optional>
#include <string>

namespace pf {

// "YYYYMMDD-HHMMSS" of the engine's wall clock (the system's clock without an engine), local time.
std::string timeStampText();

// Makes `folder` when missing, has `write` write the file at a temporary path in it, then moves
// it to stem + ext, or when that is taken stem + "-2" + ext, "-3"... without ever replacing a file.
// Returns the full path, or nothing (with one diagnostic) when the folder cannot be made, the
// write fails or the move does; no temporary file is left behind.
std::optional<std::string> writeUnderNewName(const std::string& folder, const std::string& stem, const std::string& ext,
                                             const std::function<bool(const std::string& tmpPath)>& write);

// Writes bytes to a new file at path (never an existing one), synced to disk; false on failure.
bool writeNewFile(const std::string& path, const std::string& data);

}  // namespace pf
