// Counts a book gives its games, through every game module and scene type that reads one: -1, 0,
// 10^6, 2^31, 10^15 or "nan" is refused or capped, and said in one line naming the attribute; what
// the game then draws stays within what a screen shows, on a bounded advance of the engine clock.
// And the refusals of a book's game input that used to say nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bookfixture.h"
#include "core/booksystem/scenegames/learninggame.h"
#include "core/booksystem/scenegames/traceableshape.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/scenes/scenegame.h"
#include "support/xml.h"

namespace {

using booktest::writeFile;
using booktest::writePng;

// SetUp writes a wav for each of these three paths.
constexpr const char* kSounds =
    "<sound><completed>snd/completed.wav</completed><snap>snd/snap.wav</snap><gameok>snd/gameok.wav</gameok></sound>";
// Shared by the layouts whose answer is confirmed with a button.
constexpr const char* kCheck =
    "<checkbutton left='1000' top='600' width='100' height='100'><btnimage>check.png</btnimage></checkbutton>";
// Far below the 10^6 and more pictures an unbounded count would draw.
constexpr int kMostDrawn = 2000;

// Writes n evenly spaced places; a step of 0 gives a column or a row. For example 5, 150, 0, 100,
// 180 gives x 150 throughout and y 100, 280, 460, 640 and 820.
std::string positions(const char* tag, int n, int x0, int dx, int y0, int dy) {
  std::string s = std::string("<") + tag + ">";
  for (int i = 0; i < n; ++i)
    s += "<position x='" + std::to_string(x0 + dx * i) + "' y='" + std::to_string(y0 + dy * i) + "'/>";
  return s + "</" + tag + ">";
}

// ---- one small layout per game; @ stands for the value under test ----

std::string symmetric(const std::string& puzzle) {
  // The caller passes the puzzle's attributes, so one layout serves both counts, with @ in one and
  // a playable number in the other. Five places a side and six pictures leave room for the 3
  // objects that should play without a message.
  return std::string(kSounds) + positions("leftpositions", 5, 150, 0, 100, 180) +
         positions("rightpositions", 5, 1180, 0, 100, 180) +
         "<objects objectspath='objects/' objectsnum='6' width='100' height='100'/>"
         "<solutioncell left='666' top='480' width='140' height='140'>cell.png</solutioncell>" + kCheck +
         "<puzzles><puzzle " + puzzle + "/></puzzles>";
}
std::string silhouettes() {
  std::string objs;
  // Four objects for four places, one more than the 3 the quiet case asks for.
  for (int k = 1; k <= 4; ++k)
    objs += "<object><original width='200' height='100'>apple.png</original><silouette width='200' height='100'>pear.png"
            "</silouette></object>";
  return std::string(kSounds) + positions("objectspositions", 4, 200, 300, 850, 0) + "<objects>" + objs +
         "</objects><silouette initialx='1250' initialy='100' finalx='666' finaly='350'/>"
         "<puzzles><puzzle numobjects='@'/></puzzles>";
}
std::string coordinates(const std::string& puzzle) {
  // Rows, columns and number of objects all come from the caller, who puts @ in one of them and
  // fixes the other two, so a message can be traced to a single attribute.
  return std::string(kSounds) +
         "<board width='100' height='100' maxwidth='400' maxheight='400' left='300' top='334' fontsize='40'>box.png</board>" +
         positions("initialpositions", 4, 900, 0, 100, 120) +
         "<objects><item width='60' height='60'>apple.png</item><item width='60' height='60'>pear.png</item>"
         "<item width='60' height='60'>card.png</item></objects>" + kCheck + "<puzzles><puzzle " + puzzle + "/></puzzles>";
}
std::string containers(const std::string& kind) {
  // Here the counts sit on the object inside the puzzle, not on the puzzle element, so `kind` is
  // placed there.
  return std::string(kSounds) + positions("statementpositions", 3, 100, 100, 100, 0) +
         positions("solutionpositions", 3, 500, 100, 400, 0) + kCheck + "<puzzles><puzzle><object " + kind +
         " left='100' top='550' width='60' height='60'><file>apple.png</file></object></puzzle></puzzles>";
}
std::string squarePuzzle() {
  // The puzzle gives `rows` alone; no columns are written.
  return std::string(kSounds) +
         "<images imagesize='300' referencesize='120' masksize='50' mask='mask.png' left='400' top='330' "
         "referenceleft='900' referencetop='120'><image>bg1.png</image></images><cell>cell.png</cell>"
         "<piecestartposition x='900' y='600'/><pieceendposition x='900' y='400'/><puzzles><puzzle rows='@'/></puzzles>";
}
std::string mirrorDots(const std::string& puzzle) {
  // As with the coordinates, the caller puts @ in either rows or columns and keeps the other
  // playable.
  return std::string(kSounds) + kCheck +
         "<dots offset='100' leftgroupx='300' leftgroupy='300' rightgroupx='800' rightgroupy='300' maxwidth='400' "
         "maxheight='400'><dot width='80' height='80' left='200' top='600'>apple.png</dot>"
         "<dot width='80' height='80' left='350' top='600'>pear.png</dot></dots>"
         "<whitedot width='80' height='80'>slot.png</whitedot><puzzles><puzzle level='1' " + puzzle + "/></puzzles>";
}
std::string subtraction() {
  return std::string(kSounds) +
         "<solutionposition x='900' y='150'/><operatora left='200' top='150' fontsize='60' width='100'/>"
         "<operatorb left='400' top='150' fontsize='60' width='100'/><result left='0' top='0' fontsize='50' width='100'/>"
         "<solutionbuttons><item left='200' top='600' width='120' height='120'><file>card.png</file></item>"
         "<item left='400' top='600' width='120' height='120'><file>card.png</file></item></solutionbuttons>"
         "<puzzles><puzzle level='1' max='@'><item width='100' height='100'><file>apple.png</file></item>"
         "<itemcrossedout width='100' height='100'><file>pear.png</file></itemcrossedout></puzzle></puzzles>";
}
std::string tapping() {
  // The delay and the number of items on screen keep ordinary values, so the number of items to
  // complete is the only count under test.
  return std::string(kSounds) +
         "<progressbar width='400' height='40' startx='100' endx='700' starty='80'>slot.png</progressbar>"
         "<score left='1000' top='80' fontsize='40'/><mask>bg1.png</mask><objects>"
         "<item width='60' height='60' creationbox='300,400,300,400' endcoordinates='2000,2000' speed='0,0,0,0'>apple.png</item>"
         "<item width='60' height='60' creationbox='300,400,300,400' endcoordinates='2000,2000' speed='0,0,0,0'>pear.png</item>"
         "</objects><puzzles><puzzle level='1' numitemstocomplete='@' creationdelay='100' maxitemsonscreen='3'/></puzzles>";
}
std::string itemsCount() {
  return std::string(kSounds) + "<solutionimage left='800' top='200' width='200' height='160'>slot.png</solutionimage>"
         "<solutiontext left='400' top='200' fontsize='60'/>" + positions("statementpositions", 3, 200, 250, 500, 0) +
         "<countableitems><item width='40' height='40'>apple.png</item></countableitems>"
         "<puzzles><puzzle max='@'><base width='200' height='150'>card.png</base></puzzle></puzzles>";
}

// ---- the scene-type games: the inside of a scene element ----

constexpr const char* kSceneLayer =
    "<layer id='l'><item type='image' id='bg' left='666' top='480' width='1332' height='960'><file>bg.png</file></item></layer>";

// Five card pictures, against the four cards of the 2 by 2 grid that should play quietly. The file
// names are relative: `writeBook` puts a bg.png and a c.png in each scene's assets folder.
std::string memory(const std::string& grid) {
  std::string items;
  for (int k = 1; k <= 5; ++k) items += "<item width='100' height='100'><file>c.png</file></item>";
  return std::string(kSceneLayer) + "<memory " + grid + " cardwidth='110' cardheight='120' left='200' top='200'><carditems>" +
         items + "</carditems><cardfront width='100' height='110'><file>c.png</file></cardfront>"
         "<cardback width='100' height='110'><file>c.png</file></cardback></memory>";
}
// Five number pictures and five item places match the quiet `maxnumber` of 5. The places run from
// -40 to 40 in steps of 20.
std::string buckets(const std::string& maxnumber, const std::string& numbuckets) {
  std::string numbers, places;
  for (int k = 0; k < 5; ++k) {
    numbers += "<number left='0' top='-120' width='50' height='50'><file>c.png</file></number>";
    places += "<itemposition left='" + std::to_string(-40 + 20 * k) + "' top='10'/>";
  }
  return std::string(kSceneLayer) + "<game maxnumber='" + maxnumber +
         "'><creator left='50' top='300' width='200' height='200'><file>c.png</file></creator>"
         "<item width='40' height='40'><file>c.png</file></item><numbers>" + numbers + "</numbers><buckets numbuckets='" +
         numbuckets + "' startleft='500' starttop='600' xoffset='150' yoffset='0'><bucket><droparea width='200' "
         "height='160'><file>c.png</file></droparea><itempositions>" + places + "</itempositions></bucket></buckets></game>";
}

// Counts the object itself and everything nested below it, so a group with two plain children
// gives 3 and even an empty group gives 1.
int drawn(const pf::DisplayObject& o) {
  int n = 1;
  if (auto* g = dynamic_cast<const pf::Group*>(&o))
    for (const auto& child : g->children()) n += drawn(*child);
  return n;
}

// Lines that name the attribute as a word: `rows "1e6" is out of...`, `rows 0 and columns 3: ...`.
int naming(const std::vector<std::string>& lines, const std::string& attribute) {
  int n = 0;
  for (const auto& line : lines) {
    // The space after the name keeps `max` from matching "maxnumber", and the test for a letter
    // before it keeps `rows` from matching "arrows". A rejected match moves the search on by one
    // character, since a proper one may follow in the same line.
    for (std::size_t at = line.find(attribute + " "); at != std::string::npos; at = line.find(attribute + " ", at + 1))
      if (at == 0 || !std::isalpha(static_cast<unsigned char>(line[at - 1]))) {
        // One match settles the line: lines are counted, not mentions, so a message that names the
        // attribute twice still counts once.
        ++n;
        break;
      }
  }
  return n;
}

// The search goes on after the inserted text, so the loop ends even if the value itself contained
// an @.
std::string replaced(std::string text, const std::string& value) {
  for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + value.size()))
    text.replace(at, 1, value);
  return text;
}

// The whole app runs over temporary files, and a game is played in one of two ways: `playModule`
// builds a game module on a layer of its own, while `playScene` opens a scene through the book
// manager and so needs `writeBook` first. Both return how many objects are drawn after a fixed
// stretch of engine time.
class BookNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    env = std::make_unique<nolu::testing::AudioEngine>();
    res = env->dir("resource");
    // Every picture the layouts name has to exist, so that what a test sees comes from the count
    // and not from a missing file. The two under shapes/ are for the tracing shape.
    for (const char* f : {"apple", "pear", "card", "slot", "check", "cell", "box", "bg1", "mask", "point", "end",
                          "shapes/maskband", "shapes/placeholders/band"})
      writePng(res / (std::string(f) + ".png"));
    for (int k = 1; k <= 6; ++k) writePng(res / ("objects/object" + std::to_string(k) + ".png"));
    for (const char* s : {"completed", "snap", "gameok"}) env->wav(std::string("snd/") + s + ".wav", 100);
    pf::LaunchOptions o;
    o.locale = "en_US";
    // Pictures and sounds are on disk before the app starts; the advance then gets its first
    // screen up before any test adds a game.
    nolu::startApp(o);
    pf::engine().advance(1000);
  }
  // The app stops while its engine and folders still exist; only then does `env` go.
  void TearDown() override {
    nolu::stopApp();
    env.reset();
  }
  // A game module on a layer of the stage, its first round started and played on for 3 s.
  int playModule(const std::string& module, const std::string& inner) {
    // The layer belongs to this call, so each case starts with a new game and nothing is carried
    // over from the case before.
    nolu::SceneLayer layer;
    auto g = layer.build(nolu::testing::xml("<layer><item type='game' id='g' gamemodule='" + module +
                                            "' left='666' top='480' iterations='2'>" + inner + "</item></layer>"),
                         "numbers", nullptr, "");
    pf::engine().stage()->insert(g);
    auto* game = dynamic_cast<nolu::LearningGame*>(layer.getItemById("g"));
    EXPECT_NE(game, nullptr) << module;
    // EXPECT_NE records a failure but does not return, so the pointer is tested again before it is
    // used.
    if (game) game->startGame2(1);
    pf::engine().advance(3000);
    // Counted before `destroy`, which takes the layer down.
    const int n = drawn(*g);
    layer.destroy();
    return n;
  }
  // A book of scene-type game scenes, written and loaded at once.
  void writeBook(const std::vector<std::pair<std::string, std::string>>& scenes) {
    // Each pair is a scene's id and its complete scene element; the id is used only to place the
    // pictures, so it has to match the one inside the element.
    std::string xml = "<?xml version='1.0'?><book id='bk'><scenes>";
    for (const auto& [id, inside] : scenes) {
      xml += inside;
      writePng(res / "bk" / id / "assets" / "bg.png");
      writePng(res / "bk" / id / "assets" / "c.png");
    }
    // A later call overwrites the same file and loads it in place of the earlier book.
    writeFile(res / "bk" / "scenes.xml", xml + "</scenes></book>");
    nolu::gBookManager->loadFromFile("scenes.xml", "bk/", pf::BaseDir::Resource);
  }
  // Opens a book scene as a child would and plays on for 2 s.
  int playScene(const std::string& id) {
    nolu::gBookManager->gotoScene(id);
    auto& sm = pf::engine().scenes();
    // All three conditions are needed: the scene of the case before is also a SceneGame, so the
    // type alone would accept it, and during a transition the new scene is not fully up yet.
    const auto shown = [&] {
      return dynamic_cast<nolu::SceneGame*>(sm.currentScene()) && !sm.inTransition() &&
             nolu::gBookManager->getCurrentSceneName().value_or("") == id;
    };
    // At most 200 frames, so a scene that does not open fails the check below instead of hanging
    // the run.
    for (int i = 0; i < 200 && !shown(); ++i) pf::engine().stepFrame();
    EXPECT_TRUE(shown()) << id;
    pf::engine().advance(2000);
    // Asked for again after the advance rather than kept from before it, as two seconds of play
    // have passed. Without a scene or a view the result is 0, which the caller's check for more
    // than 0 turns into a failure.
    auto* scene = sm.currentScene();
    return scene && scene->view ? drawn(*scene->view) : 0;
  }

  std::unique_ptr<nolu::testing::AudioEngine> env;
  std::filesystem::path res;
};

// Each of the 18 rows is run with its quiet value and the six values below, 126 cases in all. The
// cases are collected first because the scene types need their whole book written before any of
// them can be opened.
TEST_F(BookNumbers, EveryCountIsRefusedOrCappedAndSaidOnce) {
  struct Row {
    const char* name;       // a game module, or a scene type ("scene:memory")
    const char* attribute;  // the count under test, at @
    std::string xml;        // the module's inner XML, or the scene element
    const char* fine;       // a value the layout plays without a word
    bool zeroPlays;         // 0 is a count this attribute takes
  };
  const std::vector<Row> rows = {
      {"matchsymmetricobjects", "numobjects", symmetric("numobjects='@' numsolutions='1'"), "3", false},
      {"matchsymmetricobjects", "numsolutions", symmetric("numobjects='3' numsolutions='@'"), "1", false},
      {"silouettes", "numobjects", silhouettes(), "3", false},
      {"placeincoordinates", "rows", coordinates("rows='@' columns='3' numobjects='2'"), "2", false},
      {"placeincoordinates", "columns", coordinates("rows='2' columns='@' numobjects='2'"), "3", false},
      {"placeincoordinates", "numobjects", coordinates("rows='2' columns='3' numobjects='@'"), "2", false},
      {"sameobjectsincontainers", "min", containers("min='@' max='2'"), "1", true},
      {"sameobjectsincontainers", "max", containers("min='1' max='@'"), "2", true},
      {"onebyonesquarepuzzle", "rows", squarePuzzle(), "2", false},
      {"simetrycolordots", "rows", mirrorDots("rows='@' columns='3'"), "2", false},
      {"simetrycolordots", "columns", mirrorDots("rows='2' columns='@'"), "3", false},
      {"substractionwithimages", "max", subtraction(), "5", false},
      {"tapmovingobjects", "numitemstocomplete", tapping(), "5", false},
      {"additionanditemscount", "max", itemsCount(), "6", false},
      {"scene:memory", "rows", memory("rows='@' columns='2'"), "2", false},
      {"scene:memory", "columns", memory("rows='2' columns='@'"), "2", false},
      {"scene:simplebuckets", "maxnumber", buckets("@", "3"), "5", false},
      {"scene:simplebuckets", "numbuckets", buckets("5", "@"), "3", false},
  };
  // These fail in different ways: 1e6 fits an int but is far too many, 2147483648 is one more than
  // a signed 32-bit int can hold, 1e15 is far past it, and "nan" passes any range check written as
  // a plain "less than" or "greater than" test.
  const std::vector<std::string> values = {"-1", "0", "1e6", "2147483648", "1e15", "nan"};

  // The scene cases in one book, one scene each.
  struct Case {
    // Points into `rows`, which is const and outlives the cases.
    const Row* row;
    std::string value, sceneId;
  };
  std::vector<Case> cases;
  std::vector<std::pair<std::string, std::string>> scenes;
  for (const auto& row : rows)
    for (const std::string& v : [&] {
           // The quiet value goes in front of the six, so a row whose layout itself is broken
           // fails on its first case.
           auto all = values;
           all.insert(all.begin(), row.fine);
           return all;
         }()) {
      // An empty scene id marks a game module; the scene rows get theirs below.
      Case c{&row, v, ""};
      const std::string name = row.name;
      // Searching backwards from position 0 makes this a test for the prefix. Cutting off its six
      // characters leaves the scene type: "scene:memory" becomes "memory".
      if (name.rfind("scene:", 0) == 0) {
        // Numbered by the scenes collected so far, not by the cases, so ids run without gaps from
        // s1 to s28: four rows of seven values.
        c.sceneId = "s" + std::to_string(scenes.size() + 1);
        scenes.push_back({c.sceneId, "<scene id='" + c.sceneId + "' type='" + name.substr(6) + "'>" +
                                         replaced(row.xml, v) + "</scene>"});
      }
      cases.push_back(c);
    }
  // Loaded before the loop makes its first capture, so lines printed while reading the book are
  // not counted against a case.
  writeBook(scenes);

  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row->name) + " " + c.row->attribute + "=" + c.value);
    // A new capture for each case, made before play starts, so only this case's lines are counted.
    pf::PrintCapture log;
    // A module gets its value put in here; a scene already had it when the book was written.
    const int objects = c.sceneId.empty() ? playModule(c.row->name, replaced(c.row->xml, c.value)) : playScene(c.sceneId);
    // Gathered only for the failure message, to show what was printed instead.
    std::string printed;
    for (const auto& line : log.lines()) printed += "\n  " + line;
    // A refused count must still leave something on screen, and a huge one must not show up in the
    // number drawn.
    EXPECT_GT(objects, 0);
    EXPECT_LE(objects, kMostDrawn);
    // Zero is quiet only where the row allows it: `min` at 0 must print nothing about `min`, while
    // `rows` at 0 must be named in exactly one line.
    const bool silent = c.value == c.row->fine || (c.value == "0" && c.row->zeroPlays);
    EXPECT_EQ(naming(log.lines(), c.row->attribute), silent ? 0 : 1) << printed;
  }
}

// Game input that cannot be played says why in one line.
TEST_F(BookNumbers, RefusalsSayWhy) {
  // Three scenes, each with one fault: no card pictures, a puzzle with a base but no pieces, and a
  // picture path that climbs out of the scene's assets folder, since
  // bk/leaves/assets/../../apple.png comes to bk/apple.png.
  writeBook({
      {"nopictures", "<scene id='nopictures' type='memory'>" + std::string(kSceneLayer) +
                         "<memory rows='2' columns='2' cardwidth='110' cardheight='120' left='200' top='200'>"
                         "<cardfront width='100' height='110'><file>c.png</file></cardfront>"
                         "<cardback width='100' height='110'><file>c.png</file></cardback></memory></scene>"},
      {"nopieces", "<scene id='nopieces' type='onebyonepuzzle'>" + std::string(kSceneLayer) +
                       "<puzzles><puzzle initx='1100' inity='300'><base left='200' top='200' width='400' height='400'>"
                       "<file>c.png</file></base></puzzle></puzzles></scene>"},
      {"leaves", "<scene id='leaves' type='memory'><layer id='l'><item type='image' id='bg' left='666' top='480' "
                 "width='100' height='100'><file>../../apple.png</file></item></layer></scene>"},
  });
  struct Case {
    const char* name;
    // A callable, so that the playing happens inside the loop, after that case's capture is in
    // place.
    std::function<void()> play;
    const char* said;
  };
  // The results of `playScene` are dropped, but its own check still applies: a scene whose game is
  // refused must open all the same.
  const std::vector<Case> cases = {
      {"memory without card pictures", [this] { playScene("nopictures"); }, "need as many pictures, the scene has 0"},
      {"one-piece puzzle without pieces", [this] { playScene("nopieces"); }, "a puzzle has no pieces"},
      {"a picture outside its book", [this] { playScene("leaves"); }, "outside its folder refused: bk/leaves/assets/../../apple.png"},
      {"a tracing shape without paths",
       [this] {
         // The stream is a temporary, closed at the end of this statement, so the file is complete
         // when the shape reads it. The JSON is valid and its mask exists, which leaves the empty
         // list of paths as the reason to refuse.
         std::ofstream(res / "shapes" / "band.json") << R"({"mask":"maskband.png","paths":[]})";
         nolu::TraceableShape shape(nolu::testing::xml("<shape id='band' width='200' height='200'/>"), "shapes/",
                                    nolu::testing::xml("<referencepoints><progresspoint width='30' height='30'>point.png"
                                                       "</progresspoint><endpoint>end.png</endpoint></referencepoints>"),
                                    "", pf::BaseDir::Resource);
         shape.init();
         // Checked after `init`, so the refusal shows in the shape's state as well as in the log.
         EXPECT_FALSE(shape.canStart());
       },
       "no paths: the shape cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pf::PrintCapture log;
    c.play();
    int saying = 0;
    // Other lines may be printed as well; the expected words must appear in exactly one, so a
    // reason repeated on a second line fails too.
    for (const auto& line : log.lines()) saying += line.find(c.said) != std::string::npos ? 1 : 0;
    std::string printed;
    for (const auto& line : log.lines()) printed += "\n  " + line;
    EXPECT_EQ(saying, 1) << printed;
  }
}

}  // namespace
