#pragma once
// The editor's colour picker: a modal panel with a square of saturation and brightness for the
// current hue, a vertical hue bar beside it and a disc previewing the colour. It has no
// buttons: a tap outside the panel closes it, and closing always hands the colour back.
//
//   ColorPicker::show([](double r, double g, double b, double a) { ... }, 1, 0.5, 0, 1);
//
// One picker is open at a time, over everything on screen; each show builds it anew. The
// picker shows no opacity control: the colour comes back with the opacity it was opened with.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "platform/fwd.h"
#include "platform/scope.h"

namespace nolu {

// The colour maths of the picker, free of any display.
namespace colorpicker {

using Rgb3 = std::array<double, 3>;

// The hue bar's stops, top to bottom; six segments of equal height, each a straight blend.
inline constexpr std::array<Rgb3, 7> kHueRamp{{
    {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}};

struct Controls {
  double huePosition = 0;  // 0 at the bar's top, 1 at its bottom
  Rgb3 hue{1, 0, 0};       // the ramp's colour there: the square's right-hand colour
  double saturation = 0;   // the ring from the square's left edge, over its side
  double brightness = 0;   // 1 at the square's top, 0 at its foot
};

// Where a colour lies on the bar and the square (a grey: on the left edge, hue red).
Controls controlsFor(const Rgb3& color);
// The ramp's colour at a position from 0 (top) to 1 (bottom), clamped.
Rgb3 rampColor(double position);
// The hue of a touch at that distance below the top of a bar of height s (clamped to the
// bar); none at the very bottom, where the hue stays as it was.
std::optional<Rgb3> barHue(double distance, double s);
// The square's colour at u across and v up (each clamped to 0..1): v × ((1 − u) white + u hue).
Rgb3 squareColor(double u, double v, const Rgb3& hue);

}  // namespace colorpicker

class ColorPicker {
 public:
  using Closed = std::function<void(double r, double g, double b, double a)>;

  // Opens the picker on that colour and opacity (components 0..1; the others of an open picker
  // are closed first, handing their colour back). onClose runs when it closes.
  static void show(Closed onClose, double r = 1, double g = 0, double b = 0, double a = 1);
  // The open picker, or null.
  static ColorPicker* open();
  // Takes the picker away at once without calling back (its opener is going).
  static void dismiss();

  // As a tap on the backdrop: the panel goes and the colour is handed back.
  void close();

  // The panel's unit: 0.4 of the shorter side of the visible area.
  double s = 0;
  colorpicker::Rgb3 color{1, 0, 0};
  double alpha = 1;
  colorpicker::Rgb3 hue{1, 0, 0};

  pf::GroupPtr root;           // backdrop and panel, in the scenes' top layer
  pf::GroupPtr pDisplayGroup;  // the panel; its origin is the square's centre
  std::shared_ptr<pf::Rect> backdrop;
  std::shared_ptr<pf::RoundedRect> background;
  std::shared_ptr<pf::Mesh> square, shading, bar;
  std::shared_ptr<pf::Rect> squareArea, barArea;  // take the touches of square and bar
  std::shared_ptr<pf::Circle> ring;
  std::shared_ptr<pf::Rect> barNode;
  std::shared_ptr<pf::Circle> preview;

 private:
  ColorPicker() = default;
  static ColorPicker*& slot();
  void build(double r, double g, double b, double a);
  void setControls();
  void touchSquare(const pf::Event& e, bool moveRing);
  void touchBar(const pf::Event& e, bool pickHue);
  void recompute();
  void clearDisplay();

  Closed onClose_;
  bool open_ = false;
  pf::Scope scope_;
};

}  // namespace nolu
