#include "scenes/choosegamelevel.h"

#include "core/booksystem/navigation.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "scenes/popupkit.h"
#include "scenes/screenkit.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/names.h"

namespace nolu {

namespace {
struct LevelButton {
  const char* id;
  int level;
};
constexpr LevelButton kButtons[] = {{"easybutton", 1}, {"mediumbutton", 2}, {"hardbutton", 3}};

// The question outlives the popup, but not the child's answer: a level chosen means the game's
// own instruction comes next, and one voice speaks at a time.
pf::TimerId gQuestionTimer = 0;
int gQuestionChannel = 0;

void askQuestion() {
  gQuestionTimer = 0;
  pf::AudioSystem* audio = pf::engine().audio();
  if (!audio) return;
  const pf::SoundId id =
      audio->load("resource/sound/speech/" + screens::interfaceLanguage() + "/yearsquestion.mp3", pf::BaseDir::Resource);
  if (!id) return;
  pf::PlayOptions opts;
  opts.onComplete = [audio, id](int channel, bool) {
    if (channel == gQuestionChannel) gQuestionChannel = 0;
    audio->release(id);
  };
  gQuestionChannel = audio->play(id, opts);
  if (!gQuestionChannel) audio->release(id);
}

void endQuestion() {
  pf::engine().scenes().lasting().cancelTimer(gQuestionTimer);
  gQuestionTimer = 0;
  if (pf::AudioSystem* audio = pf::engine().audio(); audio && gQuestionChannel) audio->stop(gQuestionChannel);
  gQuestionChannel = 0;
}
}  // namespace

void ChooseGameLevelPopup::create(pf::SceneEvent& e) {
  pCallback = e.params["callback"];
  auto backdrop = pf::newBackdrop(*view, kBackdropAlpha, [this] {
    if (!wayOut_ || chosen_) return;
    chosen_ = true;
    screens::closeOverlay();
    screens::leaveGame(screens::levelChoiceExit(gBackTo));
  });
  loadLayout({"resource/popups/chooselevel.xml", "resource/popups/", "chooselevel",
              "[Login Scene] - Error: Login XML file doesn't exist"});
  int wired = 0;
  for (const auto& b : kButtons) {
    if (layoutMissing()) break;
    const int level = b.level;
    if (wireButton(b.id, [this, level] { choose(level); })) ++wired;
  }
  wayOut_ = wired == 0;
}

void ChooseGameLevelPopup::show(pf::SceneEvent& e) {
  if (e.phase != pf::phase::did) return;
  // Not the popup's own: it outlives a popup closed any other way than by an answer.
  endQuestion();
  gQuestionTimer = pf::engine().scenes().lasting().performWithDelay(kQuestionDelayMs, askQuestion);
}

void ChooseGameLevelPopup::choose(int level) {
  if (chosen_) return;
  chosen_ = true;
  endQuestion();
  // Kept before closing: the callback may open the next overlay or start the game.
  pf::Value callback = pCallback;
  screens::closeOverlay();
  callback.call(pf::Value(level));
}

}  // namespace nolu
