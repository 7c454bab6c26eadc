#pragma once
// The engine's own words: event phases and the property names tweens and getProperty take.
// Code compares and passes these instead of spelling the texts again, so a typo is a compile
// error rather than a listener that never fires or a tween that moves nothing.
namespace pf {

namespace phase {
// Touches.
inline constexpr const char* began = "began";
inline constexpr const char* moved = "moved";
inline constexpr const char* ended = "ended";
inline constexpr const char* cancelled = "cancelled";
// Scene show and hide.
inline constexpr const char* will = "will";
inline constexpr const char* did = "did";
// Sprites (with began and ended).
inline constexpr const char* next = "next";
inline constexpr const char* loop = "loop";
// Text fields (with began and ended); "submited" is how some fields spell it.
inline constexpr const char* editing = "editing";
inline constexpr const char* submitted = "submitted";
inline constexpr const char* submited = "submited";
// Keys.
inline constexpr const char* down = "down";
inline constexpr const char* up = "up";
// Ad network notices.
inline constexpr const char* init = "init";
inline constexpr const char* loaded = "loaded";
inline constexpr const char* displayError = "displayerror";
inline constexpr const char* hidden = "hidden";
inline constexpr const char* closed = "closed";
inline constexpr const char* playbackEnded = "playbackEnded";
}  // namespace phase

namespace prop {
inline constexpr const char* x = "x";
inline constexpr const char* y = "y";
inline constexpr const char* xScale = "xScale";
inline constexpr const char* yScale = "yScale";
inline constexpr const char* rotation = "rotation";
inline constexpr const char* alpha = "alpha";
inline constexpr const char* width = "width";
inline constexpr const char* height = "height";
inline constexpr const char* strokeWidth = "strokeWidth";
inline constexpr const char* anchorX = "anchorX";
inline constexpr const char* anchorY = "anchorY";
}  // namespace prop

}  // namespace pf
