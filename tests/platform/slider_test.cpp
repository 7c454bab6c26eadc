// The slider and the marching outline the book editor draws with.
#include "platform/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dashedoutline.h"
#include "platform/displayobject.h"
#include "platform/engine.h"

namespace {

struct SliderWorld {
  std::vector<double> reported;
  std::shared_ptr<pf::Slider> slider;
  SliderWorld() {
    pf::resetEngine();
    auto parent = pf::newGroup(pf::engine().stage());
    parent->x = 100;
    parent->xScale = 2;  // the finger is read in the slider's own units
    pf::SliderOptions o;
    o.width = 124;
    o.value = 50;
    o.onChange = [this](double v) { reported.push_back(v); };
    slider = pf::newSlider(parent.get(), 200, 300, o);
  }
  ~SliderWorld() { pf::resetEngine(); }
  // Content x of a point `local` units from the slider's centre.
  double at(double local) const { return 100 + 2 * (200 + local); }
};

TEST(Slider, AFingerSetsTheValueAlongTheTrackAndOnlyItsMovesAreReported) {
  SliderWorld w;
  EXPECT_DOUBLE_EQ(w.slider->value(), 50);
  w.slider->setValue(25);
  w.slider->setValue(-5);
  EXPECT_DOUBLE_EQ(w.slider->value(), 0);
  EXPECT_TRUE(w.reported.empty());
  auto& eng = pf::engine();
  eng.injectTouch("began", w.at(31), 300);   // a quarter of the way right of the centre
  eng.injectTouch("moved", w.at(-62), 300);  // the left end
  eng.injectTouch("moved", w.at(500), 300);  // past the right end: held at 100
  eng.injectTouch("ended", w.at(500), 300);
  EXPECT_EQ(w.reported, (std::vector<double>{75, 0, 100}));
  EXPECT_DOUBLE_EQ(w.slider->value(), 100);
}

TEST(DashedOutline, ItsBoundsAreTheRectangleAndItsDashesMarchOnTheClock) {
  pf::resetEngine();
  auto group = pf::newGroup(pf::engine().stage());
  pf::newRect(group.get(), 0, 0, 200, 100);
  auto outline = pf::newDashedOutline(group.get(), 0, 0, 200, 100);
  EXPECT_DOUBLE_EQ(group->width(), 200);
  EXPECT_DOUBLE_EQ(group->height(), 100);
  EXPECT_EQ(outline->dashCount(), 75u);  // 600 units round, about 8 a dash and gap
  outline->setColor({0.5f, 0.5f, 1, 1});
  EXPECT_EQ(outline->color(), (pf::Color{0.5f, 0.5f, 1, 1}));
  pf::engine().advance(100);
  const double m = outline->march();
  pf::engine().advance(1000);
  EXPECT_NEAR(outline->march() - m, pf::DashedOutline::kSpeed, 1);
  // Gone with its group: nothing of it runs any more.
  group->removeSelf();
  pf::engine().advance(100);
  pf::resetEngine();
}

}  // namespace
