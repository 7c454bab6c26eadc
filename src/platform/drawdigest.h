#pragma once
// A digest of everything drawing reads from a display tree: two trees with one digest draw the
// same picture. The host compares it step by step and draws only when it has moved, so a still
// screen costs no drawing at all; a masked object's composed picture is kept while the digest of
// its content holds.
//
// A digest rather than flags set by writers: the tree's fields are plain members written all over
// the app, and a digest sees every write, however it is made.
#include <cstdint>

namespace pf {

class DisplayObject;

// The object as drawn: its placement, appearance and mask, and its content (children included).
// Hidden objects (invisible or fully transparent) add only that they are hidden.
std::uint64_t drawDigest(DisplayObject& root);
// The object's content alone: what it draws in its own space, without its own placement, alpha
// or mask (children with theirs).
std::uint64_t contentDigest(DisplayObject& o);

// Whether a frame needs drawing: the tree's digest, with the state of the output it lands on
// (its size and letterbox), against those of the frame last drawn.
class ChangeMarker {
 public:
  // Whether drawing now would differ from the frame last drawn (or a redraw was asked for).
  bool changed(DisplayObject& root, std::uint64_t outputState);
  // The frame last asked about by changed() has been drawn and shown.
  void drawn();
  // The shown picture is gone or spoilt (the window was exposed): the next frame is drawn.
  void invalidate() { invalid_ = true; }

 private:
  std::uint64_t pending_ = 0, shown_ = 0;
  bool invalid_ = true;
};

}  // namespace pf
