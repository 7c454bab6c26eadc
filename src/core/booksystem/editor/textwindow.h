#pragma once
// The editor window of the selected text item (a simple text or a foldable text): its words per
// language, font, size, box, outline, shadow and colours. Every edit goes at once into the
// item's text element (the simple text's own element, the foldable text's `paragraph`) in the
// book document held in memory, and the item is redrawn; only the editor's save writes the file.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/editor/editorwindow.h"
#include "platform/geometry.h"

namespace nolu {

class DropDown;
class TextFieldItem;

class TextWindow : public EditorWindow {
 public:
  static constexpr const char* kLayout = "resource/editor/textwindow/textwindow.xml";
  static constexpr const char* kResources = "resource/editor/";
  static constexpr const char* kNoItem = "No text item selected.";
  static constexpr double kX = 400, kY = 400, kWidth = 384;

  struct Tab {
    pf::GroupPtr group;
    std::shared_ptr<pf::Image> pSelected, pUnselected;
    std::shared_ptr<pf::Text> pText;
    std::string pLanguage;
    XmlNodePtr pXMLTranslation;
  };

  explicit TextWindow(EditorHost* host);
  ~TextWindow() override;

  void build() override;
  void selectItem(SceneItem* item) override;
  // Hidden: the window's fields and text box give up the keyboard focus (their edit ends).
  void toggleTextFields(bool visible) override;
  void destroy() override;
  // Empties the window: no tabs, both squares transparent, the fields "-", no text.
  void resetWindow();

  // Tabs count from 1; an index without a tab does nothing.
  void selectTab(int index);
  std::optional<int> getTabIdFromLanguage(const std::string& language) const;
  // On the selected item's text element: none removes the attribute; a new one goes last; an
  // existing one keeps its place.
  void modifyXML(const std::string& name, const std::optional<std::string>& value);
  void onTextFieldInput(pf::Event& event, const std::string& attribute);
  void onEditTextArea();
  void onEditText(pf::Event& event);
  void onChangeColor();
  void onChangeStrokeColor();
  void changeColor(double r, double g, double b, double a);
  void changeStrokeColor(double r, double g, double b, double a);

  // The element the window edits, or null.
  XmlNodePtr textElement() const;

  std::unique_ptr<SceneLayer> pSceneLayer;
  pf::GroupPtr pNoItemsGroup;
  SceneItem* pSelectedItem = nullptr;
  std::vector<XmlNodePtr> pXMLTranslations;
  std::vector<Tab> pTabs;
  int pSelectedTab = 0;  // from 1; 0: none
  std::string pLastSelectedLanguage;
  TextFieldItem *pFontTextField = nullptr, *pFontSizeTextField = nullptr, *pWidthTextField = nullptr,
                *pHeightTextField = nullptr, *pStrokeTextField = nullptr, *pShadowDistanceTextField = nullptr,
                *pShadowAngleTextField = nullptr;
  std::unique_ptr<DropDown> pAlignDropDown;
  std::shared_ptr<pf::Rect> pColorRectangle, pStrokeColorRectangle;
  std::shared_ptr<pf::Text> pFakeTextArea;
  std::shared_ptr<pf::TextField> pTextArea;

 private:
  std::vector<TextFieldItem*> fields() const;
  void endEditing();
  void createTabs();
  void createTab(const XmlNodePtr& translation, int index);
  void pickColor(const char* attribute, pf::Color itemDefault, void (TextWindow::*change)(double, double, double, double));
  void writeColor(const char* attribute, std::shared_ptr<pf::Rect>& square, double r, double g, double b);
  void redrawItem();
  void showText(const std::string& text);
  pf::Color defaultColor() const;

  bool pickerOpen_ = false;
};

}  // namespace nolu
