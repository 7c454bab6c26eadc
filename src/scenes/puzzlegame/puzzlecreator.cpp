/*
 * Works as a stop between the level popup and the jigsaw screen: create keeps the scene's
 * parameters, and show, in its did phase, checks them, cuts the picture and goes straight on.
 * createPuzzle tests the layout before it reads the picture, and the first step that fails leaves
 * its reason in why.
 */
#include "scenes/puzzlegame/puzzlecreator.h"

#include "platform/sdl/picturepixels.h"
#include "scenes/puzzlegame/jigsawlevels.h"
#include "scenes/screenkit.h"

namespace nolu {

namespace {
constexpr const char* kChoice = "scenes.puzzlegame.choosepuzzle";
constexpr const char* kPuzzle = "scenes.puzzlegame.puzzle";
}  // namespace

std::optional<PuzzleCreator::Cut> PuzzleCreator::createPuzzle(const PuzzleId& id, int columns, int rows,
                                                              std::string* why) {
  Cut cut;
  cut.layout = jigsaw::layoutName({columns, rows});
  std::string fault;
  auto layout = jigsaw::loadPieceLayout(cut.layout, &fault);
  if (!layout) {
    if (why) *why = "the piece layout " + cut.layout + " is unusable: " + fault;
    return std::nullopt;
  }
  // The file's name was built from the grid asked for, but its contents decide how the picture is
  // cut, so the two must agree.
  if (layout->columns != columns || layout->rows != rows) {
    if (why) *why = "the piece layout " + cut.layout + " holds another grid";
    return std::nullopt;
  }
  const jigsaw::PictureFile file = jigsaw::pictureOf(id);
  const pf::CapturedPixels picture = pf::readPicturePixels(file.file, file.dir);
  if (picture.empty()) {
    if (why) *why = "the picture " + file.file + " cannot be read";
    return std::nullopt;
  }
  // A collection's picture is drawn pixel for pixel; a photo is scaled to the picture's width.
  const double scale = id.custom ? jigsaw::kPictureWidth / picture.width : 1;
  // A photo twice as wide as kPictureWidth is cut at scale 0.5.
  cut.pieces = std::make_shared<jigsaw::Snapshots>(jigsaw::cutPicture(picture, scale, *layout));
  return cut;
}

void PuzzleCreator::create(pf::SceneEvent& e) { params_ = e.params; }

void PuzzleCreator::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  screens::removePreviousScreen(*this);
  const auto id = PuzzleId::fromValue(params_["puzzleId"]);
  // A missing number reads as 0 and is refused by the range test below, before a file name is
  // built from it.
  const int columns = params_["columns"].asInt(0), rows = params_["rows"].asInt(0);
  std::string why;
  std::optional<Cut> cut;
  if (!id) why = "no puzzle picture was given";
  else if (columns < 1 || rows < 1 || columns > jigsaw::kMaxSide || rows > jigsaw::kMaxSide)
    why = "no grid of 1 to 10 columns and rows was given";
  else cut = createPuzzle(*id, columns, rows, &why);
  if (!cut) {
    pf::print("[Jigsaw] - " + why + "; back to the picture choice");
    screens::goTo(kChoice, 300);
    return;
  }
  // The pieces travel as a shared pointer inside an any value, so the jigsaw screen gets these
  // same snapshots and not a second set.
  screens::goTo(kPuzzle, 300,
                pf::Record{{"pieces", pf::Value::fromAny(cut->pieces)}, {"layout", cut->layout}, {"puzzleId", id->toValue()}});
}

}  // namespace nolu
