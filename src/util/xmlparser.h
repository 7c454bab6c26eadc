#pragma once
// The app's own XML reader and writer: a scanner for tags, attributes in quotes, text and
// character references. Every layout, book, translation and settings file goes through it.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basedir.h"

namespace nolu {

class XmlNode;
class XmlDocument;
// A handle on a node that keeps the node's whole document alive (it shares the document's
// ownership), so callers may keep any node after dropping the root.
using XmlNodePtr = std::shared_ptr<XmlNode>;

// One element. A tree's nodes, names, values and attributes all live in the storage of one
// document, so reading a file costs a few large allocations and releasing it costs nothing per
// node. Names and values are views into that storage; they stay valid while the document lives,
// even after a later edit replaced them. Nodes do not know their parent.
class XmlNode {
 public:
  struct Attribute {
    std::string_view name;
    std::string_view value;
    bool operator==(const Attribute& o) const { return name == o.name && value == o.value; }
  };

  // The children in document order, handed out as owning handles.
  class Children {
   public:
    class iterator {
     public:
      // Handles are made on the fly, so to older algorithms this is an input iterator.
      using iterator_category = std::input_iterator_tag;
      using iterator_concept = std::random_access_iterator_tag;
      using value_type = XmlNodePtr;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = XmlNodePtr;
      iterator() = default;
      explicit iterator(XmlNode* const* p) : p_(p) {}
      XmlNodePtr operator*() const;
      XmlNodePtr operator[](difference_type i) const { return *(*this + i); }
      iterator& operator++() { ++p_; return *this; }
      iterator operator++(int) { auto t = *this; ++p_; return t; }
      iterator& operator--() { --p_; return *this; }
      iterator operator--(int) { auto t = *this; --p_; return t; }
      iterator& operator+=(difference_type d) { p_ += d; return *this; }
      iterator& operator-=(difference_type d) { p_ -= d; return *this; }
      friend iterator operator+(iterator a, difference_type d) { return a += d; }
      friend iterator operator+(difference_type d, iterator a) { return a += d; }
      friend iterator operator-(iterator a, difference_type d) { return a -= d; }
      friend difference_type operator-(iterator a, iterator b) { return a.p_ - b.p_; }
      friend bool operator==(iterator a, iterator b) { return a.p_ == b.p_; }
      friend auto operator<=>(iterator a, iterator b) { return a.p_ <=> b.p_; }

     private:
      XmlNode* const* p_ = nullptr;
    };
    Children(XmlNode* const* p, std::size_t n) : p_(p), n_(n) {}
    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    iterator begin() const { return iterator(p_); }
    iterator end() const { return iterator(p_ + n_); }
    XmlNodePtr operator[](std::size_t i) const { return begin()[static_cast<std::ptrdiff_t>(i)]; }
    XmlNodePtr front() const { return (*this)[0]; }
    XmlNodePtr back() const { return (*this)[n_ - 1]; }

   private:
    XmlNode* const* p_;
    std::size_t n_;
  };

  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  // An owning handle on this node.
  XmlNodePtr ptr() const;

  std::string_view name() const { return name_; }
  void setName(std::string_view name);

  // The element's text; null when it has none (an empty text counts as a value).
  const std::string_view* value() const { return value_.data() ? &value_ : nullptr; }
  bool hasValue() const { return value_.data() != nullptr; }
  std::string valueOr(std::string_view def = {}) const { return std::string(value_.data() ? value_ : def); }
  void setValue(std::string_view v);
  void setValue(const std::string& v) { setValue(std::string_view(v)); }
  void setValue(const char* v) { setValue(std::string_view(v)); }
  void setValue(std::nullopt_t) { clearValue(); }
  void setValue(const std::optional<std::string_view>& v);
  void clearValue() { value_ = {}; }
  void appendValue(std::string_view text);

  // ---- children ----
  Children children() const { return {kids_, numKids_}; }
  // The same children as plain pointers, for walks that need no ownership.
  std::span<XmlNode* const> childNodes() const { return {kids_, numKids_}; }
  std::size_t numChildren() const { return numKids_; }
  // Appends to the children and to the child entry under the node's name. A node of another
  // document joins as it is (that document is kept alive with this one).
  void addChild(const XmlNodePtr& child);
  // Makes, appends and returns a new child element.
  XmlNodePtr addChild(std::string_view name);
  XmlNodePtr addChild(const char* name) { return addChild(std::string_view(name)); }
  XmlNodePtr addChild(const std::string& name) { return addChild(std::string_view(name)); }
  // Takes that very node out; false when it is not a child.
  bool removeChild(const XmlNode* child);
  bool removeChild(const XmlNodePtr& child) { return removeChild(child.get()); }

  // Child entries: the entry under a name is the first node of that name ("the node itself");
  // childList gives the entry as a list, a lone node counting as a list of one.
  XmlNodePtr child(std::string_view name) const;
  std::vector<XmlNodePtr> childList(std::string_view name) const;
  bool hasChild(std::string_view name) const { return firstChild(name) != nullptr; }
  std::size_t childCount(std::string_view name) const;
  // True when the entry has list shape: it held two or more nodes at some point and still
  // holds one; a list keeps list shape when removals leave one node in it.
  bool entryIsList(std::string_view name) const;
  // Value of the first child of that name, or null.
  const std::string_view* childValue(std::string_view name) const;

  // ---- attributes, in write order ----
  std::span<const Attribute> attributes() const { return {attrs_, numAttrs_}; }
  std::vector<std::string> attributeNames() const;  // the attribute records
  std::vector<std::string> properties() const { return attributeNames(); }
  std::size_t numProperties() const { return numAttrs_; }
  // The attribute's value, or null. The pointer is good until the node's attributes change.
  const std::string_view* attr(std::string_view name) const;
  bool hasAttr(std::string_view name) const { return attr(name) != nullptr; }
  std::string attrOr(std::string_view name, std::string_view def = {}) const;
  // Numeric value of an attribute; def when absent or not a number.
  double attrNumber(std::string_view name, double def = 0) const;
  // Appends an attribute record; an existing attribute of that name gets the value in place.
  void addProperty(std::string_view name, std::string_view value);
  // Replaces an existing attribute's value in place, or adds it at the end.
  void setAttr(std::string_view name, std::string_view value) { addProperty(name, value); }
  bool removeProperty(std::string_view name);

 private:
  friend class XmlParser;
  friend class XmlDocument;
  struct Sticky;
  explicit XmlNode(XmlDocument* doc) : doc_(doc) {}
  XmlNode* const* firstChild(std::string_view name) const;
  void markSticky(std::string_view storedName);

  XmlDocument* doc_;  // the storage every edit of this node allocates from
  std::string_view name_;
  std::string_view value_;  // no data pointer: no value
  XmlNode** kids_ = nullptr;
  std::uint32_t numKids_ = 0, capKids_ = 0;
  Attribute* attrs_ = nullptr;
  std::uint32_t numAttrs_ = 0, capAttrs_ = 0;
  // Names whose entry keeps list shape after removals left a single node in it.
  Sticky* sticky_ = nullptr;
};

// A new node with that name, the root of a document of its own.
XmlNodePtr newNode(std::string_view name);

// Holds no state between calls; make one wherever needed.
class XmlParser {
 public:
  static constexpr const char* kDeclaration = "<?xml version=\"1.0\"?>\n";

  // The nameless root of the parsed text; null (with a printed message) when malformed.
  XmlNodePtr ParseXmlText(std::string_view text) const;
  // Reads and parses a whole file; null when it cannot be read or is malformed.
  XmlNodePtr loadFile(const std::string& file, pf::BaseDir dir = pf::BaseDir::Resource) const;
  // Writes the text as the whole file (atomically); true on success, false (printed) on failure.
  bool saveFile(const std::string& text, const std::string& file,
                pf::BaseDir dir = pf::BaseDir::Documents) const;
  bool saveXMLToFile(const XmlNode& node, const std::string& file,
                     pf::BaseDir dir = pf::BaseDir::Documents) const;
  // The text so far followed by the node's indented markup.
  std::string toString(const XmlNode& node, std::string textSoFar = kDeclaration, int depth = 0) const;

  // Character references (hexadecimal, then decimal) to bytes, then the named entities.
  static std::string FromXmlString(std::string_view text);
  // Escapes for markup, and every byte outside printable ASCII, tab and space as "&#xHH;".
  static std::string ToXmlString(std::string_view text);
  // Adds the attributes found in a tag's attribute text to the node.
  static void ParseArgs(XmlNode& node, std::string_view attributeText);

  // Escaping that the writer uses: the four markup characters only; UTF-8 stays as it is.
  static void appendEscaped(std::string& out, std::string_view text);
  // One-line text form of an element for diagnostics.
  static std::string describe(const XmlNode& node);

  // Work done by this thread's reads on hostile shapes, for tests and benchmarks: bytes
  // searched for the ends of comments, and name comparisons made to find repeated attributes.
  // Both stay in proportion to the text read.
  struct WorkCounters {
    std::size_t commentBytesSearched = 0;
    std::size_t attributeNameComparisons = 0;
  };
  static WorkCounters& workCounters();
};

XmlParser newParser();

}  // namespace nolu
