#pragma once
// A picture on the design stage, optionally with a looping glow ("animatedglow") or a looping
// fade ("fadeinout").
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"

namespace nolu {

class ImageItem : public SceneItem {
 public:
  ImageItem();
  ~ImageItem() override;
  // An unloadable picture leaves the group empty; the group is still returned.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent = nullptr) override;
  void destroy() override;

  // The steps of the two cycles; each starts the other when it completes.
  void forwardGlowEffect();
  void backwardGlowEffect();
  void forwardFadeInOut();
  void backwardFadeInOut();

  std::shared_ptr<pf::Image> pMainImage;    // first child of the group
  std::shared_ptr<pf::Image> pEffectImage;  // the glow copy, second child
  double pOriginalAlpha = 1;
  double pEffectDelay = 0;

 private:
  void step(const std::shared_ptr<pf::Image>& target, double alpha, bool forward, void (ImageItem::*next)());
};

}  // namespace nolu
