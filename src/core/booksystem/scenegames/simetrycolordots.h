#pragma once
// Mirror colour dots: a model grid of coloured dots and, beside it, white cells laid out as its
// mirror image. The child drags copies of palette dots onto the cells and presses the check
// button; the round is won when every cell holds the colour of the dot it mirrors.
#include <vector>

#include "core/booksystem/booknumber.h"
#include "core/booksystem/scenegames/learninggame.h"

namespace nolu {

class SimetryColorDots : public LearningGame {
 public:
  static constexpr double kSnapRadius = 150;
  static constexpr double kReturnMs = 200;
  // Rows and columns of a grid: past this the dots, fitted to the grid's area, are specks.
  static constexpr int kMaxSide = 10;

  SimetryColorDots();

  // Colour numbers from 1, row by row: the mirror cell of row r, column c expects the model dot
  // of row r, column `columns` + 1 − c counted from the left.
  static std::vector<int> mirrorOf(const std::vector<int>& model, int rows, int columns);
  // The scale that fits a w × h grid into maxW × maxH; never above 1.
  static double fitScale(double w, double h, double maxW, double maxH);
  // A grid's rows or columns, 1 to kMaxSide.
  static int gridSide(const XmlNode& puzzle, const char* name, const SayLine& say = nullptr);

  struct Cell {
    pf::ObjectPtr picture;
    int solution = 0;
    pf::ObjectPtr dot;  // the copy lying on it
  };
  struct Copy {
    pf::ObjectPtr picture;
    int colour = 0;
    pf::Point origin;
    int cell = -1;  // index into pWhiteDots, -1 when loose
  };
  pf::GroupPtr pLeftGroup, pRightGroup;
  std::vector<pf::ObjectPtr> pDots;
  std::vector<Cell> pWhiteDots;
  std::vector<pf::ObjectPtr> pMenu;
  std::vector<std::shared_ptr<Copy>> pCreatedDots;
  double scale = 1;

  void checkResult() override;

 protected:
  std::vector<std::string> soundNames() const override { return {"completed", "snap"}; }
  bool honoursRandom() const override { return true; }
  void buildFixedParts() override;
  bool isPlayable(const XmlNode& puzzle, bool report) const override;
  void buildRound(const XmlNode& puzzle) override;
  void clearRound() override;

 private:
  void makeCopy(int colour, const pf::Event& e);
  void onCopyTouch(const std::shared_ptr<Copy>& copy, pf::Event& e);
  void dropCopy(const std::shared_ptr<Copy>& copy);
  void sendBack(const std::shared_ptr<Copy>& copy);
  std::vector<XmlNodePtr> colours_;
  XmlNodePtr dotsXML_, whiteXML_;
};

}  // namespace nolu
