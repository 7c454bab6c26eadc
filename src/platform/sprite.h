#pragma once
// Sprites: frames of an image sheet played as named sequences.
#include <memory>
#include <string>
#include <vector>

#include "platform/displayobject.h"

namespace pf {

struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
};
struct ImageSheet {
  std::string file;
  BaseDir dir = BaseDir::Resource;
  std::string path;
  int sheetWidth = 0, sheetHeight = 0;
  std::vector<SheetFrame> frames;  // 1-based in the API, 0-based here
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

struct SpriteSequence {
  std::string name;
  int start = 1, count = 1;      // used when frames is empty
  std::vector<int> frames;       // explicit 1-based frame list
  double time = 0;               // ms for the whole sequence; 0: one frame per engine frame
  int loopCount = 0;             // 0 forever, n times
  std::string loopDirection = "forward";  // or "bounce"
  ImageSheetPtr sheet;           // null: the sprite's first sheet
  int frameCount() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
  int sheetFrame(int i) const { return frames.empty() ? start + i : frames[i]; }  // 1-based
};

// Raises "sprite" events with phase "began", "next", "loop" (a loop ended, more follow),
// "ended" (the last loop ended) in fields "phase"; target is the sprite.
class Sprite : public DisplayObject {
 public:
  Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);
  void play();
  void pause();
  void setSequence(const std::string& name);
  void setFrame(int frameIndex);  // 1-based within the sequence
  bool isPlaying() const { return playing_; }
  const std::string& sequence() const;
  int frame() const { return frameIndex_ + 1; }  // 1-based within the sequence
  int numFrames() const;
  const SpriteSequence* currentSequence() const;
  ImageSheetPtr currentSheet() const;
  SheetFrame currentSheetFrame() const;
  // Called by the engine each frame.
  void advance(double nowMs);
  double timeScale = 1;

 private:
  void emit(const char* phase);
  ImageSheetPtr sheet_;
  std::vector<SpriteSequence> sequences_;
  int seq_ = 0, frameIndex_ = 0, loopsDone_ = 0, dir_ = 1;
  bool playing_ = false;
  double lastMs_ = -1, acc_ = 0;
  bool registered_ = false;  // known to the engine's per-frame sprite list
};

std::shared_ptr<Sprite> newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences);

}  // namespace pf
