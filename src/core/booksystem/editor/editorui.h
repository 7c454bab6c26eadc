#pragma once
// The small drawing pieces the editor's action windows share: rows, labels, image buttons and
// the dragging of a window by its background.
#include <functional>
#include <memory>
#include <string>

#include "platform/fwd.h"
#include "platform/geometry.h"
#include "platform/text.h"

namespace pf {
class Scope;
class PushButton;
}

namespace nolu {

struct ActionRecord;

namespace editorui {

inline constexpr pf::Color kWhite{1, 1, 1, 1};
inline constexpr pf::Color kBlack{0, 0, 0, 1};
inline constexpr pf::Color kLightBlue{0.8f, 0.9f, 1, 1};  // the chosen row
inline constexpr pf::Color kPaleYellow{1, 1, 0.7f, 1};    // the selected action row

// A one-line text of a box `width` wide centred at (x, y): what does not fit is cut at its foot.
std::shared_ptr<pf::Text> label(pf::Group* parent, const std::string& text, double x, double y, double width,
                                double fontSize, pf::TextAlign align = pf::TextAlign::Left,
                                const std::string& font = "system");
// A filled rectangle centred at (x, y).
std::shared_ptr<pf::Rect> box(pf::Group* parent, double x, double y, double w, double h, pf::Color color);
// A horizontal line from x1 to x2 at y, `width` thick.
void rule(pf::Group* parent, double x1, double x2, double y, double width, pf::Color color);
// An image button centred at (x, y) named `name`; its taps run onTap and go no further.
std::shared_ptr<pf::PushButton> button(pf::Scope& scope, pf::Group* parent, const std::string& name,
                                       const std::string& file, const std::string& pressedFile, double x,
                                       double y, double w, double h, std::function<void()> onTap);

// The two lines of an action row: the affected ids joined by "," and the callback with its
// parameters, "show(500, 0)", "stop()".
std::string affectedLine(const ActionRecord& record);
std::string callLine(const ActionRecord& record);

}  // namespace editorui
}  // namespace nolu
