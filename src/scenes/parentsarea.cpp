/*
 * Runs the parents' page: a scrollable guide picture behind the layout's items, and buttons for
 * rating, support mail, web site, privacy policy and credits. Taps pass through onTap, which plays
 * the sound and runs the action. Actions that open a link outside the app go on to behindGate,
 * which hands them to the parental gate, while home and credits stay inside the app and skip it.
 * Links are put together from the shared settings at the moment they are opened.
 */
#include "scenes/parentsarea.h"

#include <algorithm>
#include <cctype>

#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/libs/crossselling/marketing.h"
#include "platform/log.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/screenkit.h"
#include "util/appsounds.h"

namespace nolu {

// Read when a link is opened, not when the scene is created, so values set after create still take
// effect.
ParentsAreaSettings gParentsAreaSettings;

namespace {

// Start-up points gOpenLink at the system's opener; before that nothing is opened.
void openLink(const std::string& url) {
  if (gOpenLink) gOpenLink(url);
  else pf::print("[Parents' area] No link opener for", url);
}

// "[Nolu]" as a mail link's subject: everything but the unreserved characters escaped.
std::string escapeQuery(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // The unsigned type matters: a negative char is not a valid argument for isalnum and would give
  // an index outside kHex. Each byte is escaped on its own, so "[Nolu]" becomes "%5BNolu%5D".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

ParentsAreaScene::ParentsAreaScene() = default;
ParentsAreaScene::~ParentsAreaScene() { gate_.reset(); }

void ParentsAreaScene::create(pf::SceneEvent&) {
  screens::useInterfaceLanguage();
  auto* layer = loadLayout({"resource/parentsarea/parentsarea.xml", "resource/parentsarea/", "mainmenu",
                            "Error: Login XML file doesn't exist"});
  if (!layer) return;
  wireButton("homebutton", [] { screens::goTo("scenes.mainmenu", 300); });
  // The gate doesn't exist yet at this point; behindGate looks at gate_ only when a tap arrives.
  onTap("rateitbutton", [this] { behindGate(onRateItButton); });
  onTap("supportlink", [this] { behindGate(onSendEmail); });
  onTap("weblink", [this] { behindGate([] { openLink(gParentsAreaSettings.webURL); }); });
  onTap("legallink", [this] { behindGate([] { openLink(privacyLink()); }); });
  onTap("creditsbutton", [] { pf::engine().scenes().showOverlay("scenes.credits"); });
  addGuide(*layer->pDisplayGroup);
  const auto& d = pf::engine().display();
  auto white = pf::newRect(nullptr, d.contentWidth / 2, d.contentHeight / 2, d.contentWidth, d.contentHeight);
  white->fill = {1, 1, 1, 1};
  white->name = "whitebackground";
  // Index 0 of the view puts the white sheet behind the layout's group, and so behind the guide
  // too.
  view->insertAt(0, white);
  // Over everything the layout has.
  gate_ = ParentalGate::create(*layer->pDisplayGroup);
}

void ParentsAreaScene::show(pf::SceneEvent& e) {
  if (e.phase == pf::phase::did) screens::removePreviousScreen(*this);
}

void ParentsAreaScene::destroy(pf::SceneEvent& e) {
  // The gate and the guide were put into the layout's group, so they are let go before the base
  // class is destroyed.
  gate_.reset();
  guide_.reset();
  LayoutScreen::destroy(e);
}

void ParentsAreaScene::onTap(const std::string& id, std::function<void()> action) {
  auto* found = item(id);
  // An item the layout lacks gets no listener, and the others still work.
  if (!found || !found->pDisplayGroup) return;
  scope.addEventListener(found->pDisplayGroup, "tap", [action = std::move(action)](pf::Event&) {
    playAppSound("tap");
    action();
    return true;
  });
}

void ParentsAreaScene::behindGate(std::function<void()> action) {
  if (!gate_) {
    pf::print("[Parents' area] No parental gate: the link stays closed");
    return;
  }
  gate_->show(std::move(action));
}

void ParentsAreaScene::addGuide(pf::Group& layer) {
  pf::ScrollViewOptions o;
  o.left = kViewLeft;
  o.top = kViewTop;
  o.width = kViewWidth;
  o.height = kViewHeight;
  o.horizontalScrollDisabled = true;
  o.bottomPadding = kBottomRoom;
  guide_ = pf::newScrollView(o);
  guide_->name = "educationalguide";
  layer.insertAt(0, guide_);  // behind the layout's items
  auto picture = pf::newImage(nullptr, guideFile(screens::interfaceLanguage()), pf::BaseDir::Resource, kGuideWidth,
                              kGuideHeight);
  if (!picture) return;
  // With the anchor at the top left corner, x and y place that corner, and the negative inset
  // moves the picture left of the view's content edge.
  picture->anchorX = 0;
  picture->anchorY = 0;
  picture->x = -kGuideInset;
  picture->y = 0;
  picture->name = "educationalguidepicture";
  guide_->insertContent(picture);
}

std::string ParentsAreaScene::guideFile(const std::string& language) {
  const std::string own = "resource/parentsarea/educationalguide_" + language + ".jpg";
  // A language is a plain code; anything else never becomes part of a file name.
  const bool plain = !language.empty() && language.size() <= 3 &&
                     std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::islower(c); });
  // For "de" this is educationalguide_de.jpg if it exists. "pt-BR" is too long to count as plain
  // and gets the common guide, as does a language without a picture.
  if (plain && pf::engine().storage().exists(own, pf::BaseDir::Resource)) return own;
  return kGuide;
}

void ParentsAreaScene::onRateItButton() { openLink(gParentsAreaSettings.storePage); }

void ParentsAreaScene::onSendEmail() { openLink(mailLink()); }

std::string ParentsAreaScene::mailLink() {
  // Only the subject is escaped; supportMail goes in as it is and must already be fit for a link.
  return "mailto:" + gParentsAreaSettings.supportMail + "?subject=" + escapeQuery(kMailSubject);
}

// The path brings its own slash, so webURL is expected without one at its end.
std::string ParentsAreaScene::privacyLink() { return gParentsAreaSettings.webURL + "/privacy-policy"; }

}  // namespace nolu
