#pragma once
// The base directories files are found in.

namespace pf {

enum class BaseDir { Resource, Documents, Temporary };

}  // namespace pf
