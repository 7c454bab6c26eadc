/*
 * Ties names that come from data to classes compiled into the program. Tables shared by the whole
 * process are filled behind a once flag, while screens go into the scene manager the caller hands
 * in. The screen half calls the other first, so an engine with screens also has its item kinds,
 * callbacks and games. Kinds and games get their key as a string here; screens are passed as a
 * class without one. A class used as a template argument must be declared, so a new entry needs
 * its include as well as its line.
 */
#include "main/registry.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/editor/actionscreatoroverlay.h"
#include "core/booksystem/gameitem.h"
#include "core/booksystem/layoutscreen.h"
#include "core/booksystem/scenegames/abacus.h"
#include "core/booksystem/scenegames/additionanditemscount.h"
#include "core/booksystem/scenegames/additionpuzzle.h"
#include "core/booksystem/scenegames/boardgames/bejeweled.h"
#include "core/booksystem/scenegames/boardgames/checkers.h"
#include "core/booksystem/scenegames/boardgames/mahjong.h"
#include "core/booksystem/scenegames/boardgames/tictactoe.h"
#include "core/booksystem/scenegames/boardgames/crossimages.h"
#include "core/booksystem/scenegames/boardgames/tangramtetris.h"
#include "core/booksystem/scenegames/fillthegaps.h"
#include "core/booksystem/scenegames/findthedifferences.h"
#include "core/booksystem/scenegames/matchsymmetricobjects.h"
#include "core/booksystem/scenegames/mazewitharrows.h"
#include "core/booksystem/scenegames/mazewithgravity.h"
#include "core/booksystem/scenegames/onebyonesquarepuzzle.h"
#include "core/booksystem/scenegames/placeincoordinates.h"
#include "core/booksystem/scenegames/sameobjectsincontainers.h"
#include "core/booksystem/scenegames/series.h"
#include "core/booksystem/scenegames/shortestpath.h"
#include "core/booksystem/scenegames/silouettes.h"
#include "core/booksystem/scenegames/simetrycolordots.h"
#include "core/booksystem/scenegames/sortimagebynumbers.h"
#include "core/booksystem/scenegames/substractionwithimages.h"
#include "core/booksystem/scenegames/tapmovingobjects.h"
#include "core/booksystem/scenegames/traceshapes.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/sceneitems/itemcallbacks.h"
#include "core/booksystem/sceneitems/scrolltextitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textfielditem.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "core/booksystem/scenes/bookscene.h"
#include "core/booksystem/editor/nameinputoverlay.h"
#include "core/booksystem/scenes/browser.h"
#include "core/booksystem/scenes/editorscene.h"
#include "core/booksystem/scenes/loadingscene.h"
#include "core/booksystem/scenes/memoryscene.h"
#include "core/booksystem/scenes/onebyonepuzzlescene.h"
#include "core/booksystem/scenes/simplebucketsscene.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/scenemanager.h"
#include "scenes/bookcover.h"
#include "scenes/buildinitems.h"
#include "scenes/choosegamelevel.h"
#include "scenes/cover.h"
#include "scenes/credits.h"
#include "scenes/downloadoverlay.h"
#include "scenes/gamecompleted.h"
#include "scenes/gamemenus.h"
#include "scenes/gamepopup.h"
#include "scenes/genericpopup.h"
#include "scenes/languagereload.h"
#include "scenes/lib/camerapopup.h"
#include "scenes/lib/chooselanguage.h"
#include "scenes/lib/moreappspopup.h"
#include "scenes/lib/singlebannerpopup.h"
#include "scenes/licensesplash.h"
#include "scenes/mainmenu.h"
#include "scenes/memorygame/memoryfinishedpopup.h"
#include "scenes/memorygame/memorylevelpopup.h"
#include "scenes/memorygame/memoryscreen.h"
#include "scenes/paintgame/paintscreen.h"
#include "scenes/puzzlegame/choosepuzzle.h"
#include "scenes/puzzlegame/finishpuzzlepopup.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/puzzlegame/puzzlelevelpopup.h"
#include "scenes/puzzlegame/puzzlescreen.h"
#include "scenes/parentsarea.h"
#include "scenes/vrksplash.h"

namespace nolu {

// Runs its body once per process, not once per engine: the static flag outlives stopApp, so a
// second startApp finds the tables filled and adds nothing twice.
void registerModules() {
  static bool done = false;
  if (done) return;
  // Set before the first registration, so a call made from inside one of them would return instead
  // of starting over.
  done = true;

  // Item kinds, by their layout `type` (the scene layer builds "group" and "game" itself).
  registerItemKind<ImageItem>("image");
  registerItemKind<ElasticButton>("elasticbutton");
  registerItemKind<ButtonItem>("button");
  registerItemKind<SimpleTextItem>("simpletext");
  registerItemKind<EmitterItem>("emitter");
  // Several text kinds have close names (simpletext, text, scrolltext, foldabletext, textfield)
  // and lead to different classes, so a swapped key still compiles but builds another kind of
  // item.
  registerItemKind<TextItem>("text");
  registerItemKind<AnimationItem>("animation");
  registerItemKind<ScrollTextItem>("scrolltext");
  registerItemKind<FoldableText>("foldabletext");
  registerItemKind<TextFieldItem>("textfield");

  // Action callbacks, by group.
  registerTriggerCallbacks();
  // These calls take no engine or manager, so what they register is not tied to one; the flag
  // above keeps them from running again.
  registerItemCallbacks();
  registerSoundCallbacks();
  registerBookCallbacks();

  // Game modules, by their `gamemodule` value.
  registerGame<Abacus>("abacus");
  registerGame<AdditionAndItemsCount>("additionanditemscount");
  registerGame<AdditionPuzzle>("additionpuzzle");
  registerGame<MazeWithArrows>("mazewitharrows");
  registerGame<MazeWithGravity>("mazewithgravity");
  registerGame<ShortestPath>("shortestpath");
  registerGame<Series>("series");
  registerGame<FillTheGaps>("fillthegaps");
  registerGame<MatchSymmetricObjects>("matchsymmetricobjects");
  // The spelling is part of the key, here and in "simetrycolordots" and "substractionwithimages":
  // data holding the present value would no longer match if the string changed, while the class
  // can be renamed freely.
  registerGame<Silouettes>("silouettes");
  registerGame<PlaceInCoordinates>("placeincoordinates");
  registerGame<SameObjectsInContainers>("sameobjectsincontainers");
  registerGame<FindTheDifferences>("findthedifferences");
  registerGame<OneByOneSquarePuzzle>("onebyonesquarepuzzle");
  registerGame<SimetryColorDots>("simetrycolordots");
  registerGame<SubstractionWithImages>("substractionwithimages");
  registerGame<TapMovingObjects>("tapmovingobjects");
  registerGame<SortImageByNumbers>("sortimagebynumbers");
  registerGame<TraceShapes>("traceshapes");
  // the board games of the board-games book
  registerGame<Bejeweled>("boardgames.bejeweled");
  // The folder prefix and its dot belong to the key: a `gamemodule` of "tictactoe" does not equal
  // "boardgames.tictactoe".
  registerGame<TicTacToe>("boardgames.tictactoe");
  registerGame<Mahjong>("boardgames.mahjong");
  registerGame<Checkers>("boardgames.checkers");
  registerGame<TangramTetris>("boardgames.tangramtetris");
  registerGame<CrossImages>("boardgames.crossimages");
}

// Has no once flag of its own, because a new engine brings a new scene manager that starts without
// these screens. It must run before the first gotoScene; startApp calls it well ahead of asking
// for "scenes.buildinitems".
void registerScenes(pf::SceneManager& scenes) {
  // Returns at once when startApp has already made this call; it is here for a caller that sets up
  // the screens alone.
  registerModules();

  // The book engine's scenes; a book scene's `type` names one as "core.booksystem.scenes." + type.
  registerScreen<LoadingScene>(scenes);
  // For example, a `type` of "bookscene" asks for "core.booksystem.scenes.bookscene".
  registerScreen<BookScene>(scenes);
  // The editor's screens are registered whether or not editing is on: startApp makes the Config
  // later, so there is no setting to ask yet.
  registerScreen<EditorScene>(scenes);
  registerScreen<NameInputOverlay>(scenes);
  registerScreen<SceneBrowser>(scenes);
  registerScreen<MemoryScene>(scenes);
  registerScreen<OneByOnePuzzleScene>(scenes);
  registerScreen<SimpleBucketsScene>(scenes);
  registerScreen<ActionsCreatorOverlay>(scenes);

  // The app shell.
  registerScreen<BuildInItemsScene>(scenes);
  registerScreen<VrkSplashScene>(scenes);
  registerScreen<LicenseSplashScene>(scenes);
  registerScreen<MainMenuScene>(scenes);
  registerScreen<BookCoverScene>(scenes);
  registerScreen<CoverScene>(scenes);
  registerScreen<LanguageReloadScene>(scenes);
  registerScreen<ChooseLanguageOverlay>(scenes);
  registerScreen<ParentsAreaScene>(scenes);
  registerScreen<DownloadOverlay>(scenes);

  // The game menus and the popups around games.
  registerScreen<BookActivitiesScene>(scenes);
  registerScreen<BoardGamesMenuScene>(scenes);
  registerScreen<ChooseGameLevelPopup>(scenes);
  registerScreen<GameCompletedPopup>(scenes);
  registerScreen<GamePopup>(scenes);
  registerScreen<GenericPopup>(scenes);
  registerScreen<CameraPopup>(scenes);
  registerScreen<CreditsPopup>(scenes);

  // The marketing popups.
  registerScreen<SharedMoreAppsPopup>(scenes);
  // Platform and ad settings play no part here; choosing which of these popups to open is left to
  // the code that opens them.
  registerScreen<PerPlatformMoreAppsPopup>(scenes);
  registerScreen<CrossPromotionBannerPopup>(scenes);
  registerScreen<SingleBannerPopup>(scenes);

  // The memory card game.
  registerScreen<MemoryScreen>(scenes);
  // MemoryScreen is not the MemoryScene registered with the book engine's scenes above.
  registerScreen<MemoryLevelPopup>(scenes);
  registerScreen<MemoryFinishedPopup>(scenes);
  // The suspend listener in startApp compares the current scene with "scenes.paintgame.paint", so
  // renaming that screen would stop it from being left on suspend.
  registerScreen<PaintScreen>(scenes);

  // The jigsaw puzzle game.
  registerScreen<ChoosePuzzle>(scenes);
  registerScreen<PuzzleLevelPopup>(scenes);
  registerScreen<PuzzleCreator>(scenes);
  // The same listener leaves "scenes.puzzlegame.puzzle" for "scenes.puzzlegame.choosepuzzle"; both
  // strings have to follow a renaming of these screens.
  registerScreen<PuzzleScreen>(scenes);
  registerScreen<FinishPuzzlePopup>(scenes);
}

}  // namespace nolu
