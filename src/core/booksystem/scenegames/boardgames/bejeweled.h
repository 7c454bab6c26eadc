#pragma once
// Match-three against the clock: swap two neighbouring gems so that three or more of a kind line
// up; the runs vanish, the gems above fall, new ones drop in and the runs the falls make vanish in
// turn. A level lasts 45 seconds and asks for 10 points more one per level; reaching it starts the
// next level at once. When a level's time runs out the game is over and reports its score.
//
// The rules live in matchthree.h; this is their pictures, touches and timing. The level number
// is the base's rounds.pIteration, and rounds.pGameFinished is set once the time has run out.
// Gems are named "gem" + row + "_" + column after the cell they rest in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/boardgames/gameabstract.h"
#include "core/booksystem/scenegames/boardgames/matchthree.h"
#include "core/libs/instructions/drag.h"

namespace nolu {

class ProgressBar;
class SimpleTextItem;

class Bejeweled : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.bejeweled";
  static constexpr double kGemWidth = 74, kGemHeight = 77;
  static constexpr int kLevelSeconds = 45;
  static constexpr int kPulseSeconds = 10;
  static constexpr double kTickMs = 1000;
  static constexpr double kSwapMs = 300, kFallMs = 800, kDropMs = 500, kNextStepMs = 600;
  static constexpr double kDropFrom = -150;  // where new gems start, above the top row's centre line
  static constexpr double kCompletedDelayMs = 2000;
  static constexpr double kMessageMs = 2000, kGameOverMessageMs = 5000;
  static constexpr double kBarX = 328, kBarY = 590;
  static constexpr int kHintShowings = 3;  // shown more often than this, the hint goes for good

  struct Gem {
    std::shared_ptr<pf::Image> image;
    int pId = 0;  // its kind
    int pRow = 0, pColumn = 0;
  };
  using GemPtr = std::shared_ptr<Gem>;

  Bejeweled();
  ~Bejeweled() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  bool hasCustomStartGame() const override { return true; }
  void customStartGame() override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  void showMessage(const std::string& text, double duration = kMessageMs);
  void updateTime();
  void updateScore(int points, bool reset = false);
  bool onGemTouch(GemPtr gem, pf::Event& e);
  void trySwap(GemPtr a, GemPtr b);
  void swap(const GemPtr& a, const GemPtr& b);
  void startExplosionCicle(const std::vector<matchthree::Group>& groups, int combo);
  std::vector<matchthree::Solution> getPuzzleSolutions();
  void generatePuzzle();
  // Lays a gem of each cell's kind on the board dealt (a cell of no kind, or of one beyond the
  // game's, gets a random one).
  void layBoard(const matchthree::Grid& kindsOfCells);
  GemPtr createRandomGem(int row, int column, int kind = 0);
  void destroyPuzzle();

  // The gem resting in a cell, or null.
  GemPtr gemAt(int row, int column) const;
  // A cell's centre in the board group, and in content coordinates.
  pf::Point cellPoint(int row, int column) const;
  pf::Point cellContentPoint(int row, int column) const;
  // The moves that make a run on the board as it stands (no hint is moved).
  std::vector<matchthree::Solution> solutions() const { return matchthree::getPuzzleSolutions(grid); }
  bool clockRunning() const { return pWatchTimer != 0; }
  bool timeIsUp() const { return timeUp_; }
  const std::string& timeText() const;
  const std::string& scoreText() const;

  int pRows = 8, pColumns = 8;
  double pSquareSize = 80;
  int kinds = 2;
  matchthree::Grid grid;                       // the kinds, in step with pPuzzle
  std::vector<std::vector<GemPtr>> pPuzzle;   // [row - 1][column - 1]
  pf::GroupPtr pBoardGroup;
  GemPtr pSelectedSquare;
  bool pAnimating = false;
  matchthree::Score score;
  int pTime = 0;
  pf::TimerId pWatchTimer = 0;
  std::unique_ptr<SimpleTextItem> pScoreText, pTimeText, pMessage;
  std::unique_ptr<ProgressBar> pProgressBar;
  std::vector<std::unique_ptr<SimpleTextItem>> pFloatingMessages;
  games::Stars stars;  // the bursts of removed gems, in board coordinates
  instructions::Drag* hint = nullptr;  // the base's pInstructions, while it lasts
  int pShowed = 0;
  int openingAttempts = 0;  // deals the last opening board took

 private:
  void buildBox(const XmlNodePtr& box, const char* bgName, const char* textId, std::unique_ptr<SimpleTextItem>& text);
  void placeGem(const GemPtr& gem, int row, int column);
  void glide(const GemPtr& gem, pf::Point to, double ms, double delay, std::function<void()> done);
  void noteSolutions(const std::vector<matchthree::Solution>& sols);
  void showComboText(const matchthree::Group& group, int combo);
  void stopClock();
  void cancelBoardTweens();
  pf::TweenId tween(const pf::ObjectPtr& obj, pf::TweenSpec spec);
  void forgetHint();
  double messageY_ = 0;
  bool timeUp_ = false;
  pf::TimerId cascadeTimer_ = 0, completionTimer_ = 0;
  std::vector<pf::TweenId> tweens_;  // the game's tweens: the board's, the message's, the clock's pulse
  std::vector<pf::TweenId> messageTweens_;
  pf::TweenId pulseTween_ = 0;
  XmlNodePtr floatingElement_;
};

}  // namespace nolu
