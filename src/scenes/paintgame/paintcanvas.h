#pragma once
// The paint game's canvas: finger strokes become shapes with one of five tools (pencil, brush,
// marker, eraser, bucket), a stroke looks faster- or slower-drawn from the finger's speed, and
// after every stroke everything drawn so far is flattened into one picture, so the live shapes
// stay bounded by what one stroke draws. Under the drawing lies a background (a white sheet, a
// picture, a photo or a vector colouring page whose regions the bucket fills); over it the
// placed stickers. The picture can be saved to the photo library and sent by mail.
//
// All coordinates are content coordinates: the paint screen puts the canvas at the content
// area's top-left corner.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/basedir.h"
#include "platform/displayobject.h"
#include "platform/scope.h"

namespace nolu {

class PaintMenu;

// What the device can say and do about its camera; the desktop has none and can ask for none.
struct CameraAccess {
  std::function<bool()> usable;   // the camera can be used now
  std::function<bool()> canAsk;   // a permission request could make it usable
  // Asks for a permission ("camera" or "storage") with its explanation; the answer lists the
  // permissions granted.
  std::function<void(const std::string& permission, const std::string& title, const std::string& text,
                     std::function<void(const std::vector<std::string>&)> answer)>
      request;
  std::function<std::vector<std::string>()> granted;  // the permissions already granted
  bool storageNeedsNoAsking = true;  // iOS and the simulator
};

class PaintCanvas {
 public:
  static constexpr double kBrushSize = 18;   // `pBrushSize`
  static constexpr double kMergeStepMs = 25;  // from the lift to the capture, and to the removal
  static constexpr int kMaxDistances = 10;
  static constexpr double kPatternSize = 128;  // units the pencil's pattern spans
  static constexpr double kPictureWidth = 1024, kPictureHeight = 600;
  static constexpr const char* kPopup = "scenes.genericpopup";
  static constexpr const char* kCameraPopup = "scenes.lib.camerapopup";
  static constexpr const char* kNotSaved = "Your drawing could not be saved.";
  static constexpr const char* kSaved = "Your drawing has been saved in the photo roll.";
  static constexpr const char* kAskDelete = "Are you sure you want to delete your drawing?";

  // `new`: the canvas group, the drawing layer in it and the white sheet in that.
  PaintCanvas(std::string resourcesPath, pf::BaseDir baseDir);
  ~PaintCanvas();
  PaintCanvas(const PaintCanvas&) = delete;
  PaintCanvas& operator=(const PaintCanvas&) = delete;

  // Takes the canvas group's touches (every touch is consumed).
  void build();
  void setMenu(PaintMenu* menu) { pMenu = menu; }
  void setColor(const std::string& hex);
  void setBrushType(const std::string& type) { pBrushType = type; }
  void setBrushSize(double factor);
  void eraseCanvas();
  void deleteStickers();
  void resetCanvas();
  // Cancels a pending merge and removes the drawing layer and the canvas group.
  void destroy();

  // Backgrounds.
  void setVectorialBackground(const std::string& value, double xOffset, double yOffset,
                              std::optional<double> isBackground);
  void changeBackground(const std::string& value, double xOffset, double yOffset, std::optional<double> isBackground,
                        bool isCustom);
  void paintVectorialBackgroundArea(pf::DisplayObject& shape);
  // The road to a photo background.
  void checkCamera();
  void cameraRequestListener(const std::vector<std::string>& granted);
  void askStoragePermission();
  void cameraIsOk();
  void cameraIsNotOk() {}
  // The picture to the photo library, with the message of how it went; true when it was saved.
  bool saveCanvas();
  // The picture as "tosend.png" in the temporary storage and the mail window; false when the
  // picture could not be written (the failure message shows, no mail).
  bool onShareCanvas();

  // Strokes (the touch listener's steps; tests call them as a finger would).
  void drawStart(double x, double y);
  void drawLine(pf::Point from, pf::Point to);
  void drawEnd(double x, double y);
  // The finger has let go (or its touch was cancelled): the eraser's parts clear, a merge is
  // scheduled or, when one is pending, asked for again after it.
  void lifted();
  void captureScreen();
  void destroyLines();

  // The question before the drawing goes ("Are you sure...?", spoken); `then` runs on yes.
  void askBeforeClearing(std::function<void()> then);
  // Something to lose: a stroke or a fill, or a placed sticker.
  bool hasSomethingToLose() const { return !pIsBlank || !pStickers.empty(); }
  // Places a sticker on the canvas, on top of everything (listed once).
  void placeSticker(const pf::GroupPtr& sticker);
  void unlistSticker(const pf::DisplayObject* sticker);

  // The content area: its size and centre.
  static double areaWidth();
  static double areaHeight();
  static pf::Point areaCentre();

  // The whiteboard's opacity (1 over a blank sheet and a colouring page, 0 over a picture).
  double sheetAlpha() const { return sheet_ ? sheet_->alpha : 0; }
  const std::string& brushType() const { return pBrushType; }
  double brushSizeFactor() const { return pBrushSizeFactor; }
  double speedFactor() const { return distanceFactor_; }
  bool tracking() const { return tracking_; }

  // The fields by their names.
  pf::GroupPtr pDisplayGroup;
  pf::GroupPtr pDrawingCanvas;  // isolated: the eraser's "clear" shows what lies behind it
  double pBrushSize = kBrushSize;
  double pBrushSizeFactor = 1;
  std::string pBrushType = "pencil";
  pf::Color pColor{0.5f, 0.1f, 0.9f, 1};
  std::optional<pf::Point> pLastPoint;
  std::vector<pf::ObjectPtr> pLines;
  std::shared_ptr<pf::Image> pMergedDraw;
  pf::TimerId pTimer = 0;
  std::string pResourcesPath;
  pf::BaseDir pBasePath;
  bool pCapturing = false;
  std::string pPencilPattern;  // full path of "pencilpattern.png"
  std::vector<double> pDistances;
  pf::GroupPtr pVectorBg;
  pf::ObjectPtr pVectorBgRef;
  int pCustomImageIndex = 0;
  std::vector<pf::GroupPtr> pStickers;
  bool pIsBlank = true;
  PaintMenu* pMenu = nullptr;
  // What the device offers of its camera; replaceable by tests and other platforms.
  CameraAccess camera;
  pf::Scope scope;

 private:
  void add(const pf::ObjectPtr& part);
  void drawPencilLine(pf::Point from, pf::Point to, double f);
  void drawBrushLine(pf::Point from, pf::Point to, double f);
  void drawMarkerLine(pf::Point from, pf::Point to, double f);
  void drawEraserLine(pf::Point from, pf::Point to, double f);
  // A quad of the pencil's pattern, turned by a whole random angle, tinted.
  pf::ObjectPtr patternQuad(pf::Point centre, double w, double h, pf::Color tint);
  void scheduleMerge();
  void showMessage(const std::string& text, const std::string& speech);
  pf::SoundId prompt(const std::string& name);
  pf::Point local(double x, double y) const;

  std::shared_ptr<pf::Rect> sheet_;
  std::vector<pf::ObjectPtr> strokeParts_;  // the parts of the stroke being drawn
  std::size_t captured_ = 0;  // the parts of pLines the pending capture holds
  bool mergeAgain_ = false;   // a lift came while the merge was pending
  bool tracking_ = false;
  double distanceFactor_ = 1;
  std::vector<std::pair<std::string, pf::SoundId>> prompts_;  // loaded once, released at the end
};

}  // namespace nolu
