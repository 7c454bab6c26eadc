/*
 * Turns a maze grid into wall rectangles and draws them over floor tiles. wallPieces works in
 * unscaled picture units, and paintMaze draws its pieces in order, so the returned images match
 * them index by index. placeAndFit then measures the finished content and sets the group's scale
 * and offset, leaving the children's own coordinates alone.
 */
#include "core/booksystem/scenegames/mazepicture.h"

#include <cmath>

namespace nolu::mazepicture {

using gridpath::kEast;
using gridpath::kSouth;

std::vector<mazephysics::Box> wallPieces(const gridpath::MazeGrid& g, double p, double t, bool entranceOpen) {
  std::vector<mazephysics::Box> out;
  // An upper bound: two pieces per cell plus the west and north borders, so 60 for a 5 x 5 grid.
  out.reserve(static_cast<std::size_t>(2 * g.rows() * g.columns() + g.rows() + g.columns()));
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns(); ++c) {
      const pf::Point centre = cellCentre(r, c, p);
      const auto& cell = g.cell(r, c);
      // With a pitch of 100 the east wall of cell (1, 1) is centred at (50, 0), a piece 100 long
      // turned upright. In the last column these pieces form the east border, with a gap wherever
      // a cell is open to the east.
      if (!cell.open(kEast)) out.push_back({centre.x + p / 2, centre.y, p, t, 90});
      if (!cell.open(kSouth)) out.push_back({centre.x, centre.y + p / 2, p, t, 0});
      if (c == 1 && !(entranceOpen && r == 1)) out.push_back({-p / 2, centre.y, p, t, 90});
      if (r == 1) out.push_back({centre.x, -p / 2, p, t, 0});
    }
  return out;
}

namespace {

// A picture, or when its file cannot be read a plain block of the same size, so that a maze
// with a missing file still shows where its walls stand.
pf::ObjectPtr pictureOr(pf::Group& parent, const std::string& file, pf::BaseDir dir, double w, double h,
                        pf::Color stand) {
  if (auto img = pf::newImage(&parent, file, dir, w, h)) return img;
  auto block = pf::newRect(&parent, 0, 0, w, h);
  block->fill = stand;
  return block;
}

}  // namespace

std::vector<pf::ObjectPtr> paintMaze(pf::Group& picture, const gridpath::MazeGrid& g, const PictureSpec& spec,
                                     const std::string& resourcePath, pf::BaseDir dir, bool entranceOpen,
                                     Floor floor) {
  const double p = spec.wallLength;
  for (int r = 1; r <= g.rows(); ++r)
    for (int c = 1; c <= g.columns(); ++c) {
      // Tiles keep their own size but are spaced by the wall length, so floor and walls share one
      // pitch.
      auto tile = pictureOr(picture, resourcePath + spec.cellFile, dir, spec.cellWidth, spec.cellHeight,
                            {1.0f, 0.965f, 0.898f, 1});
      const pf::Point at = cellCentre(r, c, p);
      tile->x = at.x;
      tile->y = at.y;
      if (floor.mirrored) {
        // Tile (1, 1) is flipped in x, (1, 2) is plain, (2, 1) is flipped in y and (2, 2) in both,
        // so side neighbours always mirror each other.
        if ((r % 2) == (c % 2)) tile->xScale = -1;
        if (r % 2 == 0) tile->yScale = -1;
      }
    }
  std::vector<pf::ObjectPtr> walls;
  for (const auto& box : wallPieces(g, p, spec.wallThickness, entranceOpen)) {
    auto wall = pictureOr(picture, resourcePath + spec.wallFile, dir, box.width, box.height,
                          {0.557f, 0.424f, 0.788f, 1});
    wall->x = box.x;
    wall->y = box.y;
    wall->rotation = box.rotation;
    walls.push_back(std::move(wall));
  }
  return walls;
}

double fitScale(double width, double height, double maxWidth, double maxHeight) {
  // Empty content, an empty box or NaN leaves the scale at 1 instead of dividing by zero.
  if (!(width > 0) || !(height > 0) || !(maxWidth > 0) || !(maxHeight > 0)) return 1;
  // The relatively wider side decides: 600 x 500 in a 300 x 300 box gives 300 / 600 = 0.5, so 300
  // x 250. Small content is enlarged in the same way.
  return width / height > maxWidth / maxHeight ? maxWidth / width : maxHeight / height;
}

void placeAndFit(pf::Group& picture, double x, double y, double maxWidth, double maxHeight) {
  picture.anchorChildren = false;
  const pf::Bounds b = picture.localBounds();
  const double s = fitScale(b.width(), b.height(), maxWidth, maxHeight);
  const double cx = b.empty ? 0 : (b.xMin + b.xMax) / 2, cy = b.empty ? 0 : (b.yMin + b.yMax) / 2;
  picture.xScale = picture.yScale = s;
  picture.rotation = 0;
  // The content's centre is rarely the group's origin, so its scaled offset is taken off: for
  // content from -100 to 500, scale 0.5 and x 400, the group goes to 400 - 0.5 * 200 = 300.
  picture.x = x - s * cx;
  picture.y = y - s * cy;
}

}  // namespace nolu::mazepicture
