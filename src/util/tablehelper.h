#pragma once
// List and table helpers shared by the whole app: lookups, splitting action strings, the
// random orders that games shuffle their rounds with, and a one-line text form for diagnostics.
// Lists are indexed from 1 in every result, as the data files and games count.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/value.h"

namespace nolu {

// Stateless: every member is static, so there is no instance to make or pass around
// (TableHelper::explode(",", text)).
class TableHelper {
 public:
  TableHelper() = delete;

  // First position (from 1) of an element equal to the value; nothing when absent.
  template <class T, class U>
  static std::optional<int> indexOf(const std::vector<T>& list, const U& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == value) return static_cast<int>(i) + 1;
    return std::nullopt;
  }
  // Nothing as well when the first argument is not a list.
  static std::optional<int> indexOf(const pf::Value& list, const pf::Value& value);

  // Removes the first element equal to the value; false when there is none.
  template <class T, class U>
  static bool removeItem(std::vector<T>& list, const U& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }
  static bool removeItem(pf::List& list, const pf::Value& value);

  // Pieces between occurrences of a plain-text separator, empty pieces kept; nothing when the
  // separator is empty.
  static std::optional<std::vector<std::string>> explode(std::string_view separator,
                                                         std::string_view text);

  // A random order of 1..n, never 1, 2, ..., n when n > 1; empty for n <= 0.
  static std::vector<int> unsortedTable(int n);

  // The elements in the order unsortedTable(size) gives.
  template <class T>
  static std::vector<T> unsortTable(const std::vector<T>& list) {
    std::vector<T> out;
    out.reserve(list.size());
    for (int i : unsortedTable(static_cast<int>(list.size()))) out.push_back(list[i - 1]);
    return out;
  }

  // A random number from 1 to max that the list does not hold; nothing when all are taken.
  static std::optional<int> randomNotRepeated(const std::vector<int>& list, int max);

  // Number of keys of a record, or of present elements of a list.
  static std::size_t getLength(const pf::Value& table);

  // A new table with the same keys and values; deep copies nested tables, a table reached
  // twice (shared or through a cycle) giving one copy. Non-tables come back as they are.
  static pf::Value copy(const pf::Value& table, bool deep = false);

  // One-line text form: list elements first, then the other keys as key=value, joined by ","
  // in braces. Record keys that are whole positive numbers count as list positions.
  static std::string tostring(const pf::Value& table);
  static std::string val_to_str(const pf::Value& value);
  static std::string key_to_str(const pf::Value& key);

  // Equality as list lookups use it: texts, numbers and booleans by value, tables by identity.
  static bool equal(const pf::Value& a, const pf::Value& b);
};

}  // namespace nolu
