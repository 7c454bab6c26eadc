/*
 * Turns drags into drawn stroke parts, folds those parts into one image, and swaps the background
 * around the drawing. Once build has hooked up the drag, each move adds lines, discs or textured
 * quads to pLines, and each lift asks for a merge. The merge runs in two timed steps,
 * captureScreen and then destroyLines, with pCapturing and mergeAgain_ keeping strokes drawn
 * meanwhile from being lost or merged twice. A new background clears strokes and stickers, so
 * setVectorialBackground asks first when a drawing would go. Photos arrive through the camera
 * popup, and the whole group can be saved or mailed.
 */
#include "scenes/paintgame/paintcanvas.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/config.h"
#include "platform/alert.h"
#include "platform/capture.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mail.h"
#include "platform/mesh.h"
#include "platform/photolibrary.h"
#include "platform/random.h"
#include "platform/scenemanager.h"
#include "platform/storage.h"
#include "scenes/lib/camerapopup.h"
#include "scenes/paintgame/paintmenu.h"
#include "scenes/paintgame/sharemail.h"
#include "scenes/paintgame/vectorimporter.h"
#include "scenes/screenkit.h"
#include "util/analytics.h"
#include "util/globalhelpers.h"
#include "util/localize.h"

namespace nolu {

namespace {

constexpr const char* kTag = "[Paint Canvas] - ";

float clamp01(double v) { return static_cast<float>(std::clamp(v, 0.0, 1.0)); }

// Moves all three channels by the same amount and makes the colour opaque. Clamping matters near
// the ends: 0.02 shifted by -0.05 gives 0, not a negative channel.
pf::Color shifted(const pf::Color& c, double d) { return {clamp01(c.r + d), clamp01(c.g + d), clamp01(c.b + d), 1}; }

// Channels up to reservedChannels() keep playing, and a popup without an audioHandler stops
// nothing.
void showPopup(pf::Record params) {
  // One voice at a time: a question or a message spoken now takes over from one still speaking
  // (the main menu's name of the game, a message before).
  if (auto* audio = pf::engine().audio(); audio && params.count("audioHandler"))
    for (int c = audio->reservedChannels() + 1; c <= pf::AudioSystem::kChannels; ++c)
      if (audio->isPlaying(c)) audio->stop(c);
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = std::move(params);
  pf::engine().scenes().showOverlay(PaintCanvas::kPopup, o);
}

}  // namespace

double PaintCanvas::areaWidth() { return pf::engine().display().contentWidth; }
double PaintCanvas::areaHeight() { return pf::engine().display().contentHeight; }
pf::Point PaintCanvas::areaCentre() { return {areaWidth() / 2, areaHeight() / 2}; }

PaintCanvas::PaintCanvas(std::string resourcesPath, pf::BaseDir baseDir)
    : pResourcesPath(std::move(resourcesPath)), pBasePath(baseDir) {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "paintcanvas";
  pDrawingCanvas = pf::newGroup(pDisplayGroup.get());
  pDrawingCanvas->name = "drawingcanvas";
  pDrawingCanvas->isolated = true;
  const pf::Point c = areaCentre();
  sheet_ = pf::newRect(pDrawingCanvas.get(), c.x, c.y, areaWidth(), areaHeight());
  sheet_->name = "whitesheet";
  sheet_->fill = {1, 1, 1, 1};
  sheet_->isHitTestable = true;  // strokes start on it while it is hidden over a picture
  // The pattern is always the app's own.
  pPencilPattern = pf::engine().storage().pathFor(pResourcesPath + "pencilpattern.png", pf::BaseDir::Resource);
  // These are defaults that an owner may replace. With them, a device without a usable camera goes
  // straight to the alert in checkCamera, because canAsk says no.
  camera.usable = [] { return CameraPopup::hasCamera(); };
  camera.canAsk = [] { return false; };
  camera.granted = [] { return std::vector<std::string>{}; };
}

PaintCanvas::~PaintCanvas() { destroy(); }

pf::Point PaintCanvas::local(double x, double y) const {
  return pDisplayGroup ? pDisplayGroup->contentToLocal(x, y) : pf::Point{x, y};
}

void PaintCanvas::build() {
  pf::DragSpec spec;
  spec.follow = false;
  spec.began = [this](const pf::Event& e) {
    // captureScreen reads this flag and puts its merge off while a stroke is under way, so it has
    // to be set before the first part is drawn.
    tracking_ = true;
    // The average of step lengths starts anew with each stroke, so a fast stroke does not shape
    // the start of the next.
    pDistances.clear();
    distanceFactor_ = 1;
    const pf::Point p = local(e.x, e.y);
    strokeParts_.clear();
    drawStart(p.x, p.y);
    pLastPoint = p;
  };
  spec.moved = [this](const pf::Event& e, pf::Point) {
    if (!tracking_ || !pLastPoint) return;
    const pf::Point p = local(e.x, e.y);
    // A repeated point would otherwise enter the average as a step of length 1 and stack another
    // part on the same spot.
    if (p.x == pLastPoint->x && p.y == pLastPoint->y) return;
    drawLine(*pLastPoint, p);
    pLastPoint = p;
  };
  spec.ended = [this](const pf::Event& e) {
    if (!tracking_) return;
    const pf::Point p = local(e.x, e.y);
    drawEnd(p.x, p.y);
    tracking_ = false;
    pLastPoint.reset();
    lifted();
  };
  // A cancelled drag gets no closing dot, but what it has drawn stays and is merged like any other
  // stroke.
  spec.cancelled = [this] {
    tracking_ = false;
    pLastPoint.reset();
    lifted();
  };
  scope.drag(pDisplayGroup, std::move(spec));
}

void PaintCanvas::setColor(const std::string& hex) {
  const Rgb c = hex2rgb(std::optional<std::string>(hex));
  pColor = {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1};
}

// NaN or infinity leaves the previous factor in place; 50 is cut to 20, and 0 is raised to 0.05.
void PaintCanvas::setBrushSize(double factor) {
  // A layout's size factor, bounded so a stroke stays on the screen.
  if (std::isfinite(factor)) pBrushSizeFactor = std::clamp(factor, 0.05, 20.0);
}

// ---- strokes ----

void PaintCanvas::add(const pf::ObjectPtr& part) {
  if (!part || !pDrawingCanvas) return;
  if (part->parent() != pDrawingCanvas.get()) pDrawingCanvas->insert(part);
  // Parts are kept in drawing order. destroyLines takes the captured ones off the front by count,
  // so nothing may be inserted earlier in this list.
  pLines.push_back(part);
  strokeParts_.push_back(part);
}

void PaintCanvas::drawStart(double x, double y) {
  if (pBrushType != "marker") return;
  // The dot is one unit wider in radius than the stroke's own disc: at size 40 and factor 1 it is
  // 40 / 2 / 2 + 1 = 11, against 10 in drawMarkerLine.
  const double r = (pBrushSize / 2 * pBrushSizeFactor) / 2 + 1;
  auto dot = pf::newCircle(pDrawingCanvas.get(), x, y, r);
  dot->fill = shifted(pColor, -0.05);
  add(dot);
}

void PaintCanvas::drawEnd(double x, double y) { drawStart(x, y); }

void PaintCanvas::drawLine(pf::Point from, pf::Point to) {
  // The brushes take the mean of the latest step lengths as a measure of speed: steps of 4, 8 and
  // 12 give f = 8. As each length counts as at least 1, f is at least 1 too, and drawPencilLine
  // can divide by it.
  const double length = std::max(1.0, std::hypot(to.x - from.x, to.y - from.y));
  pDistances.push_back(length);
  if (static_cast<int>(pDistances.size()) > kMaxDistances) pDistances.erase(pDistances.begin());
  double sum = 0;
  for (double d : pDistances) sum += d;
  const double f = sum / static_cast<double>(pDistances.size());
  distanceFactor_ = f;
  if (pBrushType == "pencil") drawPencilLine(from, to, f);
  else if (pBrushType == "brush") drawBrushLine(from, to, f);
  else if (pBrushType == "marker") drawMarkerLine(from, to, f);
  else if (pBrushType == "eraser") drawEraserLine(from, to, f);
  pIsBlank = false;
}

pf::ObjectPtr PaintCanvas::patternQuad(pf::Point centre, double w, double h, pf::Color tint) {
  auto mesh = std::make_shared<pf::Mesh>();
  mesh->name = "pencil";
  mesh->x = centre.x;
  mesh->y = centre.y;
  pf::MeshBatch b;
  b.texture = pPencilPattern;
  // Each quad reads the pattern at its own random angle while its outline stays upright, so
  // neighbouring stamps differ in grain. At 90 degrees, for instance, the corner (-w/2, -h/2)
  // reads u = 0.5 + (h/2) / kPatternSize and v = 0.5 - (w/2) / kPatternSize.
  const double angle = pf::random().integer(1, 360) * M_PI / 180;
  const double cs = std::cos(angle), sn = std::sin(angle);
  const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2}, ys[4] = {-h / 2, -h / 2, h / 2, h / 2};
  for (int i = 0; i < 4; ++i) {
    b.xy.push_back(static_cast<float>(xs[i]));
    b.xy.push_back(static_cast<float>(ys[i]));
    // The corner turned within the pattern, which is twice the largest square: no repeat.
    const double u = 0.5 + (xs[i] * cs - ys[i] * sn) / kPatternSize, v = 0.5 + (xs[i] * sn + ys[i] * cs) / kPatternSize;
    b.uv.push_back(clamp01(u));
    b.uv.push_back(clamp01(v));
  }
  b.colors.assign(4, tint);
  b.indices = {0, 1, 2, 0, 2, 3};
  mesh->editBatches().push_back(std::move(b));
  pDrawingCanvas->insert(mesh);
  return mesh;
}

void PaintCanvas::drawPencilLine(pf::Point from, pf::Point to, double f) {
  const double side = pBrushSize * pBrushSizeFactor;
  // A fast stroke is laid as a row of translucent stamps. For a step from x = 0 to x = 20 with f =
  // 10, ten stamps fall at 0, 2, 4 and so on up to 18; the end point is left to the next step,
  // which begins there.
  if (f > 7) {
    const int n = static_cast<int>(std::floor(f));
    for (int i = 1; i <= n; ++i) {
      const pf::Point c{from.x + (i - 1) * (to.x - from.x) / f, from.y + (i - 1) * (to.y - from.y) / f};
      auto q = patternQuad(c, side, side, {pColor.r, pColor.g, pColor.b, 0.6f});
      q->alpha = 0.6;
      add(q);
    }
    return;
  }
  // A slow step gets one quad centred on its start and enlarged by the movement: side 20 and a
  // step of (3, -4) give 23 by 24.
  add(patternQuad(from, std::abs(to.x - from.x) + side, std::abs(to.y - from.y) + side, {pColor.r, pColor.g, pColor.b, 1}));
}

void PaintCanvas::drawBrushLine(pf::Point from, pf::Point to, double f) {
  // The brush widens and lightens with speed, up to f = 10. At size 40, factor 1 and f = 5, q is
  // 2, the width is 40 / 10 * 2 = 8, and each colour channel rises by 2 / 90.
  const double q = std::min(f, 10.0) / 2.5;
  const double w = pBrushSize / 10 * pBrushSizeFactor * q;
  const pf::Color c = shifted(pColor, q / 90);
  auto line = pf::newLine(pDrawingCanvas.get(), {from, to});
  line->stroke = c;
  line->strokeWidth = w;
  add(line);
  // The disc rounds the joint, where the next segment may start at another angle and width.
  auto disc = pf::newCircle(pDrawingCanvas.get(), to.x, to.y, w / 2);
  disc->fill = c;
  add(disc);
}

void PaintCanvas::drawMarkerLine(pf::Point from, pf::Point to, double f) {
  double w = pBrushSize / 2 * pBrushSizeFactor;
  pf::Color discColor = pColor;
  // A slow marker leaves a slightly wider line with darker discs, like ink soaking in; from f = 3
  // on, the disc has the line's colour.
  if (f < 3) {
    w += 1;
    discColor = shifted(pColor, -0.05);
  }
  auto line = pf::newLine(pDrawingCanvas.get(), {from, to});
  line->stroke = pColor;
  line->strokeWidth = w;
  add(line);
  auto disc = pf::newCircle(pDrawingCanvas.get(), to.x, to.y, w / 2);
  disc->fill = discColor;
  add(disc);
  // The press's dot stays on top of the stroke until the merge.
  if (!pLines.empty() && pLines.front()->parent() == pDrawingCanvas.get()) pDrawingCanvas->toFront(pLines.front().get());
}

void PaintCanvas::drawEraserLine(pf::Point from, pf::Point to, double) {
  const double w = pBrushSize / 2 * pBrushSizeFactor;
  auto line = pf::newLine(pDrawingCanvas.get(), {from, to});
  // Over the white sheet, painting white is enough to erase. When the sheet is hidden, lifted
  // switches these same parts to the Clear blend mode.
  line->stroke = {1, 1, 1, 1};
  line->strokeWidth = w;
  line->name = "eraser";
  add(line);
  auto disc = pf::newCircle(pDrawingCanvas.get(), to.x, to.y, w / 2);
  disc->fill = {1, 1, 1, 1};
  disc->name = "eraser";
  add(disc);
}

// ---- merging ----

void PaintCanvas::lifted() {
  // Over a picture the eraser erases down to it: its white parts clear the drawing's pixels at
  // every lift, a merge pending or not (a part left white would cover the picture for good).
  if (pBrushType == "eraser" && sheet_ && sheet_->alpha == 0)
    for (auto& part : strokeParts_) part->blendMode = pf::BlendMode::Clear;
  strokeParts_.clear();
  if (pCapturing) {
    mergeAgain_ = true;  // the pending merge may have captured before this stroke ended
    return;
  }
  scheduleMerge();
}

// pCapturing stays set across both timers, from here until destroyLines, unless captureScreen
// gives up earlier. A lift in that time sets mergeAgain_ instead of starting a second merge.
void PaintCanvas::scheduleMerge() {
  pCapturing = true;
  pTimer = scope.performWithDelay(kMergeStepMs, [this] { captureScreen(); });
}

void PaintCanvas::captureScreen() {
  pTimer = 0;
  if (!pDrawingCanvas || pDrawingCanvas->isDestroyed()) return;
  if (tracking_) {
    // A stroke is under way: its lift merges it whole.
    pCapturing = false;
    // The coming lift will find pCapturing false and schedule a merge itself, so no repeat needs
    // to be remembered.
    mergeAgain_ = false;
    return;
  }
  if (pLines.empty()) {
    // Nothing drawn since the last merge (a tap, a bucket fill): the merged drawing holds it all.
    pCapturing = false;
    mergeAgain_ = false;
    return;
  }
  auto image = pf::captureTextureImage(pDrawingCanvas.get());
  if (!image) {
    // Nothing is lost: the parts stay as they are until a capture succeeds.
    pCapturing = false;
    mergeAgain_ = false;
    return;
  }
  // Strokes may go on between the capture and destroyLines. With 12 parts now and 3 more added by
  // then, the first 12 are removed and the 3 wait for the next merge.
  captured_ = pLines.size();
  image->name = "mergeddraw";
  const pf::Point at = pDrawingCanvas->contentToLocal(image->x, image->y);
  image->x = at.x;
  image->y = at.y;
  // The previous merged image is removed after the capture, not before: it was still in the group
  // then, so the new image contains it.
  if (pMergedDraw) pMergedDraw->removeSelf();
  pMergedDraw = image;
  pDrawingCanvas->insert(image);
  // The parts stay under the new image for one more step before they are removed.
  pTimer = scope.performWithDelay(kMergeStepMs, [this] { destroyLines(); });
}

void PaintCanvas::destroyLines() {
  pTimer = 0;
  // Only the parts the capture holds: those drawn since wait for the next merge.
  const std::size_t n = std::min(captured_, pLines.size());
  for (std::size_t i = 0; i < n; ++i) pLines[i]->removeSelf();
  pLines.erase(pLines.begin(), pLines.begin() + static_cast<std::ptrdiff_t>(n));
  captured_ = 0;
  pCapturing = false;
  // Parts left over without mergeAgain_ belong to a stroke still being drawn, and its lift
  // schedules their merge.
  if (mergeAgain_ && !pLines.empty()) {
    mergeAgain_ = false;
    scheduleMerge();
  }
  mergeAgain_ = false;
}

// ---- clearing ----

void PaintCanvas::eraseCanvas() {
  if (pMergedDraw) pMergedDraw->removeSelf();
  pMergedDraw = nullptr;
  for (auto& part : pLines) part->removeSelf();
  pLines.clear();
  strokeParts_.clear();
  // A merge may be pending while the canvas is cleared. With the count at 0, its destroyLines
  // removes none of the strokes drawn after the clearing and just resets the flags.
  captured_ = 0;
}

void PaintCanvas::deleteStickers() {
  for (auto& s : pStickers) s->removeSelf();
  pStickers.clear();
}

void PaintCanvas::resetCanvas() {
  eraseCanvas();
  deleteStickers();
  pIsBlank = true;
  // The regions are hidden rather than removed, so their tap listeners remain and they can be
  // filled again.
  if (pVectorBg)
    for (auto& shape : pVectorBg->children()) shape->alpha = 0;
}

void PaintCanvas::placeSticker(const pf::GroupPtr& sticker) {
  if (!sticker || !pDisplayGroup) return;
  pDisplayGroup->insert(sticker, true);
  // Placing a sticker that is already listed does not list it twice.
  if (std::find(pStickers.begin(), pStickers.end(), sticker) == pStickers.end()) pStickers.push_back(sticker);
}

// This takes the sticker off the list alone; it does not remove it from the display.
void PaintCanvas::unlistSticker(const pf::DisplayObject* sticker) {
  std::erase_if(pStickers, [sticker](const pf::GroupPtr& s) { return s.get() == sticker; });
}

// The scope is cleared first, so that its timers and listeners do not run on objects released
// below. The destructor calls this again after an explicit call, which is why each pointer is
// tested and then set to null.
void PaintCanvas::destroy() {
  scope.clear();
  pTimer = 0;
  pCapturing = false;
  pLines.clear();
  strokeParts_.clear();
  pStickers.clear();
  pMergedDraw = nullptr;
  pVectorBg = nullptr;
  pVectorBgRef = nullptr;
  sheet_ = nullptr;
  if (pDrawingCanvas) pDrawingCanvas->removeSelf();
  pDrawingCanvas = nullptr;
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pDisplayGroup = nullptr;
  if (auto* audio = pf::hasEngine() ? pf::engine().audio() : nullptr)
    for (auto& [name, id] : prompts_) audio->release(id);
  prompts_.clear();
}

// ---- backgrounds ----

pf::SoundId PaintCanvas::prompt(const std::string& name) {
  // Each prompt is loaded once and kept until destroy releases it. A failed load is not kept, so
  // the next request tries again.
  for (auto& [n, id] : prompts_)
    if (n == name) return id;
  auto* audio = pf::engine().audio();
  if (!audio) return 0;
  const pf::SoundId id =
      audio->load("resource/sound/speech/" + screens::interfaceLanguage() + "/" + name, pf::BaseDir::Resource);
  if (id) prompts_.emplace_back(name, id);
  return id;
}

void PaintCanvas::setVectorialBackground(const std::string& value, double xOffset, double yOffset,
                                         std::optional<double> isBackground) {
  if (value == "custom") {
    checkCamera();
    return;
  }
  if (!hasSomethingToLose()) {
    changeBackground(value, xOffset, yOffset, isBackground, false);
    return;
  }
  // The choice is captured by value because the answer comes after this method has returned.
  askBeforeClearing([this, value, xOffset, yOffset, isBackground] {
    changeBackground(value, xOffset, yOffset, isBackground, false);
  });
  playSoundHandler("tap");
}

void PaintCanvas::askBeforeClearing(std::function<void()> then) {
  pf::Record params{{"message", _().t(kAskDelete)}, {"okbuttontext", _().t("Yes")}, {"cancelbuttontext", _().t("No")}};
  // Without a loaded prompt the key is left out, and the question appears in silence.
  if (const pf::SoundId s = prompt("drawdelete.mp3")) params["audioHandler"] = static_cast<double>(s);
  params["callback"] = pf::Callback(scope.guard([then = std::move(then)](const pf::Value&) { then(); }));
  showPopup(std::move(params));
}

void PaintCanvas::changeBackground(const std::string& value, double xOffset, double yOffset,
                                   std::optional<double> isBackground, bool isCustom) {
  if (!pDisplayGroup) return;
  eraseCanvas();
  deleteStickers();
  pIsBlank = true;
  // pVectorBg holds the fillable regions, pVectorBgRef the photo, picture or line art. Both are
  // dropped whichever kind of background was there before.
  if (pVectorBg) pVectorBg->removeSelf();
  if (pVectorBgRef) pVectorBgRef->removeSelf();
  pVectorBg = nullptr;
  pVectorBgRef = nullptr;
  if (pMenu) pMenu->afterChooseBackground();
  const pf::Point c = areaCentre();
  if (value == "blank") {
    sheet_->alpha = 1;
    return;
  }
  const double visibleWidth = pf::engine().display().actualContentWidth;
  if (isBackground && *isBackground == 1) {
    std::shared_ptr<pf::Image> picture;
    if (isCustom) {
      // The name has to match the one cameraIsOk gave the popup, so the index may move on only
      // after the photo has been read here.
      const std::string file = "custom" + std::to_string(pCustomImageIndex) + ".jpg";
      picture = pf::newImage(nullptr, file, pf::BaseDir::Temporary);
      ++pCustomImageIndex;  // the next photo gets a name of its own
      if (picture && picture->width() > 0) {
        // The photo fills the visible width and keeps its proportions: 1200 wide on a visible
        // width of 960 is scaled by 0.8.
        const double k = visibleWidth / picture->width();
        picture->xScale = picture->yScale = k;
      }
    } else {
      picture = pf::newImage(nullptr, pResourcesPath + "backgrounds/" + value + ".jpg", pBasePath, kPictureWidth,
                             kPictureHeight);
      if (picture) picture->xScale = picture->yScale = visibleWidth / kPictureWidth;
    }
    if (picture) {
      picture->name = "background";
      picture->x = c.x;
      picture->y = c.y;
      // The picture goes behind the drawing, and the white sheet is hidden below to let it show
      // through.
      pDisplayGroup->insertAt(0, picture);
      pVectorBgRef = picture;
    }
    sheet_->alpha = 0;
    return;
  }
  sheet_->alpha = 1;
  paint::PageOptions o;
  o.file = pResourcesPath + "vectorialbg/" + value + ".json";
  o.bezierSubdivisions = 5;
  o.strokeWidthScalar = 2;
  o.makeOpenShapesLines = false;
  o.autoCenter = true;
  o.x = c.x + (std::isfinite(xOffset) ? xOffset : 0);
  o.y = c.y + (std::isfinite(yOffset) ? yOffset : 0);
  pVectorBg = paint::newVectorPage(o, nullptr);
  const int drawing = pDisplayGroup->indexOf(pDrawingCanvas.get());
  // The regions lie directly over the strokes and the line art over both: with the drawing at
  // index 0, they take 1 and 2. Changing this order would let fills cover the outlines.
  pDisplayGroup->insertAt(static_cast<std::size_t>(drawing + 1), pVectorBg);
  if (auto art = pf::newImage(nullptr, pResourcesPath + "vectorialbg/" + value + ".png", pBasePath, kPictureWidth,
                              kPictureHeight)) {
    art->name = "lineart";
    art->x = c.x;
    art->y = c.y;
    pDisplayGroup->insertAt(static_cast<std::size_t>(drawing + 2), art);
    pVectorBgRef = art;
  }
  int k = 0;
  for (const auto& shape : pVectorBg->children()) {
    shape->name = "region" + std::to_string(++k);
    shape->isHitTestable = true;
    // An unfilled region is invisible, and isHitTestable lets it still receive the tap that fills
    // it.
    shape->alpha = 0;
    // The listener holds a plain pointer, since a shared one would make the shape keep itself
    // alive through its own listener.
    pf::DisplayObject* raw = shape.get();
    scope.addEventListener(shape, "tap", [this, raw](pf::Event&) {
      paintVectorialBackgroundArea(*raw);
      return true;
    });
  }
}

void PaintCanvas::paintVectorialBackgroundArea(pf::DisplayObject& shape) {
  if (pBrushType != "bucket") return;
  shape.fill = pColor;
  shape.alpha = 1;
  // A filled region is something to lose: a background change asks, and a restart clears it.
  pIsBlank = false;
}

// ---- the photo road ----

void PaintCanvas::checkCamera() {
  // A usable camera leads on to the storage question, a missing permission to a request, and
  // anything else to the alert. A hook that is not set counts as a no.
  const bool usable = camera.usable && camera.usable();
  const bool canAsk = camera.canAsk && camera.canAsk();
  pf::print("Has Source Answer", usable ? "true" : "false", canAsk ? "true" : "false");
  if (usable) {
    askStoragePermission();
    return;
  }
  if (canAsk && camera.request) {
    pf::print("Requesting Camera Permission");
    camera.request("camera", "Camera access required",
                   "Camera access is required to take photos for custom backgrounds. Re-request now?",
                   scope.guard([this](const std::vector<std::string>& granted) { cameraRequestListener(granted); }));
    return;
  }
  pf::showAlert(_().t("Error"), _().t(CameraPopup::kNoCamera), {_().t("OK")},
                scope.guard([this](int) { cameraIsNotOk(); }));
}

// Both permission requests answer here, and the first known name in the list decides. A list of
// "camera" then "storage" goes on to askStoragePermission, which may ask again; an empty list ends
// in cameraIsNotOk.
void PaintCanvas::cameraRequestListener(const std::vector<std::string>& granted) {
  pf::print("CameraRequestListener");
  for (const auto& p : granted) {
    pf::print(p);
    if (p == "camera") {
      pf::print("Camera permission granted!");
      askStoragePermission();
      return;
    }
    if (p == "storage") {
      pf::print("Storage permission granted!");
      cameraIsOk();
      return;
    }
  }
  cameraIsNotOk();
}

void PaintCanvas::askStoragePermission() {
  pf::print("Ask Storage Permission");
  const std::vector<std::string> granted = camera.granted ? camera.granted() : std::vector<std::string>{};
  if (camera.storageNeedsNoAsking || std::find(granted.begin(), granted.end(), "storage") != granted.end()) {
    pf::print("Storage Permission is already granted");
    cameraIsOk();
    return;
  }
  if (!camera.request) {
    cameraIsNotOk();
    return;
  }
  camera.request("storage", "Storage access required",
                 "Stirage access is required to take photos for custom backgrounds. Re-request now?",
                 scope.guard([this](const std::vector<std::string>& answer) { cameraRequestListener(answer); }));
}

void PaintCanvas::cameraIsOk() {
  pf::SceneOptions o;
  o.effect = "fade";
  o.time = 200;
  o.isModal = true;
  o.params = pf::Record{
      {"imagename", "custom" + std::to_string(pCustomImageIndex) + ".jpg"},
      {"callback", pf::Callback(scope.guard([this](const pf::Value&) {
         // The photo becomes the background while the popup still covers the canvas, and the popup
         // closes after that. The 1 passed for isBackground selects the picture branch of
         // changeBackground.
         scope.performWithDelay(1500, [this] {
           changeBackground("custom", 0, 0, 1, true);
           pf::engine().scenes().hideOverlay();
         });
       }))}};
  pf::engine().scenes().showOverlay(kCameraPopup, o);
}

// ---- save and share ----

void PaintCanvas::showMessage(const std::string& text, const std::string& speech) {
  // The text is translated here, so callers pass the untranslated key.
  pf::Record params{{"message", _().t(text)}, {"okbuttontext", _().t("Ok")}};
  if (!speech.empty())
    if (const pf::SoundId s = prompt(speech)) params["audioHandler"] = static_cast<double>(s);
  showPopup(std::move(params));
}

bool PaintCanvas::saveCanvas() {
  if (!pDisplayGroup) return false;
  // The whole display group is saved, so background, line art and stickers come along with the
  // strokes.
  const auto saved = pf::saveToPhotoLibrary(pDisplayGroup.get());
  if (!saved) {
    pf::print(std::string(kTag) + "Error: the drawing could not be saved to the photo library");
    showMessage(kNotSaved, "");
    return false;
  }
  showMessage(kSaved, "savedraw.mp3");
  return true;
}

bool PaintCanvas::onShareCanvas() {
  if (!pDisplayGroup) return false;
  if (!pf::capturePng(pDisplayGroup.get(), "tosend.png", pf::BaseDir::Temporary)) {
    // An older picture under that name is never sent in this one's place.
    pf::engine().storage().remove("tosend.png", pf::BaseDir::Temporary);
    pf::print(std::string(kTag) + "Error: the drawing could not be written for the mail");
    showMessage(kNotSaved, "");
    return false;
  }
  pf::Mail mail;
  mail.subject = _().t("My drawing");
  mail.htmlBody = shareMailBody("Do you like my drawing? I have done it with the Application");
  mail.attachments.push_back({"tosend.png", pf::BaseDir::Temporary, "image"});
  if (gAnalytics) gAnalytics->logEvent("share_paint");
  // The true returned after this means the mail was handed to the composer, not that it was sent.
  pf::composeMail(mail);
  return true;
}

}  // namespace nolu
