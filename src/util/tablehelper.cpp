/*
 * Searches, copies, shuffles and prints lists and dynamic values. Printing is a recursion between
 * toStr and tableStr that shares one set of the tables currently being printed, while val_to_str
 * handles the plain values. Copying threads a map from each source table to its copy through the
 * recursion in the same way. Lookup and removal on values both rest on equal(), and the random
 * helpers draw from the platform generator, so the number and order of their draws affect what
 * later callers get.
 */
#include "util/tablehelper.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <set>

#include "platform/random.h"

namespace nolu {

namespace {

bool isIdentifier(std::string_view s) {
  if (s.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(s[0])) return false;
  for (char c : s)
    if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

// A record key that names a list position: digits without a leading zero, from 1.
std::optional<long long> positionKey(const std::string& k) {
  // Fifteen digits always fit a long long, so the sum below cannot overflow. "12" gives 12, while
  // "0" and "07" stay ordinary keys.
  if (k.empty() || k.size() > 15 || k[0] == '0') return std::nullopt;
  long long v = 0;
  for (char c : k) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string numberText(double d) {
  char buf[64];
  // to_chars writes the shortest text that reads back as the same number, so 3.0 becomes "3". It
  // adds no terminator, hence the length taken from r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

std::string identityText(const char* kind, const void* p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s: %p", kind, p);
  return buf;
}

std::string toStr(const pf::Value& v, std::set<const void*>& open);

std::string tableStr(const pf::Value& t, std::set<const void*>& open) {
  const void* id = t.record() ? static_cast<const void*>(t.record()) : static_cast<const void*>(t.list());
  // The set holds only tables still being printed, not all those seen, so a table shared by two
  // siblings is printed in full both times.
  if (!open.insert(id).second) return "{...}";  // a table inside itself: stop here
  std::vector<std::string> parts;
  if (const pf::List* l = t.list()) {
    // Elements up to the first nil are printed bare; later ones need their position, so "a", nil,
    // "c" gives {"a",[3]="c"}.
    std::size_t i = 0;
    while (i < l->size() && !(*l)[i].isNil()) parts.push_back(toStr((*l)[i++], open));
    for (; i < l->size(); ++i)
      if (!(*l)[i].isNil())
        parts.push_back("[" + std::to_string(i + 1) + "]=" + toStr((*l)[i], open));
  } else if (const pf::Record* r = t.record()) {
    // Ordered by number rather than by text, so key "10" comes after "2".
    std::map<long long, const pf::Value*> positions;
    std::vector<const std::pair<const std::string, pf::Value>*> others;
    for (const auto& kv : *r) {
      if (kv.second.isNil()) continue;
      if (auto p = positionKey(kv.first)) positions[*p] = &kv.second;
      else others.push_back(&kv);
    }
    // Keys "1", "2" and "4" print the first two values bare and the last as [4]=..., because the
    // run breaks at 3.
    long long next = 1;
    auto it = positions.begin();
    while (it != positions.end() && it->first == next) {
      parts.push_back(toStr(*it->second, open));
      ++it, ++next;
    }
    for (; it != positions.end(); ++it)
      parts.push_back("[" + std::to_string(it->first) + "]=" + toStr(*it->second, open));
    for (const auto* kv : others)
      parts.push_back(TableHelper::key_to_str(pf::Value(kv->first)) + "=" + toStr(kv->second, open));
  }
  open.erase(id);
  std::string out = "{";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back(',');
    out += parts[i];
  }
  out.push_back('}');
  return out;
}

std::string toStr(const pf::Value& v, std::set<const void*>& open) {
  // Tables go straight to tableStr with the shared set; through val_to_str they would start a new
  // one and a cycle would never be noticed.
  if (v.isRecord() || v.isList()) return tableStr(v, open);
  return TableHelper::val_to_str(v);
}

pf::Value copyImpl(const pf::Value& t, bool deep, std::map<const void*, pf::Value>& seen) {
  if (!t.isRecord() && !t.isList()) return t;
  const void* id = t.record() ? static_cast<const void*>(t.record()) : static_cast<const void*>(t.list());
  if (auto it = seen.find(id); it != seen.end()) return it->second;
  if (const pf::Record* r = t.record()) {
    pf::Value out{pf::Record{}};
    // Registered before the children are visited, so a table that contains itself is found in the
    // map instead of recursing without end.
    seen[id] = out;
    for (const auto& kv : *r) (*out.record())[kv.first] = deep ? copyImpl(kv.second, deep, seen) : kv.second;
    return out;
  }
  const pf::List* l = t.list();
  pf::Value out{pf::List{}};
  seen[id] = out;
  out.list()->reserve(l->size());
  for (const auto& v : *l) out.list()->push_back(deep ? copyImpl(v, deep, seen) : v);
  return out;
}

}  // namespace

// Values of different kinds are unequal, and a kind not listed here, such as a callback, is
// unequal even to itself.
bool TableHelper::equal(const pf::Value& a, const pf::Value& b) {
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  if (a.isString() && b.isString()) return a.asString() == b.asString();
  if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
  if (a.isBool() && b.isBool()) return a.asBool() == b.asBool();
  if (a.isRecord() && b.isRecord()) return a.record() == b.record();
  if (a.isList() && b.isList()) return a.list() == b.list();
  if (a.isObject() && b.isObject()) return a.object() == b.object();
  return false;
}

std::optional<int> TableHelper::indexOf(const pf::Value& list, const pf::Value& value) {
  const pf::List* l = list.list();
  if (!l) return std::nullopt;
  for (std::size_t i = 0; i < l->size(); ++i)
    if (equal((*l)[i], value)) return static_cast<int>(i) + 1;
  return std::nullopt;
}

bool TableHelper::removeItem(pf::List& list, const pf::Value& value) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (equal(*it, value)) {
      // Erasing invalidates the iterator, so the loop must end here.
      list.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::vector<std::string>> TableHelper::explode(std::string_view sep, std::string_view text) {
  if (sep.empty()) return std::nullopt;
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) break;
    out.emplace_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  // The rest after the last separator is added even when empty: "a," gives "a" and "", and an
  // empty text gives one empty piece.
  out.emplace_back(text.substr(start));
  return out;
}

std::vector<int> TableHelper::unsortedTable(int n) {
  if (n <= 0) return {};
  // One number has only the ordered arrangement, which the loop below would reject forever.
  if (n == 1) return {1};
  // Each draw takes the k-th of the numbers still left, in order (so a scripted generator deals
  // what it always dealt); a Fenwick tree of the numbers left finds the k-th in log n steps
  // instead of erasing from the middle of a list.
  const auto size = static_cast<std::size_t>(n);
  std::vector<int> tree(size + 1), out;
  out.reserve(size);
  // The largest power of two not above n, where the descent through the tree starts; for n = 5 it
  // is 4.
  std::size_t top = 1;
  while (top * 2 <= size) top *= 2;
  while (true) {
    // Every number left: node i covers (i - lowbit(i), i].
    for (std::size_t i = 1; i <= size; ++i) tree[i] = static_cast<int>(i & (~i + 1));
    out.clear();
    for (int left = n; left > 0; --left) {
      int k = pf::random().integer(1, left);
      std::size_t at = 0;
      // Skips every block holding fewer than k remaining numbers. With n = 5 and k = 3, node 4
      // holds 4 and is not skipped, node 2 holds 2 and is, leaving k = 1, and node 3 holds 1 and
      // is not, so 3 is picked.
      for (std::size_t step = top; step > 0; step /= 2) {
        if (at + step <= size && tree[at + step] < k) {
          at += step;
          k -= tree[at];
        }
      }
      const std::size_t picked = at + 1;
      out.push_back(static_cast<int>(picked));
      // Takes the picked number out of each node covering it. After 3 is picked, nodes 3 and 4
      // drop to 0 and 3, so another k = 3 finds 4.
      for (std::size_t i = picked; i <= size; i += i & (~i + 1)) --tree[i];
    }
    // An order that came out sorted is thrown away and drawn again from a refilled tree; for n = 2
    // only 2, 1 can be returned.
    bool identity = true;
    for (int i = 0; i < n && identity; ++i) identity = out[static_cast<std::size_t>(i)] == i + 1;
    if (!identity) return out;
  }
}

std::optional<int> TableHelper::randomNotRepeated(const std::vector<int>& list, int max) {
  // With 1 and 3 taken and max 4, the free numbers are 2 and 4, and a draw of 2 returns 4. Each is
  // equally likely, and a max below 1 leaves none.
  std::vector<int> free;
  for (int i = 1; i <= max; ++i)
    if (std::find(list.begin(), list.end(), i) == list.end()) free.push_back(i);
  if (free.empty()) return std::nullopt;
  return free[static_cast<std::size_t>(pf::random().integer(1, static_cast<int>(free.size())) - 1)];
}

std::size_t TableHelper::getLength(const pf::Value& table) {
  if (const pf::Record* r = table.record()) {
    std::size_t n = 0;
    for (const auto& kv : *r) n += kv.second.isNil() ? 0 : 1;
    return n;
  }
  if (const pf::List* l = table.list()) {
    std::size_t n = 0;
    for (const auto& v : *l) n += v.isNil() ? 0 : 1;
    return n;
  }
  return 0;
}

pf::Value TableHelper::copy(const pf::Value& table, bool deep) {
  std::map<const void*, pf::Value> seen;
  return copyImpl(table, deep, seen);
}

std::string TableHelper::tostring(const pf::Value& table) {
  std::set<const void*> open;
  return toStr(table, open);
}

std::string TableHelper::val_to_str(const pf::Value& v) {
  if (v.isString()) {
    std::string s;
    for (char c : v.asString()) {
      if (c == '\n') s += "\\n";
      else s.push_back(c);
    }
    // Text with only double quotes is wrapped in single ones and needs no escapes; otherwise
    // double quotes wrap it and inner ones get a backslash.
    bool dq = s.find('"') != std::string::npos;
    bool sq = s.find('\'') != std::string::npos;
    if (dq && !sq) return "'" + s + "'";
    std::string out = "\"";
    for (char c : s) {
      if (c == '"') out.push_back('\\');
      out.push_back(c);
    }
    out.push_back('"');
    return out;
  }
  if (v.isRecord() || v.isList()) return tostring(v);
  if (v.isNumber()) return numberText(v.asNumber());
  if (v.isBool()) return v.asBool() ? "true" : "false";
  if (v.isNil()) return "nil";
  if (v.isCallback()) return identityText("function", v.callback());
  if (v.isObject()) return identityText("userdata", v.object().get());
  return identityText("userdata", v.any());
}

std::string TableHelper::key_to_str(const pf::Value& key) {
  // A key such as my key is not an identifier and prints as ["my key"].
  if (key.isString() && isIdentifier(key.asString())) return key.asString();
  return "[" + val_to_str(key) + "]";
}

}  // namespace nolu
