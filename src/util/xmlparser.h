#pragma once
// The app's own XML reader and writer: a scanner for tags, attributes in quotes, text and
// character references. Every layout, book, translation and settings file goes through it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/storage.h"

namespace nolu {

class XmlNode;
using XmlNodePtr = std::shared_ptr<XmlNode>;

// One element. Children are owned by the tree (shared, so callers may keep a reference to a
// node while the tree lives or after it was dropped). Nodes do not know their parent.
class XmlNode {
 public:
  using Attribute = std::pair<std::string, std::string>;

  XmlNode() = default;
  explicit XmlNode(std::string name) : name_(std::move(name)) {}
  ~XmlNode();
  XmlNode(const XmlNode&) = delete;
  XmlNode& operator=(const XmlNode&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // The element's text; null when it has none (an empty text counts as a value).
  const std::string* value() const { return value_ ? &*value_ : nullptr; }
  bool hasValue() const { return value_.has_value(); }
  std::string valueOr(std::string_view def = {}) const {
    return value_ ? *value_ : std::string(def);
  }
  void setValue(std::optional<std::string> v) { value_ = std::move(v); }
  void setValue(const char* v) { value_ = std::string(v); }
  void clearValue() { value_.reset(); }
  void appendValue(std::string_view text);

  // ---- children ----
  const std::vector<XmlNodePtr>& children() const { return children_; }
  std::size_t numChildren() const { return children_.size(); }
  // Appends to the children and to the child entry under the node's name.
  void addChild(XmlNodePtr child);
  // Makes, appends and returns a new child element.
  XmlNodePtr addChild(std::string name);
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
  const std::string* childValue(std::string_view name) const;

 private:
  const XmlNodePtr* firstChild(std::string_view name) const;

 public:

  // ---- attributes, in write order ----
  const std::vector<Attribute>& attributes() const { return attrs_; }
  std::vector<std::string> attributeNames() const;  // the attribute records
  std::vector<std::string> properties() const { return attributeNames(); }
  std::size_t numProperties() const { return attrs_.size(); }
  const std::string* attr(std::string_view name) const;
  bool hasAttr(std::string_view name) const { return attr(name) != nullptr; }
  std::string attrOr(std::string_view name, std::string_view def = {}) const;
  // Numeric value of an attribute; def when absent or not a number.
  double attrNumber(std::string_view name, double def = 0) const;
  // Appends an attribute record; an existing attribute of that name gets the value in place.
  void addProperty(std::string name, std::string value);
  // Replaces an existing attribute's value in place, or adds it at the end.
  void setAttr(std::string_view name, std::string value);
  bool removeProperty(std::string_view name);

 private:
  friend class XmlParser;
  // Names whose entry keeps list shape after removals left a single node in it.
  std::vector<std::string> stickyLists_;
  std::string name_;
  std::optional<std::string> value_;
  std::vector<XmlNodePtr> children_;
  std::vector<Attribute> attrs_;
};

XmlNodePtr newNode(std::string name);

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
};

XmlParser newParser();

}  // namespace nolu
