#include "util/xmlparser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/value.h"
#include "util/tablehelper.h"

namespace nolu {

namespace {

// Byte classes by table: the scanner tests every byte of names and of the text between tags.
enum : unsigned char { kName = 1, kAlnum = 2, kSpace = 4 };
constexpr struct CharTable {
  unsigned char t[256]{};
  constexpr CharTable() {
    for (int c = 0; c < 256; ++c) {
      bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      t[c] = static_cast<unsigned char>((alnum ? kAlnum | kName : 0) | (c == '_' || c == ':' ? kName : 0) |
                                        (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'
                                             ? kSpace
                                             : 0));
    }
  }
} kChars;

inline bool isNameChar(unsigned char c) { return kChars.t[c] & kName; }
inline bool isAlnum(unsigned char c) { return kChars.t[c] & kAlnum; }
inline bool isSpace(unsigned char c) { return kChars.t[c] & kSpace; }

inline int hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline bool contains(const char* p, std::size_t n, char c) { return n && std::memchr(p, c, n); }
inline bool containsRef(const char* p, std::size_t n) {
  return std::string_view(p, n).find("&#") != std::string_view::npos;
}

// Decoding never lengthens a text, so every pass below rewrites it in place (the write position
// never passes the read position) and returns the new length.

// One pass replacing "&#x" hex ";" (hex) or "&#" digits ";" (decimal) by the byte of that value.
// Replaced text is not scanned again within the pass; values above 255 stay.
std::size_t decodeReferences(char* p, std::size_t n, bool hex) {
  std::size_t r = 0, w = 0;
  while (r < n) {
    const char* amp = static_cast<const char*>(std::memchr(p + r, '&', n - r));
    const std::size_t a = amp ? static_cast<std::size_t>(amp - p) : n;
    if (w != r) std::memmove(p + w, p + r, a - r);
    w += a - r;
    if (!amp) return w;
    std::size_t j = a + 1;
    bool ok = j < n && p[j] == '#';
    if (ok) ++j;
    if (ok && hex) {
      ok = j < n && p[j] == 'x';
      if (ok) ++j;
    }
    const std::size_t digitsStart = j;
    unsigned value = 0;
    if (ok) {
      while (j < n) {
        int d = hex ? hexDigit(static_cast<unsigned char>(p[j])) : (p[j] >= '0' && p[j] <= '9' ? p[j] - '0' : -1);
        if (d < 0) break;
        if (value <= 255) value = value * (hex ? 16u : 10u) + static_cast<unsigned>(d);
        ++j;
      }
      ok = j > digitsStart && j < n && p[j] == ';' && value <= 255;
    }
    if (ok) {
      p[w++] = static_cast<char>(value);
      r = j + 1;
    } else {
      p[w++] = '&';
      r = a + 1;
    }
  }
  return w;
}

// The named entities in one pass: none of them produces an "&" that could start another, and
// two of them cannot overlap, so one left-to-right pass equals one pass per entity.
std::size_t decodeNamed(char* p, std::size_t n) {
  std::size_t r = 0, w = 0;
  while (r < n) {
    const char* amp = static_cast<const char*>(std::memchr(p + r, '&', n - r));
    const std::size_t a = amp ? static_cast<std::size_t>(amp - p) : n;
    if (w != r) std::memmove(p + w, p + r, a - r);
    w += a - r;
    if (!amp) return w;
    std::string_view rest(p + a, n - a);
    char c = 0;
    std::size_t len = 0;
    if (rest.starts_with("&quot;")) c = '"', len = 6;
    else if (rest.starts_with("&apos;")) c = '\'', len = 6;
    else if (rest.starts_with("&gt;")) c = '>', len = 4;
    else if (rest.starts_with("&lt;")) c = '<', len = 4;
    else if (rest.starts_with("&amp;")) c = '&', len = 5;
    p[w++] = len ? c : '&';
    r = a + (len ? len : 1);
  }
  return w;
}

// Hexadecimal references over the whole text, then decimal ones over that result, then the
// named entities.
std::size_t decodeInPlace(char* p, std::size_t n) {
  if (!contains(p, n, '&')) return n;
  if (containsRef(p, n)) {
    n = decodeReferences(p, n, true);
    if (containsRef(p, n)) n = decodeReferences(p, n, false);
  }
  return contains(p, n, '&') ? decodeNamed(p, n) : n;
}

constexpr char kEmpty[] = "";

}  // namespace

// ---------------------------------------------------------------- storage

struct XmlNode::Sticky {
  std::string_view name;
  Sticky* next;
};


// A bump allocator whose blocks are freed together with their document. Large blocks of
// dropped documents are kept for the next parse (up to some megabytes), so a book read again
// does not pay for fresh pages and the large frees that scatter the heap.
class XmlArena {
 public:
  XmlArena() = default;
  XmlArena(const XmlArena&) = delete;
  XmlArena& operator=(const XmlArena&) = delete;
  ~XmlArena() {
    while (head_) {
      Block* next = head_->next;
      recycle(head_);
      head_ = next;
    }
  }

  void* allocate(std::size_t bytes, std::size_t align) {
    std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (head_ && at + bytes <= capacity_) {
      used_ = at + bytes;
      return reinterpret_cast<char*>(head_) + at;
    }
    const std::size_t need = bytes + kHeader + align;
    if (head_ && need > nextSize_ / 2) {
      // A large piece gets a block of its own behind the current one, whose room stays in use.
      Block* b = obtain(need);
      b->next = head_->next;
      head_->next = b;
      return reinterpret_cast<char*>(b) + ((kHeader + align - 1) & ~(align - 1));
    }
    Block* b = obtain(std::max(need, nextSize_));
    nextSize_ = std::min<std::size_t>(nextSize_ * 2, kMaxBlock);
    b->next = head_;
    head_ = b;
    capacity_ = b->size;
    at = (kHeader + align - 1) & ~(align - 1);
    used_ = at + bytes;
    return reinterpret_cast<char*>(b) + at;
  }
  char* allocateText(std::size_t n) { return static_cast<char*>(allocate(n ? n : 1, 1)); }
  template <class T>
  T* allocateArray(std::size_t n) {
    return static_cast<T*>(allocate(n * sizeof(T), alignof(T)));
  }

 private:
  struct Block {
    Block* next;
    std::size_t size;
  };
  static constexpr std::size_t kHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  static constexpr std::size_t kMaxBlock = 1u << 20;
  static constexpr std::size_t kPoolMin = 64u << 10;   // smaller blocks go back to the heap
  static constexpr std::size_t kPoolBytes = 32u << 20;  // most that is kept between documents
  struct Pool {
    std::mutex m;
    Block* head = nullptr;
    std::size_t bytes = 0;
    ~Pool() {
      while (head) {
        Block* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  };
  static Pool& pool() {
    static Pool p;
    return p;
  }
  // A kept block of at least that size and not much larger, or a fresh one.
  static Block* obtain(std::size_t size) {
    if (size >= kPoolMin) {
      Pool& p = pool();
      std::lock_guard lock(p.m);
      for (Block** at = &p.head; *at; at = &(*at)->next) {
        Block* b = *at;
        if (b->size >= size && b->size <= std::max(size * 2, kMaxBlock)) {
          *at = b->next;
          p.bytes -= b->size;
          return b;
        }
      }
    }
    Block* b = static_cast<Block*>(::operator new(size));
    b->size = size;
    return b;
  }
  static void recycle(Block* b) {
    if (b->size >= kPoolMin) {
      Pool& p = pool();
      std::lock_guard lock(p.m);
      if (p.bytes + b->size <= kPoolBytes) {
        b->next = p.head;
        p.head = b;
        p.bytes += b->size;
        return;
      }
    }
    ::operator delete(b);
  }

  Block* head_ = nullptr;
  std::size_t used_ = 0, capacity_ = 0, nextSize_ = 4096;
};

// The storage of one tree: its nodes, their names, values and attribute lists. Nodes are plain
// data in the arena, so dropping a document frees a few blocks and runs no per-node code.
class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
 public:
  XmlArena arena;

  XmlNode* makeNode(std::string_view storedName) {
    auto* n = new (arena.allocate(sizeof(XmlNode), alignof(XmlNode))) XmlNode(this);
    n->name_ = storedName;
    return n;
  }
  // A copy of the text in this document's storage; never a null pointer, so an empty text
  // still counts as a value.
  std::string_view store(std::string_view s) {
    if (s.empty()) return {kEmpty, 0};
    char* p = arena.allocateText(s.size());
    std::memcpy(p, s.data(), s.size());
    return {p, s.size()};
  }
  // Whether this document holds (directly or through others) a reference to that one.
  bool keeps(const XmlDocument* other) const {
    std::vector<const XmlDocument*> todo{this}, seen;
    while (!todo.empty()) {
      const XmlDocument* d = todo.back();
      todo.pop_back();
      if (d == other) return true;
      if (std::find(seen.begin(), seen.end(), d) != seen.end()) continue;
      seen.push_back(d);
      for (const auto& k : d->kept_) todo.push_back(k.get());
    }
    return false;
  }
  void keep(const XmlDocument* other) {
    for (const auto& k : kept_)
      if (k.get() == other) return;
    kept_.push_back(const_cast<XmlDocument*>(other)->shared_from_this());
  }
  // A copy of a subtree of another document, made in this one (without recursion).
  XmlNode* copyTree(const XmlNode& from) {
    XmlNode* top = copyNode(from);
    std::vector<std::pair<const XmlNode*, XmlNode*>> todo{{&from, top}};
    while (!todo.empty()) {
      auto [src, dst] = todo.back();
      todo.pop_back();
      if (!src->numKids_) continue;
      dst->kids_ = arena.allocateArray<XmlNode*>(src->numKids_);
      dst->numKids_ = dst->capKids_ = src->numKids_;
      for (std::uint32_t i = 0; i < src->numKids_; ++i) {
        dst->kids_[i] = copyNode(*src->kids_[i]);
        todo.push_back({src->kids_[i], dst->kids_[i]});
      }
    }
    return top;
  }

 private:
  XmlNode* copyNode(const XmlNode& from) {
    XmlNode* n = makeNode(store(from.name_));
    if (from.value_.data()) n->value_ = store(from.value_);
    if (from.numAttrs_) {
      n->attrs_ = arena.allocateArray<XmlNode::Attribute>(from.numAttrs_);
      n->numAttrs_ = n->capAttrs_ = from.numAttrs_;
      for (std::uint32_t i = 0; i < from.numAttrs_; ++i)
        n->attrs_[i] = {store(from.attrs_[i].name), store(from.attrs_[i].value)};
    }
    for (const XmlNode::Sticky* s = from.sticky_; s; s = s->next) n->markSticky(store(s->name));
    return n;
  }
  // Documents some of whose nodes were added to this tree.
  std::vector<std::shared_ptr<XmlDocument>> kept_;
};

namespace {

// Grows an arena-backed array to hold at least one more element (doubling, so appends stay
// linear); the old storage is left to the arena.
template <class T>
void growFor(XmlArena& arena, T*& data, std::uint32_t size, std::uint32_t& cap) {
  if (size < cap) return;
  std::uint32_t next = cap ? cap * 2 : 4;
  T* p = arena.allocateArray<T>(next);
  if (size) std::memcpy(static_cast<void*>(p), data, size * sizeof(T));
  data = p;
  cap = next;
}

// Reads the attributes of a tag's text (writable, decoded in place) into `attrs`, which may
// already hold some: a repeated name replaces the value in place. Linear in the text, however
// many attributes it holds.
void scanAttributes(char* t, std::size_t n, std::vector<XmlNode::Attribute>& attrs) {
  constexpr std::size_t kLinearLookup = 8;  // past this many, names are found through a table
  std::unordered_map<std::string_view, std::size_t> index;
  std::size_t& comparisons = XmlParser::workCounters().attributeNameComparisons;
  auto find = [&](std::string_view name) -> XmlNode::Attribute* {
    if (attrs.size() <= kLinearLookup) {
      comparisons += attrs.size();
      for (auto& a : attrs)
        if (a.name == name) return &a;
      return nullptr;
    }
    if (index.empty())
      for (std::size_t k = 0; k < attrs.size(); ++k) index.emplace(attrs[k].name, k);
    ++comparisons;
    auto it = index.find(name);
    return it == index.end() ? nullptr : &attrs[it->second];
  };
  bool noCloser[2] = {false, false};  // no further '"' / '\'' in the text: later opens fail too
  // Every attribute hangs on an "=": find each one and take the run of letters and digits right
  // before it as the name (never reaching back into what an earlier attribute consumed).
  std::size_t i = 0;
  while (i < n) {
    const char* eqp = static_cast<const char*>(std::memchr(t + i, '=', n - i));
    if (!eqp) break;
    const std::size_t e = static_cast<std::size_t>(eqp - t);
    std::size_t ns = e;
    while (ns > i && isAlnum(static_cast<unsigned char>(t[ns - 1]))) --ns;
    i = e + 1;
    if (ns == e || e + 1 >= n || (t[e + 1] != '"' && t[e + 1] != '\'')) continue;
    const char quote = t[e + 1];
    bool& noMore = noCloser[quote == '\'' ? 1 : 0];
    const std::size_t vs = e + 2;
    const char* qp = !noMore && vs < n ? static_cast<const char*>(std::memchr(t + vs, quote, n - vs)) : nullptr;
    if (!qp) {
      noMore = true;
      continue;
    }
    const std::size_t ve = static_cast<std::size_t>(qp - t);
    const std::string_view name(t + ns, e - ns);
    const std::string_view value(t + vs, decodeInPlace(t + vs, ve - vs));
    i = ve + 1;
    if (XmlNode::Attribute* a = find(name)) {
      a->value = value;
    } else {
      attrs.push_back({name, value});
      if (!index.empty()) index.emplace(name, attrs.size() - 1);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- XmlNode

XmlNodePtr newNode(std::string_view name) {
  auto doc = std::make_shared<XmlDocument>();
  XmlNode* n = doc->makeNode(doc->store(name));
  return XmlNodePtr(std::move(doc), n);
}

XmlNodePtr XmlNode::ptr() const { return XmlNodePtr(doc_->shared_from_this(), const_cast<XmlNode*>(this)); }

XmlNodePtr XmlNode::Children::iterator::operator*() const { return (*p_)->ptr(); }

void XmlNode::setName(std::string_view name) { name_ = doc_->store(name); }

void XmlNode::setValue(std::string_view v) { value_ = doc_->store(v); }

void XmlNode::setValue(const std::optional<std::string_view>& v) {
  if (v) setValue(*v);
  else clearValue();
}

void XmlNode::appendValue(std::string_view text) {
  if (!value_.data()) {
    value_ = doc_->store(text);
    return;
  }
  if (text.empty()) return;
  char* p = doc_->arena.allocateText(value_.size() + text.size());
  std::memcpy(p, value_.data(), value_.size());
  std::memcpy(p + value_.size(), text.data(), text.size());
  value_ = {p, value_.size() + text.size()};
}

void XmlNode::markSticky(std::string_view storedName) {
  auto* s = static_cast<Sticky*>(doc_->arena.allocate(sizeof(Sticky), alignof(Sticky)));
  *s = {storedName, sticky_};
  sticky_ = s;
}

void XmlNode::addChild(const XmlNodePtr& child) {
  if (!child) return;
  XmlNode* c = child.get();
  if (c->doc_ != doc_) {
    // The child's document lives on with this one, unless that would make two documents keep
    // each other alive: then this tree gets its own copy.
    if (c->doc_->keeps(doc_)) c = doc_->copyTree(*c);
    else doc_->keep(c->doc_);
  }
  growFor(doc_->arena, kids_, numKids_, capKids_);
  kids_[numKids_++] = c;
}

XmlNodePtr XmlNode::addChild(std::string_view name) {
  XmlNode* n = doc_->makeNode(doc_->store(name));
  growFor(doc_->arena, kids_, numKids_, capKids_);
  kids_[numKids_++] = n;
  return n->ptr();
}

bool XmlNode::removeChild(const XmlNode* child) {
  for (std::uint32_t i = 0; i < numKids_; ++i) {
    if (kids_[i] != child) continue;
    const std::size_t before = childCount(child->name_);
    Sticky** link = &sticky_;
    while (*link && (*link)->name != child->name_) link = &(*link)->next;
    if (before == 1 && *link) *link = (*link)->next;  // the entry is gone
    else if (before >= 2 && !*link) markSticky(doc_->store(child->name_));
    std::memmove(kids_ + i, kids_ + i + 1, (numKids_ - i - 1) * sizeof(XmlNode*));
    --numKids_;
    return true;
  }
  return false;
}

XmlNode* const* XmlNode::firstChild(std::string_view name) const {
  for (std::uint32_t i = 0; i < numKids_; ++i)
    if (kids_[i]->name_ == name) return &kids_[i];
  return nullptr;
}

XmlNodePtr XmlNode::child(std::string_view name) const {
  XmlNode* const* c = firstChild(name);
  return c ? (*c)->ptr() : nullptr;
}

std::vector<XmlNodePtr> XmlNode::childList(std::string_view name) const {
  std::vector<XmlNodePtr> out;
  for (XmlNode* c : childNodes())
    if (c->name_ == name) out.push_back(c->ptr());
  return out;
}

std::size_t XmlNode::childCount(std::string_view name) const {
  std::size_t n = 0;
  for (XmlNode* c : childNodes()) n += c->name_ == name ? 1 : 0;
  return n;
}

bool XmlNode::entryIsList(std::string_view name) const {
  const std::size_t n = childCount(name);
  if (n >= 2) return true;
  if (n == 0) return false;
  for (const Sticky* s = sticky_; s; s = s->next)
    if (s->name == name) return true;
  return false;
}

const std::string_view* XmlNode::childValue(std::string_view name) const {
  XmlNode* const* c = firstChild(name);
  return c ? (*c)->value() : nullptr;
}

std::vector<std::string> XmlNode::attributeNames() const {
  std::vector<std::string> out;
  out.reserve(numAttrs_);
  for (const auto& a : attributes()) out.emplace_back(a.name);
  return out;
}

const std::string_view* XmlNode::attr(std::string_view name) const {
  for (const auto& a : attributes())
    if (a.name == name) return &a.value;
  return nullptr;
}

std::string XmlNode::attrOr(std::string_view name, std::string_view def) const {
  const std::string_view* v = attr(name);
  return std::string(v ? *v : def);
}

double XmlNode::attrNumber(std::string_view name, double def) const {
  const std::string_view* v = attr(name);
  if (!v || v->empty()) return def;
  const std::string text(*v);  // strtod needs the terminator
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  while (end && *end && isSpace(static_cast<unsigned char>(*end))) ++end;
  return (end && *end == '\0') ? d : def;
}

void XmlNode::addProperty(std::string_view name, std::string_view value) {
  for (auto& a : std::span(attrs_, numAttrs_)) {
    if (a.name == name) {
      a.value = doc_->store(value);
      return;
    }
  }
  const std::string_view storedName = doc_->store(name);
  const std::string_view storedValue = doc_->store(value);
  growFor(doc_->arena, attrs_, numAttrs_, capAttrs_);
  attrs_[numAttrs_++] = {storedName, storedValue};
}

bool XmlNode::removeProperty(std::string_view name) {
  for (std::uint32_t i = 0; i < numAttrs_; ++i) {
    if (attrs_[i].name != name) continue;
    std::memmove(static_cast<void*>(attrs_ + i), attrs_ + i + 1, (numAttrs_ - i - 1) * sizeof(Attribute));
    --numAttrs_;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- XmlParser

XmlParser newParser() { return XmlParser{}; }

XmlParser::WorkCounters& XmlParser::workCounters() {
  thread_local WorkCounters counters;
  return counters;
}

std::string XmlParser::FromXmlString(std::string_view text) {
  std::string s(text);
  s.resize(decodeInPlace(s.data(), s.size()));
  return s;
}

std::string XmlParser::ToXmlString(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (unsigned char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if ((c >= 0x20 && c <= 0x7E) || c == '\t') {
          out.push_back(static_cast<char>(c));
        } else {
          out += "&#x";
          if (c >= 16) out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
          out.push_back(';');
        }
    }
  }
  return out;
}

namespace {
// Puts the attributes read into the node, reusing its list when it has room.
void setAttributes(XmlDocument& doc, XmlNode::Attribute*& data, std::uint32_t& size, std::uint32_t& cap,
                   const std::vector<XmlNode::Attribute>& attrs) {
  if (attrs.size() > cap) {
    data = doc.arena.allocateArray<XmlNode::Attribute>(attrs.size());
    cap = static_cast<std::uint32_t>(attrs.size());
  }
  if (!attrs.empty()) std::memcpy(static_cast<void*>(data), attrs.data(), attrs.size() * sizeof(XmlNode::Attribute));
  size = static_cast<std::uint32_t>(attrs.size());
}
}  // namespace

void XmlParser::ParseArgs(XmlNode& node, std::string_view attributeText) {
  if (attributeText.empty()) return;
  // The text is copied into the node's storage and decoded there, where the values stay.
  char* t = node.doc_->arena.allocateText(attributeText.size());
  std::memcpy(t, attributeText.data(), attributeText.size());
  std::vector<XmlNode::Attribute> attrs(node.attrs_, node.attrs_ + node.numAttrs_);
  scanAttributes(t, attributeText.size(), attrs);
  setAttributes(*node.doc_, node.attrs_, node.numAttrs_, node.capAttrs_, attrs);
}

XmlNodePtr XmlParser::ParseXmlText(std::string_view text) const {
  // The whole text is copied once into the document; names and values are views into that
  // copy, decoded in place (decoding never lengthens).
  auto doc = std::make_shared<XmlDocument>();
  XmlArena& arena = doc->arena;
  const std::size_t n = text.size();
  char* const s = arena.allocateText(n);
  if (n) std::memcpy(s, text.data(), n);

  XmlNode* const root = doc->makeNode({kEmpty, 0});
  // Closed children wait in one flat list until their parent closes, then move into it at
  // their exact count; each open element remembers where its children start in that list.
  struct Open {
    XmlNode* node;
    std::size_t firstChild;
    std::size_t valueRoom;  // bytes owned for the value when it was joined from several texts
  };
  std::vector<Open> stack;
  stack.reserve(32);
  stack.push_back({root, 0, 0});
  std::vector<XmlNode*> pending;
  pending.reserve(256);
  std::vector<XmlNode::Attribute> attrs;
  attrs.reserve(16);

  auto adopt = [&](XmlNode& parent, std::size_t from) {
    const std::size_t count = pending.size() - from;
    if (!count) return;
    parent.kids_ = arena.allocateArray<XmlNode*>(count);
    std::memcpy(parent.kids_, pending.data() + from, count * sizeof(XmlNode*));
    parent.numKids_ = parent.capKids_ = static_cast<std::uint32_t>(count);
    pending.resize(from);
  };
  auto makeNode = [&](std::size_t nameStart, std::size_t nameEnd, std::size_t argsStart, std::size_t argsEnd) {
    XmlNode* node = doc->makeNode({s + nameStart, nameEnd - nameStart});
    if (argsEnd > argsStart) {
      attrs.clear();
      scanAttributes(s + argsStart, argsEnd - argsStart, attrs);
      setAttributes(*doc, node->attrs_, node->numAttrs_, node->capAttrs_, attrs);
    }
    return node;
  };
  // Text between tags: skipped when all whitespace, else decoded and appended to the value of
  // the innermost open element. Values joined from several texts grow by doubling.
  auto flushText = [&](std::size_t from, std::size_t to) {
    const char* p = s + from;
    const char* e = s + to;
    while (p < e && isSpace(static_cast<unsigned char>(*p))) ++p;
    if (p == e) return;
    const std::size_t len = decodeInPlace(s + from, to - from);
    Open& top = stack.back();
    std::string_view& v = top.node->value_;
    if (!v.data()) {
      v = {s + from, len};
      return;
    }
    const std::size_t size = v.size() + len;
    char* buf = const_cast<char*>(v.data());
    if (size > top.valueRoom) {
      top.valueRoom = std::max<std::size_t>(size * 2, 64);
      buf = arena.allocateText(top.valueRoom);
      std::memcpy(buf, v.data(), v.size());
    }
    std::memcpy(buf + v.size(), s + from, len);
    v = {buf, size};
  };

  std::size_t pos = 0;     // start of the pending text
  std::size_t search = 0;  // where to look for the next "<"
  bool commentsClose = true;  // false once an unterminated "<!--" was seen: none later closes
  while (search < n) {
    const char* lt = static_cast<const char*>(std::memchr(s + search, '<', n - search));
    if (!lt) break;
    const std::size_t i = static_cast<std::size_t>(lt - s);
    std::size_t j = i + 1;
    bool closing = false;
    if (j < n && s[j] == '/') {
      closing = true;
      ++j;
    }
    const std::size_t nameStart = j;
    while (j < n && isNameChar(static_cast<unsigned char>(s[j]))) ++j;
    if (j == nameStart) {
      // Comments are not data: skip them whole so their text and any markup inside stay out.
      if (!closing && commentsClose && n - i >= 4 && std::memcmp(s + i, "<!--", 4) == 0) {
        std::size_t end = std::string_view(s, n).find("-->", i + 4);
        XmlParser::workCounters().commentBytesSearched += (end == std::string_view::npos ? n : end) - i;
        if (end != std::string_view::npos) {
          flushText(pos, i);
          pos = search = end + 3;
          continue;
        }
        commentsClose = false;
      }
      search = i + 1;  // no tag here: the "<" stays part of the text
      continue;
    }
    const char* gt = static_cast<const char*>(std::memchr(s + j, '>', n - j));
    if (!gt) break;  // no ">" left, so no later tag either
    const std::size_t k = static_cast<std::size_t>(gt - s);
    const bool emptyTag = k > j && s[k - 1] == '/';
    const std::size_t argsEnd = emptyTag ? k - 1 : k;

    flushText(pos, i);
    if (emptyTag) {
      pending.push_back(makeNode(nameStart, j, j, argsEnd));
    } else if (!closing) {
      stack.push_back({makeNode(nameStart, j, j, argsEnd), pending.size(), 0});
    } else {
      const std::string_view name(s + nameStart, j - nameStart);
      if (stack.size() == 1) {
        pf::print("XmlParser: nothing to close with " + std::string(name));
        return nullptr;
      }
      const Open open = stack.back();
      if (open.node->name_ != name) {
        pf::print("XmlParser: trying to close " + describe(*open.node) + " with " + std::string(name));
        return nullptr;
      }
      stack.pop_back();
      adopt(*open.node, open.firstChild);
      pending.push_back(open.node);
    }
    pos = search = k + 1;
  }
  if (stack.size() > 1) {
    pf::print("XmlParser: unclosed " + std::string(stack.back().node->name_));
    return nullptr;
  }
  adopt(*root, 0);
  return XmlNodePtr(std::move(doc), root);
}

std::string XmlParser::describe(const XmlNode& node) {
  pf::Record rec;
  rec["name"] = std::string(node.name());
  if (node.numProperties()) {
    pf::Record attrs;
    for (const auto& a : node.attributes()) attrs[std::string(a.name)] = std::string(a.value);
    rec["@"] = std::move(attrs);
  }
  if (node.value()) rec["value"] = std::string(*node.value());
  return TableHelper::tostring(pf::Value(std::move(rec)));
}

void XmlParser::appendEscaped(std::string& out, std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* rep = nullptr;
    switch (text[i]) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      default: continue;
    }
    out.append(text.data() + start, i - start);
    out += rep;
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string XmlParser::toString(const XmlNode& node, std::string out, int depth) const {
  // Iterative, so that a deep tree cannot overflow the stack.
  struct Frame {
    const XmlNode* node;
    std::size_t next;
    int depth;
  };
  auto openTag = [&out](const XmlNode& n, int d, bool indent) {
    if (indent) out.append(static_cast<std::size_t>(d < 0 ? 0 : d), '\t');
    out.push_back('<');
    out += n.name();
    for (const auto& a : n.attributes()) {
      out.push_back(' ');
      out += a.name;
      out += "=\"";
      appendEscaped(out, a.value);
      out.push_back('"');
    }
  };
  // Writes a childless element whole, or opens one with children; true when it opened one.
  auto writeStart = [&](const XmlNode& n, int d, bool indent) {
    openTag(n, d, indent);
    if (!n.numChildren()) {
      if (n.value()) {
        out.push_back('>');
        appendEscaped(out, *n.value());
        out += "</";
        out += n.name();
        out += ">\n";
      } else {
        out += " />\n";
      }
      return false;
    }
    out.push_back('>');
    // Mixed content: the text goes right before the first child, so it reads back unchanged.
    if (n.value()) appendEscaped(out, *n.value());
    else out.push_back('\n');
    return true;
  };

  std::vector<Frame> stack;
  if (writeStart(node, depth, true)) stack.push_back({&node, 0, depth});
  while (!stack.empty()) {
    Frame& f = stack.back();
    const auto kids = f.node->childNodes();
    if (f.next < kids.size()) {
      const XmlNode& c = *kids[f.next];
      bool indent = !(f.next == 0 && f.node->value());
      ++f.next;
      int d = f.depth + 1;
      if (writeStart(c, d, indent)) stack.push_back({&c, 0, d});
    } else {
      out.append(static_cast<std::size_t>(f.depth < 0 ? 0 : f.depth), '\t');
      out += "</";
      out += f.node->name();
      out += ">\n";
      stack.pop_back();
    }
  }
  return out;
}

XmlNodePtr XmlParser::loadFile(const std::string& file, pf::BaseDir dir) const {
  auto& storage = pf::engine().storage();
  auto text = storage.read(file, dir);
  if (!text) {
    std::string path = storage.pathFor(file, dir);
    pf::print(path + (storage.exists(file, dir) ? ": Permission denied" : ": No such file or directory"));
    return nullptr;
  }
  return ParseXmlText(*text);
}

bool XmlParser::saveFile(const std::string& text, const std::string& file, pf::BaseDir dir) const {
  auto& storage = pf::engine().storage();
  if (!storage.writeAtomic(file, text, dir)) {
    pf::print(storage.pathFor(file, dir) + ": cannot be written");
    return false;
  }
  return true;
}

bool XmlParser::saveXMLToFile(const XmlNode& node, const std::string& file, pf::BaseDir dir) const {
  return saveFile(toString(node), file, dir);
}

}  // namespace nolu
