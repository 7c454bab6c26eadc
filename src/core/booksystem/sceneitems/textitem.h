#pragma once
// The story text of a book scene: text pages of icon, title and paragraph, one shown at a time,
// turned by actions with a cross-fade and each page's narration; turning past either end asks
// the host scene to change page.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitem.h"
#include "platform/engine.h"

namespace nolu {

// What the text item reads from the book manager, the localiser and the sound manager. Each hook
// may be left empty: the defaults read the book manager and the sound manager when they exist,
// and fall back to the paths given to build.
struct TextItemContext {
  // The id of the scene being shown (names the scene's folder of narrations).
  std::function<std::string()> sceneId;
  // The language of the narration folder.
  std::function<std::string()> language;
  // The text of an element's `translation` children in the current language.
  std::function<std::optional<std::string>(const XmlNode&)> translate;
  // The book's folder and storage area; empty hooks: those given to build.
  std::function<std::string()> bookPath;
  std::function<pf::BaseDir()> bookStorage;
  // Narration: preload a sound file under an id, and play it unforced on the voice-off channel.
  std::function<void(const std::string& id, const std::string& file, pf::BaseDir dir)> preloadVoice;
  std::function<void(const std::string& id)> playVoiceOff;
};
// The app-wide hooks (start-up or tests set them).
TextItemContext& textItemContext();

class TextItem : public SceneItem {
 public:
  struct Page {
    pf::GroupPtr displayGroup;
    pf::ObjectPtr icon;
    std::shared_ptr<pf::Text> title;
    std::shared_ptr<pf::Text> paragraph;
    std::optional<std::string> voiceoff;
    pf::TweenId tween = 0;  // the fade running on this page, if any
  };

  static constexpr double kFadeMs = 300;
  static constexpr double kTurnVelocity = 1400;

  TextItem();
  ~TextItem() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void destroy() override;

  // The action record is not read; host may be null (nothing happens past either end).
  void nextParagraph(const ActionRecord* action, HostScene* host);
  void previousParagraph(const ActionRecord* action, HostScene* host);
  void reset();
  void createPage(const XmlNodePtr& page, const std::string& resourcesPath);
  // The end of a fade-out: hides that text page (from 1).
  void onPageChanged(int pageNumber);

  std::vector<Page> pPages;
  int pCurrentPage = 1;

 private:
  void turnTo(int n);
  void cancelFade(Page& p);
  void playNarration(const Page& p);
  std::string pResourcesPath;
  pf::BaseDir baseDir_ = pf::BaseDir::Resource;
};

}  // namespace nolu
