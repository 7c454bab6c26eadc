/*
 * Plays sequences of sheet frames by turning elapsed engine time into whole frame steps. Starting
 * playback resets the clock and, once, adds the sprite to the engine's list; each later engine
 * call to advance() adds scaled time, moves the frame index and raises an event per step walked.
 * The index is 0-based within the current sequence and is mapped to a sheet rectangle on request.
 * Listeners may pause or destroy the sprite, so the stepping loop tests for both before every
 * step.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace pf {

// ---------------------------------------------------------------- Sprite

namespace {
// The most frame steps a sprite walks in one engine frame, each with its "sprite" event.
constexpr int kMaxSpriteSteps = 256;
}  // namespace

Sprite::Sprite(ImageSheetPtr sheet, std::vector<SpriteSequence> sequences)
    : DisplayObject(ObjectKind::Sprite), sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
  // An empty list gets one sequence covering the whole sheet, so seq_ always has an entry to point
  // at.
  if (sequences_.empty()) {
    SpriteSequence all;
    all.name = "default";
    all.count = sheet_ ? std::max<int>(1, static_cast<int>(sheet_->frames.size())) : 1;
    sequences_.push_back(all);
  }
  SheetFrame f = currentSheetFrame();
  width_ = f.width;
  height_ = f.height;
}

const SpriteSequence* Sprite::currentSequence() const {
  return sequences_.empty() ? nullptr : &sequences_[static_cast<std::size_t>(seq_)];
}

const std::string& Sprite::sequence() const {
  static const std::string none;
  auto* s = currentSequence();
  return s ? s->name : none;
}

// At least 1 for an existing sequence, because advance() divides by it.
int Sprite::numFrames() const {
  auto* s = currentSequence();
  return s ? std::max(1, s->frameCount()) : 0;
}

ImageSheetPtr Sprite::currentSheet() const {
  auto* s = currentSequence();
  return s && s->sheet ? s->sheet : sheet_;
}

SheetFrame Sprite::currentSheetFrame() const {
  auto sheet = currentSheet();
  auto* s = currentSequence();
  if (!sheet || !s) return {};
  // Sheet numbers are 1-based: start 5 with index 2 names frame 7, stored at position 6. A number
  // outside the sheet gives an empty 0 by 0 rectangle.
  const int idx = s->sheetFrame(frameIndex_) - 1;
  if (idx < 0 || idx >= static_cast<int>(sheet->frames.size())) return {};
  return sheet->frames[static_cast<std::size_t>(idx)];
}

// Resumes a paused sprite where it stood, but rewinds one that has used up its loops.
void Sprite::play() {
  if (isDestroyed()) return;
  if (auto* s = currentSequence(); s && s->loopCount > 0 && loopsDone_ >= s->loopCount) {
    loopsDone_ = 0;
    frameIndex_ = 0;
    dir_ = 1;
  }
  if (playing_) return;
  playing_ = true;
  acc_ = 0;
  // Without an engine, -1 makes the first advance() only set the clock.
  lastMs_ = hasEngine() ? engine().now() : -1;
  if (!registered_ && hasEngine()) {
    // The lock fails unless a shared pointer owns the sprite; registered_ then stays false, so a
    // later start can try again.
    if (auto self = weak_from_this().lock()) {
      registered_ = true;
      engine().addSprite(self);
    }
  }
  emit(pf::phase::began);
}

void Sprite::pause() { playing_ = false; }

// Switching also rewinds, stops playback and takes the new first frame's size; play() must follow.
// An unknown name changes nothing.
void Sprite::setSequence(const std::string& name) {
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    if (sequences_[i].name == name) {
      seq_ = static_cast<int>(i);
      frameIndex_ = 0;
      loopsDone_ = 0;
      dir_ = 1;
      acc_ = 0;
      playing_ = false;
      SheetFrame f = currentSheetFrame();
      width_ = f.width;
      height_ = f.height;
      return;
    }
  }
  print("Warning: sprite sequence not found: " + name);
}

// Out-of-range numbers are clamped: in five frames, 9 selects the fifth and 0 the first. Completed
// loops are kept.
void Sprite::setFrame(int frameIndex) {
  frameIndex_ = std::clamp(frameIndex - 1, 0, std::max(0, numFrames() - 1));
  acc_ = 0;
}

void Sprite::emit(const char* phase) {
  Event e;
  e.name = "sprite";
  e.phase = phase;
  e.fields["phase"] = std::string(phase);
  dispatchEvent(e);
}

void Sprite::advance(double nowMs) {
  if (!playing_ || isDestroyed()) {
    // The clock keeps moving while stopped, so idle time is never added to acc_.
    lastMs_ = nowMs;
    return;
  }
  if (lastMs_ < 0) {
    lastMs_ = nowMs;
    return;
  }
  const double dt = (nowMs - lastMs_) * timeScale;
  lastMs_ = nowMs;
  const SpriteSequence* s = currentSequence();
  if (!s) return;
  const int n = numFrames();
  const double frameMs = s->time > 0 ? s->time / n : kFrameMs;
  acc_ += dt;
  // Written as a negation so that a NaN also returns here; the small tolerance absorbs rounding
  // just under a full step.
  if (!(acc_ + 1e-6 >= frameMs)) return;
  // The steps due, taken whole; the remainder carries on to the next frame.
  double due = std::floor((acc_ + 1e-6) / frameMs);
  // With 250 ms gathered and 100 ms frames, two steps are due and 50 ms remain. The max removes a
  // tiny negative left by the tolerance.
  acc_ = std::max(0.0, acc_ - due * frameMs);
  const bool bounce = s->loopDirection == "bounce" && n > 1;
  if (due > kMaxSpriteSteps) {
    // More steps than a frame can show (a huge rate, or a long gap): whole loops past the
    // ones walked are counted, not walked, and what is left past the cap is dropped, so a frame
    // costs the same whatever the rate.
    const double period = bounce ? 2.0 * (n - 1) : n;
    // For 8 looping frames and 1000 steps due, floor(744 / 8) = 93 loops are skipped, leaving 256
    // steps to walk.
    double loops = std::floor((due - kMaxSpriteSteps) / period);
    // The final loop is never skipped, so it is walked and "ended" can be raised.
    if (s->loopCount > 0) loops = std::min(loops, static_cast<double>(std::max(0, s->loopCount - 1 - loopsDone_)));
    if (s->loopCount > 0) loopsDone_ += static_cast<int>(loops);
    due = std::clamp(due - loops * period, 0.0, static_cast<double>(kMaxSpriteSteps));
  }
  auto keep = weak_from_this().lock();  // listeners may remove us
  for (int step = 0; step < static_cast<int>(due) && playing_ && !isDestroyed(); ++step) {
    bool loopEnded = false;
    if (bounce) {
      int next = frameIndex_ + dir_;
      // Turning at the end does not repeat the last frame: four frames run 0 1 2 3 2 1 0, a period
      // of 6.
      if (next >= n) {
        dir_ = -1;
        next = n - 2;
      }
      frameIndex_ = std::max(0, next);
      loopEnded = dir_ < 0 && frameIndex_ == 0;  // there and back again
    } else if (frameIndex_ + 1 >= n) {
      loopEnded = true;
    } else {
      ++frameIndex_;
    }
    if (!loopEnded) {
      emit(pf::phase::next);
      continue;
    }
    if (s->loopCount > 0) ++loopsDone_;  // only counted when it ends the sprite
    if (s->loopCount > 0 && loopsDone_ >= s->loopCount) {
      // Cleared before the event, so a listener can call play() to start over. A forward sequence
      // stays on its last frame.
      playing_ = false;
      emit(pf::phase::ended);
      return;
    }
    if (bounce) dir_ = 1;
    else frameIndex_ = 0;
    emit(pf::phase::loop);
  }
}

// A null parent leaves the sprite outside any group, with the caller holding the only reference.
std::shared_ptr<Sprite> newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> sequences) {
  auto s = std::make_shared<Sprite>(std::move(sheet), std::move(sequences));
  if (parent) parent->insert(s);
  return s;
}

}  // namespace pf
