/*
 * Builds a scene element in a fixed order: actions and pages, then sounds, then layers, and the
 * sequences last, once the layers' items exist. Tilt and padding are only reported in the result;
 * the caller does the listening and the clamping of offsets.
 */
#include "core/booksystem/scenes/bookhostscene.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/booknumber.h"
#include "core/booksystem/config.h"
#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/displayobject.h"

namespace nolu {

BuiltBookScene BookHostScene::buildBookScene(const XmlNodePtr& sceneXML, TriggersManager* triggers,
                                             PagesManager* pages) {
  BuiltBookScene built;
  // The empty result has no layers, no padding and tilt off, so a caller can use it without a
  // check.
  if (!sceneXML || !pDisplayGroup) return built;
  if (auto* actions = sceneXML->attr("actions"); actions && triggers) triggers->addActions(this, std::string(*actions));
  if (pages) pages->build(sceneXML->child("pages"), triggers, this);

  std::string prefix = gBookManager ? gBookManager->pResourcesPath : std::string();
  pf::BaseDir base = gBookManager ? gBookManager->pBasePath : pf::BaseDir::Resource;
  if (auto pre = sceneXML->child("preloading"); pre && gSoundManager) {
    for (auto& s : pre->childList("sound")) gSoundManager->preload(s->attrOr("id"), prefix + s->valueOr(), base);
    std::string lang = gConfig ? gConfig->getVoiceLanguage() : std::string("en");
    for (auto& s : pre->childList("speech"))
      gSoundManager->preload(s->attrOr("id"), prefix + "speech/" + lang + "/" + s->valueOr(), base);
  }

  bool textOn = gConfig ? gConfig->getTextOn() : true;
  if (auto layers = sceneXML->child("layers")) {
    for (auto& el : layers->childList("layer")) {
      auto* layer = addLayer(el, pId.value_or(""), triggers, prefix, base, pDisplayGroup.get());
      if (!layer) continue;
      built.layers.push_back(layer);
      // Decided once: the switch hides the words, it never shows a layer laid out hidden.
      if (layer->pDisplayGroup && numberAttr(*el, "istext", 0) == 1 && !textOn) layer->pDisplayGroup->isVisible = false;
    }
  }

  built.tilt = numberAttr(*sceneXML, "accelerometer", 0) == 1;
  built.padding = numberAttrIn(*sceneXML, "padding", 0, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate);
  // A padding of 40 puts the group at -20, -10. BookScene::create adds the same shares back to its
  // navigation buttons, so the two must change together.
  pDisplayGroup->x = -built.padding / 2;
  pDisplayGroup->y = -built.padding / 4;
  if (triggers) triggers->addSequences(sceneXML->child("sequences"));
  return built;
}

}  // namespace nolu
