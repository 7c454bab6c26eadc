#pragma once
// "scenes.parentsarea": a screen for grown-ups. A scrollable guide about the books and games,
// the app's store page, a mail to the support, the maker's web site and privacy page, and the
// credits. Every way out of the app (store, mail, web) waits behind the parental gate, so a
// child's tap never leaves the app.
#include <memory>
#include <string>

#include "core/booksystem/layoutscreen.h"
#include "platform/scrollview.h"

namespace nolu {

class ParentalGate;

// The addresses of the platform variant, set by start-up.
struct ParentsAreaSettings {
  std::string webURL;       // the maker's web address, without a trailing "/"
  std::string supportMail;  // the support mail address
  std::string storePage;    // the app's page in the store of the variant (rated there)
};
extern ParentsAreaSettings gParentsAreaSettings;

class ParentsAreaScene : public LayoutScreen {
 public:
  static constexpr const char* kName = "scenes.parentsarea";
  // The guide in the interface language ("educationalguide_es.jpg"), else this one.
  static constexpr const char* kGuide = "resource/parentsarea/educationalguide.jpg";
  static std::string guideFile(const std::string& language);
  static constexpr double kGuideWidth = 733, kGuideHeight = 1800;
  static constexpr double kViewLeft = 50, kViewTop = 228, kViewWidth = 630, kViewHeight = 589;
  static constexpr double kGuideInset = 50;  // the picture starts this far left of the view
  static constexpr double kBottomRoom = 15;
  static constexpr const char* kMailSubject = "[Nolu]";

  ParentsAreaScene();
  ~ParentsAreaScene() override;
  void create(pf::SceneEvent& e) override;
  void show(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;

  // The store page of the app: there is no rating window of the engine on the desktop.
  static void onRateItButton();
  // A new mail to the support with the subject "[Nolu]" and no body.
  static void onSendEmail();
  static std::string mailLink();
  static std::string privacyLink();

  ParentalGate* gate() const { return gate_.get(); }
  const pf::ScrollViewPtr& guide() const { return guide_; }

 private:
  // A tap on the item plays the tap sound and runs action; the tap goes no further.
  void onTap(const std::string& id, std::function<void()> action);
  // The gate first, then the action. Without a gate (its layout missing) nothing leaves the app.
  void behindGate(std::function<void()> action);
  void addGuide(pf::Group& layer);

  std::unique_ptr<ParentalGate> gate_;
  pf::ScrollViewPtr guide_;
};

}  // namespace nolu
