#pragma once
// The maze picture the two maze games draw from a grid: floor tiles, wall pieces, and the
// placing and fitting of the whole picture in the game area. The wall layout is plain geometry,
// so the gravity maze gives its bodies exactly the rectangles that are drawn.
//
// Picture units: the centre of cell (r, c) is at ((c - 1) p, (r - 1) p), p being the wall
// length (the cell pitch). Each inner wall is one piece, the east wall of its left cell or the
// south wall of its upper cell; the west and north borders come from the first column and row.
#include <string>
#include <vector>

#include "core/booksystem/scenegames/gridpath.h"
#include "core/booksystem/scenegames/mazephysics.h"
#include "platform/displayobject.h"

namespace nolu::mazepicture {

struct PictureSpec {
  std::string cellFile;
  double cellWidth = 0, cellHeight = 0;
  std::string wallFile;
  double wallLength = 0, wallThickness = 0;  // the `wall` element's width (the pitch) and height
  double x = 0, y = 0, maxWidth = 0, maxHeight = 0;
};

inline pf::Point cellCentre(int row, int column, double pitch) { return {(column - 1) * pitch, (row - 1) * pitch}; }

// The wall pieces of a grid in drawing order (row by row: east, south, west border, north
// border). The west border of row 1 is left out when the entrance is open.
std::vector<mazephysics::Box> wallPieces(const gridpath::MazeGrid& g, double pitch, double thickness,
                                         bool entranceOpen);

struct Floor {
  bool mirrored = false;  // neighbouring tiles as mirror images (the gravity maze)
};

// Draws floors then walls into the picture group; returns the wall images in drawing order.
std::vector<pf::ObjectPtr> paintMaze(pf::Group& picture, const gridpath::MazeGrid& g, const PictureSpec& spec,
                                     const std::string& resourcePath, pf::BaseDir dir, bool entranceOpen,
                                     Floor floor = {});

// The scale that fits content of W x H into the box, touching it on one side.
double fitScale(double width, double height, double maxWidth, double maxHeight);
// Centres the picture's present content on (x, y) of its parent and scales it to fit the box.
// The offset is fixed now: things moving inside the picture later do not shift it.
void placeAndFit(pf::Group& picture, double x, double y, double maxWidth, double maxHeight);

}  // namespace nolu::mazepicture
