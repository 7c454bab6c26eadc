// The colouring page's importer: the file's records become shapes (pure), and the shapes
// become lines and polygons.
#include "scenes/paintgame/vectorimporter.h"

#include <gtest/gtest.h>

#include "platform/displayobject.h"
#include "platform/log.h"
#include "support/tempfolders.h"

namespace nolu::paint {
namespace {

// Fields are filled by position in the table below, so their order must match its rows. The fields
// points and isLine describe only the first shape, and a row expecting no shapes gives
// placeholders there.
struct ImportCase {
  // Also becomes the test's name once characters other than letters and digits turn into
  // underscores, so two rows must still differ after that.
  const char* name;
  const char* json;
  PageOptions options;
  std::size_t shapes;
  std::vector<double> points;  // of the first shape
  bool isLine;
  int skipped;
};

class ImportTable : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportTable, ReadsTheRecordsAsThePageSays) {
  const auto& c = GetParam();
  const Page page = importPage(c.json, c.options);
  ASSERT_EQ(page.shapes.size(), c.shapes);
  EXPECT_EQ(page.skipped, c.skipped);
  // An empty page has no shapes[0] to read; the size check above has already stopped the test if
  // the count was wrong.
  if (c.shapes == 0) return;
  // Compared exactly, without tolerance, so a new row needs coordinates that come out exact in a
  // double.
  EXPECT_EQ(page.shapes[0].points, c.points);
  EXPECT_EQ(page.shapes[0].isLine, c.isLine);
}

PageOptions openLines() {
  PageOptions o;
  o.makeOpenShapesLines = true;
  return o;
}
// One inner point falls at t = 1/2. For the curve 8,0 8,0 16,8 16,16 that is x = (8 + 24 + 48 +
// 16) / 8 = 12 and y = (0 + 0 + 24 + 16) / 8 = 5, the 12,5 in the bezier row.
PageOptions oneInner() {
  PageOptions o;
  o.bezierSubdivisions = 1;
  return o;
}

// The skipped count covers records at any depth. In the row expecting 7, six lie inside the shape
// (two lines, the bezier, the text fill, the bare 7 and the text opacity) and the seventh is the
// string standing where a shape should be. A shape dropped for lack of points adds nothing to the
// count, and neither does a file that is not a JSON array.
INSTANTIATE_TEST_SUITE_P(
    Pages, ImportTable,
    ::testing::Values(
        ImportCase{"a lone line is an open line, fill or not",
                   R"([[{"line":[0,0,10,5]},{"fill":[255,0,0]}]])", {}, 1, {0, 0, 10, 5}, true, 0},
        ImportCase{"the closing point goes and the shape is a polygon",
                   R"([[{"line":[0,0,10,0]},{"line":[10,0,10,10]},{"line":[10,10,0,0]},{"fill":[1,2,3]}]])", {}, 1,
                   {0, 0, 10, 0, 10, 10}, false, 0},
        ImportCase{"an unclosed filled shape stays a polygon",
                   R"([[{"line":[0,0,10,0]},{"line":[10,0,10,10]},{"fill":[1,2,3]}]])", {}, 1, {0, 0, 10, 0, 10, 10},
                   false, 0},
        ImportCase{"unless open shapes are lines",
                   R"([[{"line":[0,0,10,0]},{"line":[10,0,10,10]},{"fill":[1,2,3]}]])", openLines(), 1,
                   {0, 0, 10, 0, 10, 10}, true, 0},
        ImportCase{"a bezier after a segment continues from its end, ignoring its own start",
                   R"([[{"line":[0,0,8,0]},{"bezier":[8,0,8,0,16,8,16,16]},{"fill":[1,2,3]}]])", oneInner(), 1,
                   {0, 0, 8, 0, 12, 5, 16, 16}, false, 0},
        ImportCase{"a shape of one point is dropped", R"([[{"fill":[1,2,3]}],[{"line":[1,1,2,2]}]])", {}, 1,
                   {1, 1, 2, 2}, true, 0},
        ImportCase{"records that are not the expected numbers are skipped, the rest is read",
                   R"([[{"line":[0,0,"x",1]},{"line":[0,0]},{"bezier":[1,2,3]},{"fill":"red"},7,
                        {"line":[0,0,4,0]},{"line":[4,0,4,4]},{"fill":[1,2,3]},{"opacity":"half"}],
                       "not a shape"])",
                   {}, 1, {0, 0, 4, 0, 4, 4}, false, 7},
        ImportCase{"coordinates past the bound are not numbers of a page",
                   R"([[{"line":[0,0,1e300,0]},{"line":[0,0,3,3]}]])", {}, 1, {0, 0, 3, 3}, true, 1},
        ImportCase{"not JSON: an empty page", "[[{", {}, 0, {}, false, 0},
        ImportCase{"not an array: an empty page", R"({"line":[0,0,1,1]})", {}, 0, {}, false, 0}),
    [](const auto& info) {
      std::string n;
      // GoogleTest accepts only letters, digits and underscores here. The cast matters because
      // isalnum is undefined for a negative char.
      for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

TEST(VectorImporter, AutoCenterMovesThePageBoxOntoTheOrigin) {
  PageOptions o;
  o.autoCenter = true;
  const Page page = importPage(
      R"([[{"line":[100,50,300,50]},{"line":[300,50,300,150]},{"fill":[0,0,0]}],[{"line":[100,150,120,150]}]])", o);
  ASSERT_EQ(page.shapes.size(), 2u);
  // Spanning x 100..300 and y 50..150: moved by (-200, -100).
  EXPECT_EQ(page.shapes[0].points, (std::vector<double>{-100, -50, 100, -50, 100, 50}));
  EXPECT_DOUBLE_EQ(page.bounds.xMin, -100);
  EXPECT_DOUBLE_EQ(page.bounds.yMax, 50);
  // Both shapes take the page's one shift, which keeps their relative places: 100,150 becomes
  // -100,50. Centred on its own box, this line would start at -10,0.
  EXPECT_DOUBLE_EQ(page.shapes[1].bounds.xMin, -100);
  EXPECT_DOUBLE_EQ(page.shapes[1].bounds.yMin, 50);
}

TEST(VectorImporter, CurvesGiveTheirStartInnerPointsAndEnd) {
  const auto pts = bezierPoints({0, 0, 0, 30, 30, 30, 30, 0}, 5);
  // Five inner points plus the two ends; index 3 is therefore the middle one.
  ASSERT_EQ(pts.size(), 7u);
  EXPECT_DOUBLE_EQ(pts.front().x, 0);
  EXPECT_DOUBLE_EQ(pts.back().x, 30);
  EXPECT_DOUBLE_EQ(pts[3].x, 15);  // t = 1/2 of a symmetric curve
  EXPECT_DOUBLE_EQ(pts[3].y, 22.5);
  // A request for 1000 is cut to the maximum, and the two ends come on top of it.
  EXPECT_EQ(bezierPoints({0, 0, 0, 0, 0, 0, 1, 1}, 1000).size(), static_cast<std::size_t>(kMaxBezierSubdivisions) + 2);
}

TEST(VectorImporter, BuildsPolygonsAndLinesWithTheirColoursAndOpacity) {
  testing::TempEngine env;
  env.resource("page.json", R"([
    [{"line":[0,0,40,0]},{"line":[40,0,40,20]},{"line":[40,20,0,0]},{"fill":[255,0,0,0.5]},{"stroke":[0,0,255]},
     {"strokeWidth":3},{"opacity":50}],
    [{"line":[0,0,10,10]},{"stroke":[0,255,0]},{"strokeWidth":2}],
    [{"line":[0,0,10,0]},{"line":[10,0,10,10]}]])");
  PageOptions o;
  o.file = "page.json";
  o.strokeWidthScalar = 2;
  o.x = 5;
  auto g = newVectorPage(o);
  // The third shape has neither fill nor stroke and still gets its child.
  ASSERT_EQ(g->numChildren(), 3u);
  auto* polygon = dynamic_cast<pf::Polygon*>(g->childAt(0).get());
  ASSERT_TRUE(polygon);
  EXPECT_FLOAT_EQ(polygon->fill.r, 1);
  EXPECT_FLOAT_EQ(polygon->fill.a, 0.5f);  // a fourth number is the fill's alpha
  EXPECT_FLOAT_EQ(polygon->stroke.b, 1);
  // The file's width 3 times the scalar 2; the line below gets 2 * 2 = 4 the same way.
  EXPECT_DOUBLE_EQ(polygon->strokeWidth, 6);
  EXPECT_DOUBLE_EQ(polygon->alpha, 0.5);  // opacity 50
  // Placed on its box's centre, so the vertices keep their coordinates.
  EXPECT_DOUBLE_EQ(polygon->x, 20);
  EXPECT_DOUBLE_EQ(polygon->y, 10);
  auto* line = dynamic_cast<pf::Line*>(g->childAt(1).get());
  ASSERT_TRUE(line);
  EXPECT_DOUBLE_EQ(line->strokeWidth, 4);
  EXPECT_DOUBLE_EQ(line->alpha, 1);  // no opacity and no alpha option
  // The x option moves the group alone: the polygon inside stays at 20.
  EXPECT_DOUBLE_EQ(g->x, 5);
  EXPECT_TRUE(g->childAt(0)->data["bounds"].isRecord());
}

TEST(VectorImporter, AMissingOrBrokenFileGivesAnEmptyPageAndSaysSo) {
  testing::TempEngine env;
  env.resource("broken.json", "{{{");
  for (const char* file : {"missing.json", "broken.json"}) {
    // Made anew for each file and before the import, so the count below holds that file's message
    // alone.
    pf::PrintCapture capture;
    PageOptions o;
    o.file = file;
    auto g = newVectorPage(o);
    // Failure still yields a group, only without children, so the result can be used without a
    // null check.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->numChildren(), 0u) << file;
    EXPECT_EQ(capture.lines().size(), 1u) << file;
  }
}

}  // namespace
}  // namespace nolu::paint
