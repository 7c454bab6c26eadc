#pragma once
// A paragraph of story text in a vertical scroll view that scrolls by itself in step with its
// narration, with a scroll knob beside it. The reader may drag the text; the automatic
// scrolling takes over again, from where the narration is, when the finger lifts.
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"
#include "platform/scope.h"
#include "platform/scrollview.h"

namespace nolu {

class ScrollTextItem : public SceneItem {
 public:
  static constexpr double kPadding = 20;  // above and below the text in the view
  static constexpr double kKnobTop = 16, kKnobTravel = 154, kKnobBottom = kKnobTop + kKnobTravel;
  static constexpr double kBarX = 719;
  static constexpr double kRecoverMs = 300;
  static constexpr const char* kLineFile = "resource/talescreenui/scrollline.png";
  static constexpr const char* kKnobFile = "resource/talescreenui/scrollbutton.png";

  enum class AutoScroll { Off, On, ToRecover, Recovering };
  struct MovementParameters {
    AutoScroll autoScroll = AutoScroll::Off;
    double toMove = 0;  // how far the text scrolls over the narration
    double pixelsPerMs = 0;
    double initialTime = 0;
    double duration = 0;  // of the narration, ms
    bool finished = false;
  };

  ScrollTextItem();
  ~ScrollTextItem() override;
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  // Starts the narration and the scrolling from the top.
  void reset();
  // Stops both; the text stays where it is.
  void stop();
  bool scrollListener(const pf::Event& event);
  void onEnterFrame();
  void destroy() override;

  // Where the automatic scrolling has the content at a time (ms on the engine clock).
  double autoPosition(double now) const;
  double knobY() const;  // for the content's present position

  pf::ScrollViewPtr pScrollView;
  std::shared_ptr<pf::Image> pScrollBar;  // the knob
  pf::ObjectPtr scrollLine;
  std::shared_ptr<pf::Text> pText;
  std::string pSpeech;  // the narration's file name, also its sound id
  pf::ListenerId pEnterFrameCallback = 0;
  MovementParameters pMovementParameters;

 private:
  bool started() const { return pMovementParameters.duration > 0; }
  pf::Scope scope_;
};

}  // namespace nolu
