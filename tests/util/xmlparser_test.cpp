/*
 * Checks the XML reader, the node tree it builds, the edits made to that tree and the writer that
 * turns it back into text. Most tests parse a short text through the helpers parse or doc, look at
 * names, values, attributes and children, and often write the result and read it again. A parse
 * returns an unnamed root that holds the top-level elements, and malformed text returns no root
 * and prints one message. Nodes are held by handles that keep their document alive, so the tests
 * may drop a root and go on with a child.
 */
#include "util/xmlparser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/log.h"
#include "support/tempfolders.h"

namespace nolu {
namespace {

// The parser is a temporary; the tree it returns does not depend on it.
XmlNodePtr parse(std::string_view text) { return XmlParser{}.ParseXmlText(text); }

// The document element of a text that must parse.
XmlNodePtr doc(std::string_view text) {
  // A failed check here does not stop the test. The null returned then is what callers have to
  // assert on before using the node. The root handle ends with this function, and the returned
  // element goes on without it.
  auto root = parse(text);
  EXPECT_TRUE(root) << text;
  return root && !root->children().empty() ? root->children()[0] : nullptr;
}

// Cuts off as many characters as the declaration has, so it only suits text written with the
// default declaration.
std::string body(const XmlNode& n) {
  std::string s = XmlParser{}.toString(n);
  return s.substr(std::string(XmlParser::kDeclaration).size());
}

TEST(XmlReader, ChildEntryIsTheNodeThenAListInDocumentOrder) {
  auto one = doc("<scenes><scene id=\"a\"/></scenes>");
  ASSERT_TRUE(one->child("scene"));
  EXPECT_EQ(*one->child("scene")->attr("id"), "a");
  // An entry is either one node or a list, decided by how many children have that name; childList
  // gives a list in both cases, so callers need not tell them apart.
  EXPECT_FALSE(one->entryIsList("scene"));
  EXPECT_EQ(one->childList("scene").size(), 1u);

  auto two = doc("<scenes><scene id=\"a\"/><other/><scene id=\"b\"></scene></scenes>");
  EXPECT_TRUE(two->entryIsList("scene"));
  auto list = two->childList("scene");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(*list[0]->attr("id"), "a");
  EXPECT_EQ(*list[1]->attr("id"), "b");
  ASSERT_EQ(two->numChildren(), 3u);
  // The list of "scene" nodes skips "other", but the children keep it in its place between them.
  EXPECT_EQ(two->children()[1]->name(), "other");
  EXPECT_FALSE(two->child("missing"));
  EXPECT_TRUE(two->childList("missing").empty());
}

TEST(XmlReader, ValuesJoinUntrimmedTextAndIgnoreWhitespace) {
  auto p = doc("<p> one <br/> two\n</p>");
  ASSERT_TRUE(p->value());
  // " one " and " two\n" are joined as they stand, which leaves two spaces where the br element
  // was.
  EXPECT_EQ(*p->value(), " one  two\n");
  EXPECT_EQ(p->numChildren(), 1u);

  // Whitespace alone counts as no value, so this element is written in the same short form as an
  // empty one.
  auto spaces = doc("<a> \t\r\n </a>");
  EXPECT_FALSE(spaces->value());
  EXPECT_EQ(body(*spaces), "<a />\n");
  auto empty = doc("<a></a>");
  EXPECT_FALSE(empty->value());
  EXPECT_EQ(body(*empty), "<a />\n");

  auto root = parse("<?xml version=\"1.0\"?>\n<book/>");
  ASSERT_TRUE(root && root->value());
  // The declaration is not an element, so it ends up, with its line break, as text of the root.
  EXPECT_EQ(*root->value(), "<?xml version=\"1.0\"?>\n");
  EXPECT_EQ(root->name(), "");
}

TEST(XmlReader, DecodesReferencesBeforeNamedEntities) {
  // Decoding goes in passes: hexadecimal references, then decimal ones, then named entities with
  // the ampersand last. So "&#x26;#65;" becomes "&#65;" and then "A", and "&#38;lt;" becomes
  // "&lt;" and then "<", while "&amp;lt;" stops at "&lt;". Each reference stands for one byte, so
  // values above 255 stay as written, as do a capital X and unknown names.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&amp;lt;", "&lt;"},     {"&#38;lt;", "<"},          {"&#x41;&#65;", "AA"},
      {"&#256;", "&#256;"},     {"&#x100;", "&#x100;"},     {"&quot;&apos;&gt;&lt;&amp;", "\"'><&"},
      {"&nbsp; & x", "&nbsp; & x"}, {"&#x26;#65;", "A"},    {"&#X41;", "&#X41;"},
      {"&#x0041;", "A"},        {"&#99999999999999999999;", "&#99999999999999999999;"},
      {"&#xC3;&#xA9;", "\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(XmlParser::FromXmlString(c.in), c.out) << c.in;
    // The same text goes through the whole reader too, to show that it decodes element text just
    // as the function does.
    auto t = doc(std::string("<t>") + c.in + "</t>");
    ASSERT_TRUE(t && t->value()) << c.in;
    EXPECT_EQ(*t->value(), c.out) << c.in;
  }
}

TEST(XmlReader, AttributesAsTheScannerFindsThem) {
  // Spaces around "=" hide an attribute, so "a" is not found. A name does not include an
  // underscore, so "font_size" is found from "size" on.
  auto a = doc("<i a = \"1\" font_size=\"3\" q='say \"hi\"' e=\"&lt;&#65;\" x=\"2\"/>");
  EXPECT_FALSE(a->attr("a"));
  EXPECT_FALSE(a->attr("font_size"));
  ASSERT_TRUE(a->attr("size"));
  EXPECT_EQ(*a->attr("size"), "3");
  EXPECT_EQ(*a->attr("q"), "say \"hi\"");
  EXPECT_EQ(*a->attr("e"), "<A");
  EXPECT_EQ(a->attributeNames(), (std::vector<std::string>{"size", "q", "e", "x"}));
  EXPECT_EQ(a->attrOr("none", "def"), "def");

  // A ">" in a quoted value ends the tag; the rest becomes text.
  auto gt = doc("<r><i a=\"1\" b=\"x>y\" c=\"2\"></i></r>");
  ASSERT_TRUE(gt);
  auto i = gt->child("i");
  ASSERT_TRUE(i);
  // The tag ends inside the value of "b", which thus lacks its closing quote and is lost; "a" was
  // complete before that point.
  EXPECT_EQ(*i->attr("a"), "1");
  EXPECT_FALSE(i->attr("b"));
  EXPECT_FALSE(i->attr("c"));
  ASSERT_TRUE(i->value());
  EXPECT_EQ(*i->value(), "y\" c=\"2\">");
}

TEST(XmlReader, SlashesAndNamesInTags) {
  // A value ending in "/" before ">" makes an empty-element tag without attributes.
  auto r = doc("<r><a href=\"x/></r>");
  ASSERT_TRUE(r && r->child("a"));
  EXPECT_EQ(r->child("a")->numProperties(), 0u);
  // An end tag with a "/" before ">" is an empty-element tag of that name.
  auto e = doc("<r></item/></r>");
  ASSERT_TRUE(e && e->child("item"));
  // Names stop at a hyphen; the end tag closes the shortened name.
  auto h = doc("<my-tag>x</my-tag>");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->name(), "my");
  EXPECT_EQ(*h->value(), "x");
  // A "<" that starts no tag stays text; comments are skipped whole.
  auto t = doc("<t>1 < 2 <!-- <b/> --> ok</t>");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->numChildren(), 0u);
  // Two spaces remain because the comment is taken out from between them.
  EXPECT_EQ(*t->value(), "1 < 2  ok");
  auto ns = doc("<a:b c=\"1\"></a:b>");
  ASSERT_TRUE(ns);
  EXPECT_EQ(ns->name(), "a:b");
}

TEST(XmlReader, MalformedTextsAreReportedAndYieldNothing) {
  // The second and third texts print one message with the same two fragments, "trying to close "
  // and " with a", and each row checks one of them.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"</a>", "XmlParser: nothing to close with a"},
      {"<a><b></a></b>", "XmlParser: trying to close "},
      {"<a><b x=\"1\"></a>", " with a"},
      {"<book><scene>", "XmlParser: unclosed scene"},
  };
  for (const auto& c : cases) {
    // A new capture for each text, so the count of one line below shows that reading stops at the
    // first error.
    pf::PrintCapture cap;
    EXPECT_FALSE(parse(c.text)) << c.text;
    EXPECT_TRUE(cap.contains(c.message)) << c.text << " -> " << (cap.lines().empty() ? "" : cap.lines()[0]);
    EXPECT_EQ(cap.lines().size(), 1u);
  }
}

TEST(XmlReader, TopLevelElementsAndTextsWithoutTags) {
  // More than one top-level element is accepted, which is why the root is a node of its own.
  auto two = parse("<a/><b/>");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->numChildren(), 2u);
  auto none = parse("just text");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->numChildren(), 0u);
  auto blank = parse("");
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->numChildren(), 0u);
  auto noGt = parse("<a>text <b");  // no ">" is left: reading stops, a is unclosed
  EXPECT_FALSE(noGt);
}

TEST(XmlReader, DeepAndBrokenInputsEndSafely) {
  const int depth = 200000;
  std::string deep;
  // One level takes 7 characters, 3 for its start tag and 4 for its end tag, so 8 per level avoids
  // growing the string.
  deep.reserve(depth * 8);
  for (int i = 0; i < depth; ++i) deep += "<a>";
  // This first parse has only start tags. The loop below adds the end tags to the same string,
  // which makes it well formed.
  EXPECT_FALSE(parse(deep));
  for (int i = 0; i < depth; ++i) deep += "</a>";
  auto root = parse(deep);
  ASSERT_TRUE(root);
  root.reset();  // destroying must not recurse per level
  // None of these characters starts a tag or a reference, so both texts are plain content and give
  // a root.
  EXPECT_TRUE(parse(std::string(100000, '<')));
  EXPECT_TRUE(parse(std::string(100000, '&')));
}

TEST(XmlWriter, WritesTheNineLineBook) {
  auto book = newNode("book");
  book->addProperty("id", "1");
  auto title = book->addChild("title");
  auto tr = title->addChild("translation");
  tr->addProperty("lang", "en");
  tr->setValue("Tom & Jerry");
  auto scenes = book->addChild("scenes");
  auto scene = scenes->addChild("scene");
  scene->addProperty("id", "s1");
  scene->addProperty("type", "book");
  scene->addProperty("browse", "true");
  EXPECT_EQ(XmlParser{}.toString(*book),
            "<?xml version=\"1.0\"?>\n"
            "<book id=\"1\">\n"
            "\t<title>\n"
            "\t\t<translation lang=\"en\">Tom &amp; Jerry</translation>\n"
            "\t</title>\n"
            "\t<scenes>\n"
            "\t\t<scene id=\"s1\" type=\"book\" browse=\"true\" />\n"
            "\t</scenes>\n"
            "</book>\n");
  // An empty declaration and a starting level of 3 write just this node, indented by three tabs.
  EXPECT_EQ(XmlParser{}.toString(*scene, "", 3), "\t\t\t<scene id=\"s1\" type=\"book\" browse=\"true\" />\n");
  auto empty = newNode("e");
  // A value that is set but empty differs from no value: it is written as a start and end tag
  // instead of the short form.
  empty->setValue(std::string());
  EXPECT_EQ(XmlParser{}.toString(*empty, ""), "<e></e>\n");
}

TEST(XmlWriter, AttributeOrderAndRemovals) {
  auto item = doc("<item z=\"1\" actions=\"tap:(x)\" a=\"2\"/>");
  item->addProperty("late", "3");
  item->setAttr("z", "9");  // in place
  EXPECT_EQ(body(*item), "<item z=\"9\" actions=\"tap:(x)\" a=\"2\" late=\"3\" />\n");
  EXPECT_TRUE(item->removeProperty("actions"));
  EXPECT_FALSE(item->attr("actions"));
  EXPECT_EQ(body(*item), "<item z=\"9\" a=\"2\" late=\"3\" />\n");
  // A removed attribute has lost its place, so adding it again puts it last, unlike the change in
  // place of "z" above.
  item->addProperty("actions", "tap:(y)");
  EXPECT_EQ(body(*item), "<item z=\"9\" a=\"2\" late=\"3\" actions=\"tap:(y)\" />\n");

  auto seqs = doc("<sequences><sequence id=\"a\"/></sequences>");
  EXPECT_TRUE(seqs->removeChild(seqs->child("sequence")));
  EXPECT_FALSE(seqs->hasChild("sequence"));
  EXPECT_EQ(body(*seqs), "<sequences />\n");

  // A list keeps its shape when removals leave one node.
  auto list = doc("<l><s id=\"1\"/><s id=\"2\"/></l>");
  auto first = list->child("s");
  EXPECT_TRUE(list->removeChild(first));
  // The node is no longer a child, so the second removal finds nothing and says so.
  EXPECT_FALSE(list->removeChild(first));
  EXPECT_TRUE(list->entryIsList("s"));
  EXPECT_EQ(*list->child("s")->attr("id"), "2");
  EXPECT_EQ(*first->attr("id"), "1");  // a removed node stays usable
}

TEST(XmlWriter, WrittenTreesReadBackTheSame) {
  auto n = newNode("t");
  n->addProperty("a", "<\"&'>");
  auto c = n->addChild("c");
  // The text holds a literal "&amp;". Its ampersand has to be escaped again on writing, or it
  // would come back as a bare "&".
  c->setValue("a < b & \"c\" \xC3\xA9 &amp;");
  auto back = doc(XmlParser{}.toString(*n));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->attr("a"), "<\"&'>");
  EXPECT_EQ(*back->child("c")->value(), *c->value());

  // Mixed content keeps its text and its children.
  auto mixed = doc("<m>text<k/>more</m>");
  auto again = doc(XmlParser{}.toString(*mixed));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again->value(), "textmore");
  EXPECT_EQ(again->numChildren(), 1u);
}

// Reads and compares without recursion; a value made only of whitespace reads back as none.
void expectSameTree(const XmlNode& a, const XmlNode& b, const std::string& what) {
  // A list of pairs still to compare takes the place of the call stack. Pairs are taken from the
  // end, and their order does not matter to the result.
  std::vector<std::pair<const XmlNode*, const XmlNode*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    EXPECT_EQ(x->name(), y->name()) << what;
    EXPECT_TRUE(std::ranges::equal(x->attributes(), y->attributes())) << what << " in " << x->name();
    // The rule is applied to the first tree only, so the tree that was read back must be passed
    // second.
    const bool xv = x->value() && x->value()->find_first_not_of(" \t\n\r\v\f") != std::string_view::npos;
    ASSERT_EQ(xv, y->value() != nullptr) << what << " in " << x->name();
    if (xv) EXPECT_EQ(*x->value(), *y->value()) << what;
    // The counts must match before the loop, which uses one index for both trees. A failed
    // assertion leaves this function only; the calling test goes on.
    ASSERT_EQ(x->numChildren(), y->numChildren()) << what << " in " << x->name();
    for (std::size_t i = 0; i < x->numChildren(); ++i) todo.push_back({x->childNodes()[i], y->childNodes()[i]});
  }
}

TEST(XmlWriter, ParseWriteParseGivesTheSameTreeAndAFixedText) {
  // Covers markup in values, single and double quotes, an empty attribute, text around children, a
  // skipped comment, a repeated attribute and references that stay undecoded.
  const char* texts[] = {
      "<book id=\"1\"><title><translation lang=\"en\">Fox &amp; moon</translation></title>"
      "<scenes><scene id=\"s1\" type=\"book\" browse=\"true\"/></scenes></book>",
      "<t a='say \"hi\"' b=\"&lt;&#65;&#x42;&gt;\" c=\"\">&quot;x&quot; &#xC3;&#xA9; 1 &lt; 2</t>",
      "<m>text<k/>more<!-- gone --><k>inner</k>tail</m>",
      "<r>  <a/>\n\t<b x=\"1\" x=\"2\"> </b></r>",
      "<u>\xC3\xA9t\xC3\xA9 &amp;amp; &nbsp; &#256;</u>",
  };
  XmlParser p;
  for (const char* text : texts) {
    auto first = doc(text);
    ASSERT_TRUE(first) << text;
    const std::string written = p.toString(*first);
    auto second = doc(written);
    ASSERT_TRUE(second) << written;
    expectSameTree(*first, *second, text);
    const std::string again = p.toString(*second);
    auto third = doc(again);
    ASSERT_TRUE(third) << again;
    // Only from the second writing on is the text required to stay the same; the first is compared
    // as a tree, not letter by letter.
    EXPECT_EQ(p.toString(*third), again) << text;
  }
}

TEST(XmlEdits, ViewsAndHandlesStayValidThroughEditsAndRelease) {
  auto root = parse("<book id=\"b1\" title=\"Fox &amp; moon\"><scene id=\"s1\">first</scene><scene id=\"s2\"/></book>");
  ASSERT_TRUE(root);
  auto book = root->child("book");
  auto scene = book->child("scene");
  auto second = book->childList("scene")[1];
  // These views are taken before any edit, since the point is that they still show the old text
  // after it.
  const std::string_view name = scene->name();
  const std::string_view oldValue = *scene->value();
  const std::string_view title = *book->attr("title");

  // Enough edits that every list of the node grows past what the reader gave it.
  for (int i = 0; i < 100; ++i) {
    auto c = book->addChild("page");
    c->addProperty("n", std::to_string(i));
    // The lengths run from 0 to 6, so empty attribute values are among those written and read back
    // later.
    book->addProperty("extra" + std::to_string(i), std::string(i % 7, 'x'));
  }
  scene->setValue(std::string("second, longer than the first"));
  scene->setName("changed");
  book->setAttr("id", "b2");
  EXPECT_TRUE(book->removeChild(second));

  EXPECT_EQ(name, "scene");
  EXPECT_EQ(oldValue, "first");  // replaced text stays readable through an old view
  EXPECT_EQ(title, "Fox & moon");
  EXPECT_EQ(scene->name(), "changed");
  EXPECT_EQ(*scene->value(), "second, longer than the first");
  EXPECT_EQ(*book->attr("id"), "b2");
  // "id" and "title" plus 100 added ones.
  EXPECT_EQ(book->numProperties(), 102u);
  // Two scenes and 100 pages, less the removed scene. The first scene has index 0, so page i
  // stands at index i + 1: index 100 holds "99" and index 50 holds "49".
  ASSERT_EQ(book->numChildren(), 101u);
  EXPECT_EQ(*book->children()[100]->attr("n"), "99");
  // The handle from the list and the one taken before the edits lead to the very same node.
  EXPECT_EQ(book->children()[0].get(), scene.get());

  // The tree written after the edits reads back as edited.
  auto back = doc(XmlParser{}.toString(*book));
  ASSERT_TRUE(back);
  expectSameTree(*book, *back, "edited book");

  // A handle keeps its document: the root and the other handles may go first.
  auto page = book->children()[50];
  root.reset();
  book.reset();
  scene.reset();
  EXPECT_EQ(page->name(), "page");
  EXPECT_EQ(*page->attr("n"), "49");
  page->setValue("still editable");
  EXPECT_EQ(*page->value(), "still editable");
}

TEST(XmlEdits, NodesOfOtherDocumentsJoinAndNeverKeepEachOtherAlive) {
  auto a = doc("<a><x/></a>");
  auto b = newNode("b");
  b->addProperty("k", "v");
  a->addChild(b);
  b->setValue("set after joining");  // that very node is in the tree
  EXPECT_EQ(body(*a), "<a>\n\t<x />\n\t<b k=\"v\">set after joining</b>\n</a>\n");
  // The tree now has to keep the joined node alive without the handle it was added through.
  b.reset();
  EXPECT_EQ(*a->children()[1]->value(), "set after joining");

  // The other way round would make the two documents own each other: that node joins as a copy.
  auto c = newNode("c");
  a->addChild(c);
  c->addChild(a);
  ASSERT_EQ(c->numChildren(), 1u);
  EXPECT_NE(c->children()[0].get(), a.get());
  EXPECT_EQ(c->children()[0]->name(), "a");
  // These are x, b and c: the copy was made from the whole of "a", which already contained "c".
  EXPECT_EQ(c->children()[0]->numChildren(), 3u);
  // Leaks here would show in the sanitizer build.
}

TEST(XmlEdits, ParseArgsAddsToAnExistingNodeAndReplacesRepeatedNames) {
  auto n = newNode("item");
  n->addProperty("a", "1");
  // "a" exists already, so its value is replaced and it keeps the first place; the new names
  // follow in text order.
  XmlParser::ParseArgs(*n, " b=\"2\" a='3' c=\"&amp;\"");
  EXPECT_EQ(n->attributeNames(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(*n->attr("a"), "3");
  EXPECT_EQ(*n->attr("c"), "&");
}

// The reader's work on hostile shapes stays in proportion to the text, counted rather than timed.
TEST(XmlReader, UnclosedCommentsAndManyAttributesCostLinearWork) {
  pf::setPrintEnabled(false);
  for (int n : {2000, 8000, 32000}) {
    std::string comments;
    // None of these comments is ever closed. Searching to the end of the text for each one would
    // make the work grow with the square of n.
    for (int i = 0; i < n; ++i) comments += "<!-- x ";
    comments = "<r>" + comments + "</r>";
    // The counters are shared by all parsers, so they are cleared right before each parse that is
    // measured.
    XmlParser::workCounters() = {};
    auto root = parse(comments);
    ASSERT_TRUE(root);
    EXPECT_LE(XmlParser::workCounters().commentBytesSearched, 2 * comments.size()) << n;
    // An opening without an end stays text, and each "<!-- x " has 7 characters.
    EXPECT_EQ(root->child("r")->value()->size(), static_cast<std::size_t>(n) * 7);

    std::string tag = "<i";
    for (int i = 0; i < n; ++i) tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    tag += " a0=\"again\"/>";
    XmlParser::workCounters() = {};
    root = parse(tag);
    ASSERT_TRUE(root);
    // Comparing each new name with all earlier ones would take about n²/2 comparisons, some 512
    // million for 32000 names; the bound allows 320000.
    EXPECT_LE(XmlParser::workCounters().attributeNameComparisons, 10u * static_cast<std::size_t>(n)) << n;
    auto i = root->child("i");
    ASSERT_EQ(i->numProperties(), static_cast<std::size_t>(n));
    EXPECT_EQ(*i->attr("a0"), "again");  // a repeated name replaces the value in place
    EXPECT_EQ(i->attributes()[0].name, "a0");
    EXPECT_EQ(*i->attr("a" + std::to_string(n - 1)), std::to_string(n - 1));
  }
  pf::setPrintEnabled(true);
}

TEST(XmlEscaping, ToXmlStringEscapesMarkupAndEveryOtherByte) {
  // The single quote and the tab pass unchanged, while the double quote is escaped so that the
  // result also fits into a double-quoted attribute.
  EXPECT_EQ(XmlParser::ToXmlString("a&<>\"'\t b"), "a&amp;&lt;&gt;&quot;'\t b");
  // Bytes are escaped one at a time, so the two bytes of one UTF-8 letter become two references. A
  // line break is escaped as well.
  EXPECT_EQ(XmlParser::ToXmlString("\xC3\xA9\n"), "&#xC3;&#xA9;&#xA;");
  // Every byte value once, zero included, to show that decoding undoes the escaping completely.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(XmlParser::FromXmlString(XmlParser::ToXmlString(all)), all);
}

class XmlFiles : public ::testing::Test {
 protected:
  testing::TempEngine env;
};

TEST_F(XmlFiles, SaveAndLoadThroughStorage) {
  auto book = newNode("book");
  book->addChild("scenes")->addProperty("n", "1");
  XmlParser p;
  // No folder is given, and the load from Documents shows that this is where the file went.
  EXPECT_TRUE(p.saveXMLToFile(*book, "book.xml"));
  auto root = p.loadFile("book.xml", pf::BaseDir::Documents);
  ASSERT_TRUE(root && root->child("book"));
  EXPECT_EQ(*root->child("book")->child("scenes")->attr("n"), "1");

  pf::PrintCapture cap;
  EXPECT_FALSE(p.loadFile("missing.xml"));
  EXPECT_TRUE(cap.contains("missing.xml"));
  // Empties the capture, so the last check cannot be met by the message about the missing file.
  cap.clear();
  // saveFile writes any text without parsing it, which is how the malformed file gets onto the
  // disk.
  EXPECT_TRUE(p.saveFile("<a>", "broken.xml", pf::BaseDir::Temporary));
  EXPECT_FALSE(p.loadFile("broken.xml", pf::BaseDir::Temporary));
  EXPECT_TRUE(cap.contains("XmlParser: unclosed a"));
}

TEST_F(XmlFiles, FailedWriteIsReported) {
  // A folder now has the name of the file to write, and it is not empty, so it can be neither
  // opened as a file nor replaced by one.
  std::filesystem::create_directories(env.dir("documents") / "taken.xml" / "inside");
  pf::PrintCapture cap;
  EXPECT_FALSE(XmlParser{}.saveFile("x", "taken.xml"));
  EXPECT_FALSE(cap.lines().empty());
}

}  // namespace
}  // namespace nolu
