#include "util/xmlparser.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>
#include <tuple>

#include "platform/engine.h"
#include "platform/log.h"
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

inline bool contains(std::string_view s, char c) { return !s.empty() && std::memchr(s.data(), c, s.size()); }

// One pass over the text replacing "&#x" hex ";" (hex) or "&#" digits ";" (decimal) by the byte
// of that value, appended to out. Replaced text is not scanned again within the pass; values
// above 255 stay.
void decodeReferences(std::string& out, std::string_view in, bool hex) {
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    const char* amp = static_cast<const char*>(std::memchr(in.data() + i, '&', n - i));
    if (!amp) break;
    std::size_t a = static_cast<std::size_t>(amp - in.data());
    out.append(in.data() + i, a - i);
    std::size_t j = a + 1;
    bool ok = j < n && in[j] == '#';
    if (ok) ++j;
    if (ok && hex) {
      ok = j < n && in[j] == 'x';
      if (ok) ++j;
    }
    std::size_t digitsStart = j;
    unsigned value = 0;
    if (ok) {
      while (j < n) {
        int d = hex ? hexDigit(static_cast<unsigned char>(in[j]))
                    : (in[j] >= '0' && in[j] <= '9' ? in[j] - '0' : -1);
        if (d < 0) break;
        if (value <= 255) value = value * (hex ? 16u : 10u) + static_cast<unsigned>(d);
        ++j;
      }
      ok = j > digitsStart && j < n && in[j] == ';' && value <= 255;
    }
    if (ok) {
      out.push_back(static_cast<char>(value));
      i = j + 1;
    } else {
      out.push_back('&');
      i = a + 1;
    }
  }
  out.append(in.data() + i, n - i);
}

// The named entities in one pass, appended to out: none of them produces an "&" that could start
// another, and two of them cannot overlap, so one left-to-right pass equals one pass per entity.
void decodeNamed(std::string& out, std::string_view in) {
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    const char* amp = static_cast<const char*>(std::memchr(in.data() + i, '&', n - i));
    if (!amp) break;
    std::size_t a = static_cast<std::size_t>(amp - in.data());
    out.append(in.data() + i, a - i);
    std::string_view rest = in.substr(a);
    char c = 0;
    std::size_t len = 0;
    if (rest.starts_with("&quot;")) c = '"', len = 6;
    else if (rest.starts_with("&apos;")) c = '\'', len = 6;
    else if (rest.starts_with("&gt;")) c = '>', len = 4;
    else if (rest.starts_with("&lt;")) c = '<', len = 4;
    else if (rest.starts_with("&amp;")) c = '&', len = 5;
    if (len) {
      out.push_back(c);
      i = a + len;
    } else {
      out.push_back('&');
      i = a + 1;
    }
  }
  out.append(in.data() + i, n - i);
}

// Appends the decoded text: hexadecimal references over the whole text, then decimal ones over
// that result, then the named entities. The intermediate passes reuse per-thread buffers, so a
// decoded value costs no allocation beyond its own.
void appendDecoded(std::string& out, std::string_view text) {
  if (!contains(text, '&')) {
    out.append(text);
    return;
  }
  std::string_view cur = text;
  if (cur.find("&#") != std::string_view::npos) {
    thread_local std::string hexPass, decPass;
    hexPass.clear();
    decodeReferences(hexPass, cur, true);
    cur = hexPass;
    if (cur.find("&#") != std::string_view::npos) {
      decPass.clear();
      decodeReferences(decPass, cur, false);
      cur = decPass;
    }
  }
  out.reserve(out.size() + cur.size());  // decoding never lengthens
  if (contains(cur, '&')) decodeNamed(out, cur);
  else out.append(cur);
}

// Storage for the nodes of one parsed tree: a bump allocator whose blocks are freed together once
// the last node's control block is gone. Every control block holds a counted reference through
// its allocator, so callers may keep any node of a tree after dropping the rest. Only the reader
// allocates from it, on its own thread; the count is atomic because nodes may be released anywhere.
class NodeArena {
 public:
  static NodeArena* create() { return new NodeArena; }
  void addRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void release() noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  void* allocate(std::size_t bytes, std::size_t align) {
    std::size_t at = (used_ + align - 1) & ~(align - 1);
    if (!head_ || at + bytes > capacity_) {
      std::size_t size = std::max(bytes + sizeof(Block) + align, nextSize_);
      nextSize_ = std::min<std::size_t>(nextSize_ * 2, kPooledSize);
      Block* b = size == kPooledSize ? takePooled() : nullptr;
      if (!b) b = static_cast<Block*>(::operator new(size));
      b->next = head_;
      b->size = size;
      head_ = b;
      capacity_ = size;
      at = (sizeof(Block) + align - 1) & ~(align - 1);
    }
    used_ = at + bytes;
    return reinterpret_cast<char*>(head_) + at;
  }

 private:
  struct Block {
    Block* next;
    std::size_t size;
    std::max_align_t pad;
  };
  // Full-size blocks of dropped trees are kept for the next parse (up to a few megabytes), so a
  // book read again does not pay for fresh pages and the large frees that scatter the heap.
  static constexpr std::size_t kPooledSize = 1u << 20;
  static constexpr std::size_t kPoolMax = 16;
  struct Pool {
    std::mutex m;
    Block* head = nullptr;
    std::size_t count = 0;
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
  static Block* takePooled() {
    Pool& p = pool();
    std::lock_guard lock(p.m);
    Block* b = p.head;
    if (b) {
      p.head = b->next;
      --p.count;
    }
    return b;
  }
  NodeArena() = default;
  ~NodeArena() {
    Pool& p = pool();
    while (head_) {
      Block* next = head_->next;
      bool kept = false;
      if (head_->size == kPooledSize) {
        std::lock_guard lock(p.m);
        if (p.count < kPoolMax) {
          head_->next = p.head;
          p.head = head_;
          ++p.count;
          kept = true;
        }
      }
      if (!kept) ::operator delete(head_);
      head_ = next;
    }
  }
  std::atomic<long> refs_{1};
  Block* head_ = nullptr;
  std::size_t used_ = 0, capacity_ = 0, nextSize_ = 4096;
};

template <class T>
struct ArenaAllocator {
  using value_type = T;
  NodeArena* arena;
  explicit ArenaAllocator(NodeArena* a) noexcept : arena(a) { arena->addRef(); }
  ArenaAllocator(const ArenaAllocator& o) noexcept : arena(o.arena) { arena->addRef(); }
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>& o) noexcept : arena(o.arena) {
    arena->addRef();
  }
  ArenaAllocator& operator=(const ArenaAllocator&) = delete;
  ~ArenaAllocator() { arena->release(); }
  T* allocate(std::size_t n) { return static_cast<T*>(arena->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T*, std::size_t) noexcept {}  // freed with the arena
  template <class U>
  bool operator==(const ArenaAllocator<U>& o) const noexcept {
    return arena == o.arena;
  }
};

}  // namespace

// ---------------------------------------------------------------- XmlNode

XmlNodePtr newNode(std::string name) { return std::make_shared<XmlNode>(std::move(name)); }

namespace {
thread_local int g_destroyDepth = 0;
}

XmlNode::~XmlNode() {
  if (children_.empty()) return;
  // Ordinary nested destruction is fastest; past a bounded depth the rest of a deep tree is
  // flattened here so that no input can overflow the stack.
  if (g_destroyDepth < 200) {
    ++g_destroyDepth;
    children_.clear();
    --g_destroyDepth;
    return;
  }
  std::vector<XmlNodePtr> pending = std::move(children_);
  children_.clear();
  while (!pending.empty()) {
    XmlNodePtr n = std::move(pending.back());
    pending.pop_back();
    if (n.use_count() == 1 && !n->children_.empty()) {
      for (auto& c : n->children_) pending.push_back(std::move(c));
      n->children_.clear();
    }
  }
}

void XmlNode::appendValue(std::string_view text) {
  if (value_) value_->append(text);
  else value_.emplace(text);
}

void XmlNode::addChild(XmlNodePtr child) {
  if (child) children_.push_back(std::move(child));
}

XmlNodePtr XmlNode::addChild(std::string name) {
  auto n = newNode(std::move(name));
  addChild(n);
  return n;
}

bool XmlNode::removeChild(const XmlNode* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() != child) continue;
    const std::size_t before = childCount(child->name_);
    auto sticky = std::find(stickyLists_.begin(), stickyLists_.end(), child->name_);
    if (before == 1 && sticky != stickyLists_.end()) stickyLists_.erase(sticky);  // entry gone
    else if (before >= 2 && sticky == stickyLists_.end()) stickyLists_.push_back(child->name_);
    XmlNodePtr keep = std::move(*it);  // released after the vector is consistent again
    children_.erase(it);
    return true;
  }
  return false;
}

const XmlNodePtr* XmlNode::firstChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return &c;
  return nullptr;
}

XmlNodePtr XmlNode::child(std::string_view name) const {
  const XmlNodePtr* c = firstChild(name);
  return c ? *c : nullptr;
}

std::vector<XmlNodePtr> XmlNode::childList(std::string_view name) const {
  std::vector<XmlNodePtr> out;
  for (const auto& c : children_)
    if (c->name_ == name) out.push_back(c);
  return out;
}

std::size_t XmlNode::childCount(std::string_view name) const {
  std::size_t n = 0;
  for (const auto& c : children_) n += c->name_ == name ? 1 : 0;
  return n;
}

bool XmlNode::entryIsList(std::string_view name) const {
  const std::size_t n = childCount(name);
  if (n >= 2) return true;
  return n == 1 && std::find(stickyLists_.begin(), stickyLists_.end(), name) != stickyLists_.end();
}

const std::string* XmlNode::childValue(std::string_view name) const {
  const XmlNodePtr* c = firstChild(name);
  return c ? (*c)->value() : nullptr;
}

std::vector<std::string> XmlNode::attributeNames() const {
  std::vector<std::string> out;
  out.reserve(attrs_.size());
  for (const auto& a : attrs_) out.push_back(a.first);
  return out;
}

const std::string* XmlNode::attr(std::string_view name) const {
  for (const auto& a : attrs_)
    if (a.first == name) return &a.second;
  return nullptr;
}

std::string XmlNode::attrOr(std::string_view name, std::string_view def) const {
  const std::string* v = attr(name);
  return v ? *v : std::string(def);
}

double XmlNode::attrNumber(std::string_view name, double def) const {
  const std::string* v = attr(name);
  if (!v || v->empty()) return def;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  while (end && *end && isSpace(static_cast<unsigned char>(*end))) ++end;
  return (end && *end == '\0') ? d : def;
}

void XmlNode::addProperty(std::string name, std::string value) {
  for (auto& a : attrs_) {
    if (a.first == name) {
      a.second = std::move(value);
      return;
    }
  }
  attrs_.emplace_back(std::move(name), std::move(value));
}

void XmlNode::setAttr(std::string_view name, std::string value) {
  addProperty(std::string(name), std::move(value));
}

bool XmlNode::removeProperty(std::string_view name) {
  for (auto it = attrs_.begin(); it != attrs_.end(); ++it) {
    if (it->first == name) {
      attrs_.erase(it);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- XmlParser

XmlParser newParser() { return XmlParser{}; }

std::string XmlParser::FromXmlString(std::string_view text) {
  std::string s;
  appendDecoded(s, text);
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

void XmlParser::ParseArgs(XmlNode& node, std::string_view t) {
  const char* const base = t.data();
  const std::size_t n = t.size();
  if (node.attrs_.empty()) {
    std::size_t eq = 0;
    for (const char* p = base; (p = static_cast<const char*>(std::memchr(p, '=', base + n - p))); ++p) ++eq;
    node.attrs_.reserve(eq);
  }
  // Every attribute hangs on an "=": find each one and take the run of letters and digits right
  // before it as the name (never reaching back into what an earlier attribute consumed).
  std::size_t i = 0;
  while (i < n) {
    const char* eqp = static_cast<const char*>(std::memchr(base + i, '=', n - i));
    if (!eqp) break;
    const std::size_t e = static_cast<std::size_t>(eqp - base);
    std::size_t ns = e;
    while (ns > i && isAlnum(static_cast<unsigned char>(t[ns - 1]))) --ns;
    i = e + 1;
    if (ns == e || e + 1 >= n || (t[e + 1] != '"' && t[e + 1] != '\'')) continue;
    const std::size_t vs = e + 2;
    const char* qp = vs < n ? static_cast<const char*>(std::memchr(base + vs, t[e + 1], n - vs)) : nullptr;
    if (!qp) continue;
    const std::size_t ve = static_cast<std::size_t>(qp - base);
    const std::string_view name = t.substr(ns, e - ns);
    const std::string_view raw = t.substr(vs, ve - vs);
    i = ve + 1;
    std::string* slot = nullptr;
    for (auto& a : node.attrs_) {
      if (a.first == name) {
        slot = &a.second;  // a repeated name replaces the value in place
        slot->clear();
        break;
      }
    }
    if (!slot) {
      if (!contains(raw, '&')) {
        node.attrs_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::forward_as_tuple(raw));
        continue;
      }
      slot = &node.attrs_.emplace_back(std::piecewise_construct, std::forward_as_tuple(name), std::tuple<>()).second;
    }
    appendDecoded(*slot, raw);
  }
}

XmlNodePtr XmlParser::ParseXmlText(std::string_view text) const {
  // The tree's nodes come from one arena; the parser's own reference goes when it returns.
  struct ArenaRef {
    NodeArena* a = NodeArena::create();
    ~ArenaRef() { a->release(); }
  } arena;
  const ArenaAllocator<XmlNode> alloc(arena.a);
  auto makeNode = [&alloc](std::string_view name) { return std::allocate_shared<XmlNode>(alloc, std::string(name)); };

  auto root = makeNode({});
  // Closed children wait in one flat list until their parent closes, then move into it at
  // their exact count; each open element remembers where its children start in that list.
  struct Open {
    XmlNodePtr node;
    std::size_t firstChild;
  };
  std::vector<Open> stack;
  stack.reserve(32);
  std::vector<XmlNodePtr> pending;
  pending.reserve(64);
  auto adopt = [&pending](XmlNode& parent, std::size_t from) {
    if (from == pending.size()) return;
    parent.children_.reserve(parent.children_.size() + (pending.size() - from));
    parent.children_.insert(parent.children_.end(), std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(from)),
                            std::make_move_iterator(pending.end()));
    pending.resize(from);
  };

  XmlNode* top = root.get();
  const char* s = text.data();
  const std::size_t n = text.size();
  std::size_t pos = 0;     // start of the pending text
  std::size_t search = 0;  // where to look for the next "<"

  auto flushText = [&](std::size_t from, std::size_t to) {
    const char* p = s + from;
    const char* e = s + to;
    while (p < e && isSpace(static_cast<unsigned char>(*p))) ++p;
    if (p == e) return;
    std::string_view seg(s + from, to - from);
    if (!top->value_) top->value_.emplace();
    appendDecoded(*top->value_, seg);
  };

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
      if (!closing && text.substr(i, 4) == "<!--") {
        std::size_t end = text.find("-->", i + 4);
        if (end != std::string_view::npos) {
          flushText(pos, i);
          pos = search = end + 3;
          continue;
        }
      }
      search = i + 1;  // no tag here: the "<" stays part of the text
      continue;
    }
    const char* gt = static_cast<const char*>(std::memchr(s + j, '>', n - j));
    if (!gt) break;  // no ">" left, so no later tag either
    const std::size_t k = static_cast<std::size_t>(gt - s);
    const bool emptyTag = k > j && s[k - 1] == '/';
    std::string_view name(s + nameStart, j - nameStart);
    std::string_view args(s + j, (emptyTag ? k - 1 : k) - j);

    flushText(pos, i);
    if (emptyTag) {
      auto node = makeNode(name);
      if (!args.empty()) ParseArgs(*node, args);
      pending.push_back(std::move(node));
    } else if (!closing) {
      auto node = makeNode(name);
      if (!args.empty()) ParseArgs(*node, args);
      top = node.get();
      stack.push_back({std::move(node), pending.size()});
    } else {
      if (stack.empty()) {
        pf::print("XmlParser: nothing to close with " + std::string(name));
        return nullptr;
      }
      Open open = std::move(stack.back());
      stack.pop_back();
      if (open.node->name_ != name) {
        pf::print("XmlParser: trying to close " + describe(*open.node) + " with " + std::string(name));
        return nullptr;
      }
      adopt(*open.node, open.firstChild);
      top = stack.empty() ? root.get() : stack.back().node.get();
      pending.push_back(std::move(open.node));
    }
    pos = search = k + 1;
  }
  if (!stack.empty()) {
    pf::print("XmlParser: unclosed " + stack.back().node->name_);
    return nullptr;
  }
  adopt(*root, 0);
  return root;
}

std::string XmlParser::describe(const XmlNode& node) {
  pf::Record rec;
  rec["name"] = node.name();
  if (!node.attributes().empty()) {
    pf::Record attrs;
    for (const auto& a : node.attributes()) attrs[a.first] = a.second;
    rec["@"] = std::move(attrs);
  }
  if (node.value()) rec["value"] = *node.value();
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
      out += a.first;
      out += "=\"";
      appendEscaped(out, a.second);
      out.push_back('"');
    }
  };
  // Writes a childless element whole, or opens one with children; true when it opened one.
  auto writeStart = [&](const XmlNode& n, int d, bool indent) {
    openTag(n, d, indent);
    if (n.children().empty()) {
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
    const auto& kids = f.node->children();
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
