#pragma once
// The tile solitaire: 64 tiles in four floors; the child removes pairs of free tiles that show
// the same picture until the board is empty. The pictures are dealt at random, so a deal can
// run out of pairs: the game then says "No more movements" and deals all 64 anew. The rules and
// the layout live in tilesolitairerules.h.
//
// The message screen darkens the whole screen and takes the taps while it shows, so the tiles
// under it neither flash nor snap. Tiles are named "tile" + id for the runner.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/booksystem/scenegames/boardgames/gameabstract.h"
#include "core/booksystem/scenegames/boardgames/tilesolitairerules.h"

namespace nolu {

class Mahjong : public GameAbstract {
 public:
  static constexpr const char* kModule = "boardgames.mahjong";
  static constexpr double kTileSize = 128.8, kIconWidth = 82.6, kIconHeight = 83.3, kIconShift = 4.9;
  static constexpr double kFlashMs = 300, kCheckMs = 500, kCompletedMs = 500, kRedealMs = 3500;
  static constexpr double kBoardX = 666, kBoardY = 480;

  struct Token {
    pf::GroupPtr group;
    std::shared_ptr<pf::Image> base, picture;
    int pId = 0, pIcon = 0;
    pf::ListenerId tap = 0;
  };
  using TokenPtr = std::shared_ptr<Token>;
  struct Colors {
    pf::Color normal{1, 1, 1, 1}, selected{0.6f, 0.8f, 1, 1}, wrong{1, 0.5f, 0.5f, 1};
  };

  Mahjong();
  ~Mahjong() override;

  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  void nextIteration() override;
  void destroy() override;

  // Inner operations (public for the tests and the runner).
  void resetBoard();
  void destroyBoard();
  void nextTurn();
  void hilightCandidates();
  bool isCandidate(int id) const;
  std::optional<std::pair<int, int>> checkPairs() const;
  void onTapToken(int id);
  void resetListeners();
  void checkEndGame();
  void showNoMoreMovementsScreen();
  void changeTokenColor(int id, pf::Color tint, double delayMs = 0);
  tilesolitaire::OnBoard onBoard() const;
  int tilesLeft() const;
  bool messageShown() const { return pNoMoreMovementsScreen && pNoMoreMovementsScreen->isVisible; }

  const std::vector<tilesolitaire::TileRecord>* pMap = nullptr;
  std::array<TokenPtr, tilesolitaire::kTiles + 1> pTokens;
  pf::GroupPtr pBoardGroup;
  TokenPtr pSelectedToken;
  Colors pColors;
  pf::GroupPtr pNoMoreMovementsScreen;
  games::Stars stars;
  // The next deal's pictures by layout order, for tests; empty: a random deal.
  std::vector<int> nextDeal;

 private:
  void tapNotFree(int id);
  std::array<int, tilesolitaire::kTiles + 1> pictures() const;
};

}  // namespace nolu
