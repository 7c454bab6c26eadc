/*
 * Turns a layout's XML into a checked PieceLayout and cuts a picture's pixels into one hidden
 * image for each piece. loadPieceLayout finds the file and readPieceLayout checks it, stopping at
 * the first fault; cutPicture then relies on that check, because itemOf indexes the items without
 * testing k. Pieces are numbered from 1 and run against the document order of the items: with 12
 * items, piece 1 uses the last and piece 12 the first. Rectangles are given by their centres, so
 * half the size is taken off wherever a corner is needed.
 */
#include "scenes/puzzlegame/jigsawcut.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "util/booknumber.h"

namespace nolu::jigsaw {

namespace {

constexpr double kMaxPieceSide = 4096, kMaxCoordinate = 100000;

// Every attribute a number: one fault names the first that is not.
struct Reader {
  const XmlNode& el;
  std::string element;
  std::string* why;
  bool ok = true;
  double get(const char* name, double lo, double hi) {
    // After a fault each further read gives 0 and leaves the message alone, so a caller can read a
    // whole group of attributes and test ok once at the end.
    if (!ok) return 0;
    const auto v = readNumber(el.attr(name));
    if (!v) return fail(std::string("the ") + element + " has no number " + name);
    if (*v < lo || *v > hi) return fail(std::string("the ") + element + "'s " + name + " is out of range");
    return *v;
  }
  int whole(const char* name, int lo, int hi) {
    const double v = get(name, lo, hi);
    // The range was checked first, so the value fits an int. A value such as 3.5 sets the fault,
    // and the number returned must then not be used.
    if (ok && std::floor(v) != v) fail(std::string("the ") + element + "'s " + name + " is no whole number");
    return static_cast<int>(v);
  }
  double fail(const std::string& text) {
    // Only the first fault is written, and a null why is allowed.
    if (ok && why) *why = text;
    ok = false;
    return 0;
  }
};

}  // namespace

pf::Point PieceLayout::snapPoint(int k) const {
  // Item centres count from the picture's top-left corner, while left and top are the picture's
  // centre on the board. With left 500 and width 960, an item centred at 100 lands at 100 + 500 -
  // 480 = 120.
  const PieceRect& r = itemOf(k);
  return {r.left + left - width / 2, r.top + top - height / 2};
}

std::optional<PieceLayout> readPieceLayout(const XmlNode& root, std::string* why) {
  auto fault = [why](const std::string& text) -> std::optional<PieceLayout> {
    if (why) *why = text;
    return std::nullopt;
  };
  if (root.name() != "layout") return fault("the document element is no layout");
  const auto puzzles = root.childList("puzzle");
  if (puzzles.size() != 1) return fault("it holds " + std::to_string(puzzles.size()) + " puzzle elements, not one");
  const XmlNode& p = *puzzles.front();
  PieceLayout l;
  Reader r{p, "puzzle", why};
  // Both sides are at least 1 and at most kMaxSide, so pieces() lies between 1 and 100.
  l.rows = r.whole("rows", 1, kMaxSide);
  l.columns = r.whole("columns", 1, kMaxSide);
  l.left = r.get("left", -kMaxCoordinate, kMaxCoordinate);
  l.top = r.get("top", -kMaxCoordinate, kMaxCoordinate);
  l.width = r.get("width", 1, kMaxPieceSide);
  l.height = r.get("height", 1, kMaxPieceSide);
  l.initscale = r.get("initscale", 0.01, 4);
  l.piecewidth = r.get("piecewidth", 1, 2000);
  if (!r.ok) return std::nullopt;
  const auto outlines = p.child("outlines");
  if (!outlines) return fault("the puzzle has no outlines");
  Reader o{*outlines, "outlines", why};
  l.outlineLeft = o.get("left", -kMaxCoordinate, kMaxCoordinate);
  l.outlineTop = o.get("top", -kMaxCoordinate, kMaxCoordinate);
  l.outlineWidth = o.get("width", 1, kMaxPieceSide);
  l.outlineHeight = o.get("height", 1, kMaxPieceSide);
  if (!o.ok) return std::nullopt;
  // The name may stand in a file child or, failing that, as the text of the outlines element
  // itself.
  if (auto file = outlines->child("file")) l.outlineFile = file->valueOr();
  if (l.outlineFile.empty()) l.outlineFile = outlines->valueOr();
  if (l.outlineFile.empty()) return fault("the outlines name no file");
  const auto pieces = p.child("pieces");
  const auto items = pieces ? pieces->childList("item") : std::vector<XmlNodePtr>{};
  // This equality is what keeps itemOf(k) inside the list for k from 1 to pieces(). A missing
  // pieces element counts as no items and fails here too.
  if (static_cast<int>(items.size()) != l.pieces())
    return fault("it holds " + std::to_string(items.size()) + " piece items for " + std::to_string(l.pieces()) + " cells");
  for (const auto& item : items) {
    Reader i{*item, "piece item " + std::to_string(l.items.size() + 1), why};
    PieceRect rect;
    rect.left = i.get("left", -kMaxCoordinate, kMaxCoordinate);
    rect.top = i.get("top", -kMaxCoordinate, kMaxCoordinate);
    rect.width = i.get("width", 1, kMaxPieceSide);
    rect.height = i.get("height", 1, kMaxPieceSide);
    if (!i.ok) return std::nullopt;
    l.items.push_back(rect);
  }
  const auto box = root.child("piecesbox");
  if (!box) return fault("it has no piecesbox");
  Reader b{*box, "piecesbox", why};
  l.boxLeft = b.get("left", -kMaxCoordinate, kMaxCoordinate);
  l.boxWidth = b.get("width", 2, kMaxPieceSide);
  if (!b.ok) return std::nullopt;
  return l;
}

std::optional<PieceLayout> loadPieceLayout(const std::string& name, std::string* why) {
  // A name with a slash or backslash is refused, so the path cannot lead through another folder.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) {
    if (why) *why = "no plain file name";
    return std::nullopt;
  }
  auto doc = XmlParser().loadFile(kLayoutsFolder + name, pf::BaseDir::Resource);
  // Tested before children()[0] is taken as the document element.
  if (!doc || doc->numChildren() == 0) {
    if (why) *why = "the file is missing or no XML";
    return std::nullopt;
  }
  return readPieceLayout(*doc->children()[0], why);
}

std::string maskFile(int columns, int rows, int k) {
  return "resource/puzzlegame/masks/" + std::to_string(columns) + "x" + std::to_string(rows) + "/mask" +
         std::to_string(k) + ".png";
}

PictureFile pictureOf(const PuzzleId& id) {
  // This is the same file name that ChoosePuzzle::cameraIsOk passes to the camera popup as
  // imagename.
  if (id.custom) return {"custom.jpg", pf::BaseDir::Temporary};
  return {"resource/puzzlegame/" + id.collection + "/scene" + std::to_string(id.index) + ".jpg", pf::BaseDir::Resource};
}

Snapshots cutPicture(const pf::CapturedPixels& picture, double scale, const PieceLayout& layout) {
  Snapshots out;
  const int n = layout.pieces();
  out.reserve(static_cast<std::size_t>(n));
  // Written this way round so that NaN also becomes 1, along with zero and negative scales; scale
  // is a divisor below.
  if (!(scale > 0)) scale = 1;
  for (int k = 1; k <= n; ++k) {
    const PieceRect& r = layout.itemOf(k);
    // The rectangle in the picture's own pixels; outside the picture stays transparent.
    const int x0 = static_cast<int>(std::lround((r.left - r.width / 2) / scale));
    const int y0 = static_cast<int>(std::lround((r.top - r.height / 2) / scale));
    // At least one pixel, however small the rectangle becomes. At scale 0.5, a piece 80 wide
    // centred at 100 starts at pixel 120 and is 160 pixels wide.
    const int w = std::max(1, static_cast<int>(std::lround(r.width / scale)));
    const int h = std::max(1, static_cast<int>(std::lround(r.height / scale)));
    // Zero-filled, so whatever the row copy below does not reach stays transparent.
    auto px = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(w) * h * 4, 0);
    // Limits the copied columns to the picture. With x0 -10, w 100 and a picture 960 wide, columns
    // 0 to 89 are copied and land from column 10 of the piece.
    const int cx0 = std::clamp(x0, 0, picture.width), cx1 = std::clamp(x0 + w, 0, picture.width);
    // A piece wholly beside the picture has no columns to copy and stays empty, but is still added
    // so the list keeps its numbering.
    if (cx1 > cx0)
      for (int y = std::max(0, y0); y < std::min(y0 + h, picture.height); ++y)
        std::memcpy(px->data() + (static_cast<std::size_t>(y - y0) * w + (cx0 - x0)) * 4,
                    picture.rgba.data() + (static_cast<std::size_t>(y) * picture.width + cx0) * 4,
                    static_cast<std::size_t>(cx1 - cx0) * 4);
    auto img = std::make_shared<pf::Image>();
    img->name = "snapshot" + std::to_string(k);
    img->pixels = std::move(px);
    img->pixelsWidth = img->naturalWidth = w;
    img->pixelsHeight = img->naturalHeight = h;
    img->pixelsVersion = 1;
    // The shown size stays in layout units whatever the pixel count, so pieces of a large photo
    // are as big as those of a collection picture.
    img->setSize(r.width, r.height);
    img->isVisible = false;
    out.push_back(std::move(img));
  }
  return out;
}

}  // namespace nolu::jigsaw
