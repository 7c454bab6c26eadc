#pragma once
// One block of text wrapped to a width, in the app's language, with an optional drop shadow
// and an optional outline (four offset copies of the text in the outline colour).
#include <array>
#include <memory>
#include <string>

#include "core/booksystem/sceneitem.h"

namespace nolu {

class SimpleTextItem : public SceneItem {
 public:
  static constexpr double kShadowAlpha = 0.3;

  SimpleTextItem();
  ~SimpleTextItem() override;
  // The paths are not used; a null parent keeps the one the item has.
  pf::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcesPath,
                     pf::BaseDir baseDir, SceneItem* parent) override;
  // Shows another text (the outline follows it).
  void changeText(const std::string& text);
  // Text and shadow take the colour (components 0..1); the outline keeps its own.
  void setTextColor(double r, double g, double b);
  // Drops the drawn objects and builds again from pItemXML; the group and its listeners stay.
  // The shadow comes back only when the element asks for it, at its own distance (0 if none).
  void rebuild();
  // (Re)makes the outline above everything in the group; nothing without a stroke.
  void createStroke();
  void destroy() override;

  std::shared_ptr<pf::Text> pMultiLineText;
  std::shared_ptr<pf::Text> pMultiLineTextShadow;
  pf::GroupPtr pBorderGroup;
  std::string pTextAsString;
  pf::TextOptions pOptions;
  std::string pAlign = "center";
  std::string pFont = "system";
  double pFontSize = 14;
  std::array<double, 3> pColor{1, 1, 1};
  double pWidth = 500;
  int pShadow = 0;
  double pShadowDistance = 5, pShadowAngle = 90;
  double pStroke = 0;
  pf::Color strokeColor{0, 0, 0, 1};
  std::string pVerticalAlign = "top";
  double pLineHeight = 5, pRotation = 0;

 private:
  void readAttributes(const XmlNode& el);
  std::shared_ptr<pf::Text> makeText() const;
};

}  // namespace nolu
