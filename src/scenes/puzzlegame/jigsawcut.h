#pragma once
// The jigsaw's piece layouts and the cutting of a picture into pieces. A piece layout file
// ("resource/puzzlegame/layouts/layout<c>x<r>.xml", made with its masks by tools/jigsaw) is
// outside input: it is checked whole when read (one `puzzle`, every attribute a number, as many
// piece items as the grid has cells, the pieces box), and a fault is said in one line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/displayobject.h"
#include "scenes/puzzlegame/puzzlesdata.h"
#include "util/xmlparser.h"

namespace nolu::jigsaw {

constexpr const char* kLayoutsFolder = "resource/puzzlegame/layouts/";
constexpr double kPictureWidth = 960, kPictureHeight = 679;
constexpr int kMaxSide = 10;  // columns or rows of a grid

// A piece's rectangle: its centre and size in picture pixels (its full size).
struct PieceRect {
  double left = 0, top = 0, width = 0, height = 0;
};

struct PieceLayout {
  int rows = 0, columns = 0;
  double left = 0, top = 0, width = 0, height = 0;  // the picture's centre and size on the board
  double initscale = 1, piecewidth = 0;
  std::string outlineFile;  // under kLayoutsFolder
  double outlineLeft = 0, outlineTop = 0, outlineWidth = 0, outlineHeight = 0;
  std::vector<PieceRect> items;  // in document order
  double boxLeft = 0, boxWidth = 0;

  int pieces() const { return rows * columns; }
  // Snapshot k (1 to n) is cut from item n - k + 1.
  const PieceRect& itemOf(int k) const { return items[items.size() - static_cast<std::size_t>(k)]; }
  // Snap point k on the board: the centre of item n - k + 1 carried onto it.
  pf::Point snapPoint(int k) const;
};

// The layout an element holds; nothing, with `why` saying what is wrong, when it is not one.
std::optional<PieceLayout> readPieceLayout(const XmlNode& root, std::string* why);
// The layout file of that name under kLayoutsFolder.
std::optional<PieceLayout> loadPieceLayout(const std::string& name, std::string* why);
// "resource/puzzlegame/masks/" + columns + "x" + rows + "/mask" + k + ".png".
std::string maskFile(int columns, int rows, int k);

// The picture of a puzzle: the collection's "scene<i>.jpg" in the resources, or "custom.jpg"
// of the temporary storage.
struct PictureFile {
  std::string file;
  pf::BaseDir dir = pf::BaseDir::Resource;
};
PictureFile pictureOf(const PuzzleId& id);

using Snapshots = std::vector<std::shared_ptr<pf::Image>>;
// Snapshot k of the list (k = 1 to n) holds the picture inside the rectangle of item n - k + 1,
// at full size, hidden. The picture is drawn `scale` units a pixel from its top-left corner (1
// for a collection's picture; a photo is scaled to the picture's width); what lies outside it
// is transparent.
Snapshots cutPicture(const pf::CapturedPixels& picture, double scale, const PieceLayout& layout);

}  // namespace nolu::jigsaw
