#pragma once
// Foldable text (layout type "foldabletext"): a paragraph of the story on a translucent panel
// that unfolds out of a text icon and folds back into it on a tap. In "readtome" the paragraph
// starts folded and its speech is read; otherwise it unfolds by itself after a moment.
#include <memory>
#include <optional>
#include <string>

#include "core/booksystem/sceneitem.h"
#include "platform/text.h"

namespace nolu {

class FoldableText : public SceneItem {
 public:
  static constexpr double kIconSize = 115, kPanelOffset = 30;
  static constexpr double kFoldMs = 300, kIReadDelay = 1500;
  static constexpr double kBuiltScale = 0.0001, kFoldedScale = 0.00001;
  static constexpr const char* kFoldedIcon = "resource/common/foldedtexticon.png";
  static constexpr const char* kUnfoldedIcon = "resource/common/unfoldedtexticon.png";
  // A paragraph without a colour is written in this ink rather than left invisible.
  static constexpr pf::Color kDefaultInk{0.16f, 0.14f, 0.22f, 1};

  FoldableText();
  ~FoldableText() override;
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void destroy() override;

  void createParagraph(const XmlNode* element);
  void toggleText();
  void show(double delay = 0);
  void hide();
  void changeText(const std::string& text);
  void rebuild();
  bool isUnfolded() const { return folded && !folded->isVisible; }

  pf::GroupPtr pFoldableGroup;
  pf::ObjectPtr folded, unfolded;
  std::shared_ptr<pf::Text> pText;
  pf::ObjectPtr panel;
  std::optional<std::string> pSpeech;
  bool pAnimating = false;

 private:
  void onUnfolded();
  void onFolded();
  void readingModeStep();
  void playSpeech();
};

}  // namespace nolu
