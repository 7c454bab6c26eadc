#pragma once
// The drag hint: a finger that fades in at one point, glides to another and goes back, looping.
#include <memory>
#include <optional>

#include "core/libs/instructions/hint.h"

namespace nolu::instructions {

struct DragOptions {
  std::optional<HintPoint> from;  // required; a missing x or y is the content centre's
  std::optional<HintPoint> to;    // required
  double duration = 500;
  bool backvisible = false;
  pf::Group* parent = nullptr;
};

class Drag {
 public:
  static constexpr const char* kIcon = "dragicon.png";
  static constexpr double kIconWidth = 109, kIconHeight = 96;
  // Without from or to: a diagnostic, and a hint whose operations do nothing.
  explicit Drag(const DragOptions& options);
  ~Drag();
  void startAnimation();
  // Either point may be left out to keep it; the loop takes the new ones from its next step.
  void changePositions(std::optional<pf::Point> from, std::optional<pf::Point> to);
  void hide();
  void destroy();  // safe to call twice
  bool isInert() const { return !pIcon; }

  std::string pType = "drag";
  pf::Point pFrom, pTo;  // callers may change them; read at each step
  double pDuration = 500;
  bool pBackVisible = false;
  pf::ObjectPtr pDisplayGroup;  // the icon
  std::shared_ptr<pf::Image> pIcon;

 private:
  void toTarget();
  void backToStart();
  pf::Scope scope_;  // the loop's tweens
};

}  // namespace nolu::instructions
