#include "scenes/paintgame/paintmenu.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/elasticbutton.h"
#include "core/booksystem/sceneitems/picture.h"
#include "platform/backdrop.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "scenes/paintgame/paintcanvas.h"
#include "util/booknumber.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {

constexpr const char* kTag = "[Paint Menu] - ";

bool consume(pf::Event&) { return true; }

double attrOf(const XmlNode* el, std::string_view name, double def = 0) {
  return el ? numberAttrIn(*el, name, def, -booklimits::kMaxCoordinate, booklimits::kMaxCoordinate) : def;
}

bool drawsNothing(const std::string& type) { return type == "paper" || type == "stickers"; }

}  // namespace

PaintMenu::PaintMenu(PaintCanvas* canvas, std::string resourcesPath, pf::BaseDir baseDir)
    : pCanvas(canvas), pResourcesPath(std::move(resourcesPath)), pBasePath(baseDir) {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "toolsbar";
  pOpenButton = pf::newGroup();
  pOpenButton->name = "openbuttongroup";
  pOptionButtons = pf::newGroup();
  pOptionButtons->name = "optionbuttons";
}

PaintMenu::~PaintMenu() { destroy(); }

pf::GroupPtr PaintMenu::image(const std::string& id, const XmlNode& el, pf::Group* parent) {
  auto g = pf::newGroup(parent);
  g->name = id;
  g->anchorChildren = true;
  loadPicture(g.get(), el, pResourcesPath, pBasePath, el.attrOr("blend", "normal"));
  g->x = attrOf(&el, "left");
  g->y = attrOf(&el, "top");
  return g;
}

pf::GroupPtr PaintMenu::button(const std::string& id, const XmlNode& el, pf::Group* parent,
                               std::function<void()> onPress) {
  auto item = std::make_unique<ElasticButton>();
  auto g = item->build(id, el.ptr(), pResourcesPath, pBasePath);
  if (!g) return nullptr;
  g->name = id;
  g->x = attrOf(&el, "left");
  g->y = attrOf(&el, "top");
  item->setCallback(std::move(onPress));
  parent->insert(g);
  buttons_.push_back(std::move(item));
  return g;
}

PaintMenu::Tool* PaintMenu::tool(int index) {
  return index >= 1 && index <= static_cast<int>(pTools.size()) ? &pTools[static_cast<std::size_t>(index - 1)] : nullptr;
}

void PaintMenu::build(const XmlNodePtr& tools, pf::Group* looseParent) {
  looseParent_ = looseParent;
  if (!tools) {
    pf::print(std::string(kTag) + "Error: the layout has no tools");
    return;
  }
  const auto& display = pf::engine().display();
  const double contentHeight = display.contentHeight;
  // 1. Strokes never start under the bar.
  scope.addEventListener(pDisplayGroup, "touch", consume);
  // 2. The open button.
  if (auto el = tools->child("openbutton")) {
    auto img = image("openbutton", *el, pOpenButton.get());
    img->x = img->y = 0;
    pOpenButton->x = pOpenButton->width() / 2 + gWideScreenCorrection;
  }
  pOpenButton->y = contentHeight - gYOffset - 70;
  scope.addEventListener(pOpenButton, "tap", [this](pf::Event&) {
    playSoundHandler("snap");
    toggleMenu();
    return true;
  });
  scope.addEventListener(pOpenButton, "touch", consume);
  // 3. The bar.
  double barHeight = 0;
  if (auto el = tools->child("background")) {
    auto bg = image("toolsbg", *el, pDisplayGroup.get());
    pf::swallowTouches(scope, bg);
    barHeight = numberAttrIn(*el, "height", 0, 0, booklimits::kMaxSize);
  }
  pToolsBarY = contentHeight - gYOffset - barHeight / 2;
  pToolsBarHiddenY = pToolsBarY + barHeight;
  pDisplayGroup->x = attrOf(tools.get(), "left") + gWideScreenCorrection;
  pDisplayGroup->y = pToolsBarHiddenY;
  // 4. The options panel.
  if (auto el = tools->child("optionsbackground")) {
    pOptionsBackground = image("optionsBg", *el, pDisplayGroup.get());
    optionsPanel.obj = pOptionsBackground;
    optionsPanel.pShowingY = attrOf(el.get(), "top");
    optionsPanel.pHiddenY = optionsPanel.pShowingY + numberAttrIn(*el, "height", 0, 0, booklimits::kMaxSize);
    pOptionsBackground->y = optionsPanel.pHiddenY;
  }
  // 5. The tools.
  const auto toolElements = tools->childList("tool");
  pTools.resize(toolElements.size());
  pOpenButtonTools.resize(toolElements.size());
  for (std::size_t i = 0; i < toolElements.size(); ++i) buildTool(static_cast<int>(i) + 1, toolElements[i]);
  // The layout must give the default tool, the bucket and their third colours.
  auto colours = [this](int i) { return tool(i) ? static_cast<int>(tool(i)->options.size()) : 0; };
  if (pTools.size() < static_cast<std::size_t>(kBucketTool) || colours(kDefaultTool) < kDefaultOption ||
      colours(kBucketTool) < kDefaultOption)
    pf::print(std::string(kTag) + "Error: the layout needs five tools and three colours on the third and the fifth; "
              "the menu goes without what is missing");
  // 6. The bucket waits for a colouring page.
  setBucketEnabled(false);
  // 7. The default tool and colour; the bar hides.
  if (Tool* t = tool(kDefaultTool)) {
    if (pCanvas && !drawsNothing(t->pType)) pCanvas->setBrushType(t->pType);
    if (static_cast<int>(t->options.size()) >= kDefaultOption) {
      pCurrentOption = t->options[kDefaultOption - 1];
      chooseOption(pCurrentOption);
    }
  }
  // 8. The brush sizes.
  if (auto sizes = tools->child("brushsizebuttons")) {
    int j = 0;
    for (const auto& el : sizes->childList("brushsizebutton")) {
      ++j;
      BrushSize b;
      b.pId = j;
      b.pValue = numberAttrIn(*el, "value", 1, 0.05, 20);
      auto placed = [&](const XmlNodePtr& part, const std::string& id, Riser& r) {
        pf::GroupPtr g = part ? image(id, *part, pDisplayGroup.get()) : pf::newGroup(pDisplayGroup.get());
        const double top = attrOf(part.get(), "top");
        r.obj = g;
        r.pShowingY = optionsPanel.pShowingY + top;
        r.pHiddenY = optionsPanel.pHiddenY + top;
        g->y = r.pHiddenY;
        return g;
      };
      b.pButton = placed(el->child("button"), "brushbutton" + std::to_string(j), b.button);
      b.pSelectedButton = placed(el->child("buttonselected"), "brushselbutton" + std::to_string(j), b.selected);
      b.pSelectedButton->isVisible = false;
      const int id = j;
      scope.addEventListener(b.pButton, "tap", [this, id](pf::Event&) {
        selectBrushSize(id);
        return true;
      });
      pBrushSizeButtons.push_back(std::move(b));
    }
  }
  // 9. What slides out from behind the bar lies behind it.
  if (auto* bg = pDisplayGroup->numChildren() ? pDisplayGroup->childAt(0).get() : nullptr; bg && bg->name == "toolsbg")
    pDisplayGroup->toFront(bg);
  for (auto& t : pTools) {
    if (t.pButton) pDisplayGroup->toFront(t.pButton.get());
    if (t.pSelectedButton) pDisplayGroup->toFront(t.pSelectedButton.get());
  }
  // 10. The option buttons, each under its own id.
  pDisplayGroup->insert(pOptionButtons);
  if (auto el = tools->child("restartbutton")) button("restartbutton", *el, pOptionButtons.get(), [this] { onResetCanvas(); });
  if (auto el = tools->child("savebutton"))
    button("savebutton", *el, pOptionButtons.get(), [this] {
      if (pCanvas) pCanvas->saveCanvas();
    });
  const bool oem = gConfig && gConfig->pPlatform == "OEM";
  if (auto el = tools->child("sharebutton"); el && !oem)
    button("sharebutton", *el, pOptionButtons.get(), [this] {
      if (pCanvas) pCanvas->onShareCanvas();
    });
  pOptionButtons->y = pHidden ? pOptionButtons->height() : 0;
}

void PaintMenu::buildTool(int i, const XmlNodePtr& el) {
  Tool& t = pTools[static_cast<std::size_t>(i - 1)];
  t.pType = el->attrOr("type");
  const std::string id = "tool" + std::to_string(i);
  auto normal = el->child("button");
  t.pButton = normal ? image(id, *normal, pDisplayGroup.get()) : pf::newGroup(pDisplayGroup.get());
  t.pButton->data["pId"] = i;
  auto selected = el->child("buttonselected");
  t.pSelectedButton = selected ? image(id, *selected, pDisplayGroup.get()) : pf::newGroup(pDisplayGroup.get());
  t.pSelectedButton->isVisible = false;
  scope.addEventListener(t.pButton, "tap", [this, i](pf::Event&) {
    playSoundHandler("snap");
    chooseTool(i);
    return true;
  });
  if (auto options = el->child("options")) {
    t.hasOptions = true;
    t.optionsType = options->attrOr("type");
    t.pShowBrushSizes = static_cast<int>(numberAttrIn(*options, "showbrushsize", 0, 0, 1));
    if (t.optionsType == "vectorialbg") buildStrip(i, t, *options, false);
    else if (t.optionsType == "stickers") buildStrip(i, t, *options, true);
    else buildColourOptions(i, t, *options);
  } else if (t.pType != "paper" && normal) {
    auto icon = image("buttontool" + std::to_string(i) + "option", *normal, pOpenButton.get());
    icon->x = -3;
    icon->y = 15;
    icon->isVisible = false;
    icon->mask = std::make_shared<pf::Mask>();
    icon->mask->file = pResourcesPath + kMask;
    icon->mask->dir = pf::BaseDir::Resource;
    icon->mask->y = -15;
    pOpenButtonTools[static_cast<std::size_t>(i - 1)].push_back(icon);
  }
}

void PaintMenu::buildColourOptions(int i, Tool& t, const XmlNode& options) {
  const double left = attrOf(&options, "left"), step = attrOf(&options, "xoffset"), rise = attrOf(&options, "top");
  int j = 0;
  for (const auto& el : options.childList("option")) {
    ++j;
    auto o = std::make_shared<Option>();
    o->pType = options.attrOr("type");
    o->pValue = el->attrOr("value");
    o->pId = j;
    o->tool = i;
    o->image = image("tool" + std::to_string(i) + "option" + std::to_string(j), *el, pDisplayGroup.get());
    o->image->x = left + step * (j - 1);
    o->pShowingY = optionsPanel.pHiddenY + rise;
    o->pHiddenY = o->pShowingY + numberAttrIn(*el, "height", 0, 0, booklimits::kMaxSize);
    o->image->y = o->pHiddenY;
    std::weak_ptr<Option> weak = o;
    pf::DragSpec press;
    press.follow = false;
    press.began = [this, weak](const pf::Event&) {
      if (auto option = weak.lock()) chooseOption(option);
    };
    o->press = scope.drag(o->image, std::move(press));
    if (i == kBucketTool) scope.addEventListener(o->image, "tap", consume);
    t.options.push_back(o);
    t.pOptions.push_back({o->image, o->pShowingY, o->pHiddenY, 0});
    // Its icon in the open button: the tip of the tool in this colour.
    auto icon = image("buttontool" + std::to_string(i) + "option" + std::to_string(j), *el, pOpenButton.get());
    icon->x = 2;
    icon->y = 38;
    icon->isVisible = false;
    icon->mask = std::make_shared<pf::Mask>();
    icon->mask->file = pResourcesPath + kMask;
    icon->mask->x = -5;
    icon->mask->y = -40;
    pOpenButtonTools[static_cast<std::size_t>(i - 1)].push_back(icon);
  }
}

void PaintMenu::buildStrip(int i, Tool& t, const XmlNode& options, bool stickers) {
  if (!pOptionsBackground) return;
  const double panelW = pOptionsBackground->width(), panelH = pOptionsBackground->height();
  pf::ScrollViewOptions so;
  so.width = std::max(1.0, panelW - 26);
  so.height = std::max(1.0, panelH);
  so.left = pOptionsBackground->x - 3 - so.width / 2;
  so.top = pOptionsBackground->y - so.height / 2;
  so.verticalScrollDisabled = true;
  if (stickers) so.rightPadding = 80;
  else so.leftPadding = 20;
  t.scroll = pf::newScrollView(so);
  t.scroll->name = stickers ? "stickerstrip" : "backgroundstrip";
  pDisplayGroup->insert(t.scroll);
  const double showTop = optionsPanel.pShowingY - so.height / 2;
  t.pOptions.push_back({t.scroll, showTop, showTop + panelH, 0});
  const double left = attrOf(&options, "left"), step = attrOf(&options, "xoffset");
  int j = 0;
  for (const auto& el : options.childList("option")) {
    ++j;
    auto o = std::make_shared<Option>();
    o->pType = options.attrOr("type");
    o->pValue = el->attrOr("value");
    o->pId = j;
    o->tool = i;
    o->pXML = el;
    o->pScrollView = t.scroll.get();
    o->image = image("tool" + std::to_string(i) + "option" + std::to_string(j), *el, nullptr);
    t.scroll->insertContent(o->image);
    std::weak_ptr<Option> weak = o;
    if (stickers) {
      o->image->x = left + step * (j - 0.4);
      o->image->y = panelH / 2 + 8;
      const double w = o->image->width(), h = o->image->height();
      const double longer = std::max(w, h);
      if (longer > 0) o->image->xScale = o->image->yScale = kStickerSide / longer;
      pf::DragSpec pull;
      pull.follow = false;
      pull.began = [weak](const pf::Event& e) {
        if (auto option = weak.lock()) {
          option->pDirections = {0, 0};
          option->pLastPosition = {e.xStart, e.yStart};
        }
      };
      pull.moved = [this, weak](const pf::Event& e, pf::Point) {
        if (auto option = weak.lock()) stickerTouch(*option, e);
      };
      o->press = scope.drag(o->image, std::move(pull));
    } else {
      o->image->x = left + step * (j - 0.5);
      o->image->y = panelH / 2 + 5;
      if (auto* bg = el->attr("isbackground")) o->pIsBackground = readNumber(bg);
      o->xOffset = attrOf(el.get(), "xoffset");
      o->yOffset = attrOf(el.get(), "yoffset");
      scope.addEventListener(o->image, "tap", [this, weak](pf::Event&) {
        if (auto option = weak.lock()) chooseOption(option);
        return true;
      });
    }
    t.options.push_back(o);
  }
  if (!stickers) t.scroll->scrollToPosition(20, std::nullopt);
}

// ---- showing and hiding ----

void PaintMenu::rise(Riser& r, double y, double ms, const std::string& easing, double delay) {
  if (!r.obj) return;
  scope.cancelTween(r.tween);
  pf::TweenSpec s;
  s.set(pf::prop::y, y);
  s.time = ms;
  s.delay = delay;
  s.easing = easing;
  r.tween = scope.transitionTo(r.obj, std::move(s));
}

void PaintMenu::show() {
  scope.cancelTween(barTween_);
  scope.cancelTween(buttonsTween_);
  pHidden = false;
  pf::TweenSpec bar;
  bar.set(pf::prop::y, pToolsBarY);
  bar.time = kSlideMs;
  bar.easing = "outCubic";
  barTween_ = scope.transitionTo(pDisplayGroup, bar);
  bar.props.clear();
  bar.set(pf::prop::y, 0);
  buttonsTween_ = scope.transitionTo(pOptionButtons, bar);
  showToolOptions();
}

void PaintMenu::hide() {
  scope.cancelTween(barTween_);
  scope.cancelTween(buttonsTween_);
  pHidden = true;
  pf::TweenSpec bar;
  bar.set(pf::prop::y, pToolsBarHiddenY);
  bar.time = kSlideMs;
  bar.easing = "inCubic";
  barTween_ = scope.transitionTo(pDisplayGroup, bar);
  pf::TweenSpec buttons;
  buttons.set(pf::prop::y, pOptionButtons->height());
  buttons.time = kSlideMs;
  buttons.easing = "outCubic";
  buttonsTween_ = scope.transitionTo(pOptionButtons, buttons);
  hideToolOptions();
}

void PaintMenu::toggleMenu() {
  if (pHidden) show();
  else hide();
}

void PaintMenu::showToolOptions() {
  Tool* t = tool(pSelectedTool);
  if (!t || !t->hasOptions) return;
  rise(optionsPanel, optionsPanel.pShowingY, kSlideMs, "outCubic");
  for (std::size_t i = 0; i < t->pOptions.size(); ++i)
    rise(t->pOptions[i], t->pOptions[i].pShowingY, kRiseMs, "outElastic", 25.0 * static_cast<double>(i + 1) + 50);
  for (auto& b : pBrushSizeButtons) {
    rise(b.button, t->pShowBrushSizes == 1 ? b.button.pShowingY : b.button.pHiddenY, kSlideMs, "outCubic");
    rise(b.selected, t->pShowBrushSizes == 1 ? b.selected.pShowingY : b.selected.pHiddenY, kSlideMs, "outCubic");
  }
}

void PaintMenu::hideToolOptions() {
  Tool* t = tool(pSelectedTool);
  if (!t || !t->hasOptions) return;
  rise(optionsPanel, optionsPanel.pHiddenY, kSlideMs, "inCubic");
  for (auto& r : t->pOptions) rise(r, r.pHiddenY, kSinkMs, "inCubic");
  if (t->pShowBrushSizes == 1)
    for (auto& b : pBrushSizeButtons) {
      rise(b.button, b.button.pHiddenY, kSlideMs, "inCubic");
      rise(b.selected, b.selected.pHiddenY, kSlideMs, "inCubic");
    }
}

// ---- choices ----

void PaintMenu::setBucketEnabled(bool on) {
  bucketEnabled_ = on;
  if (Tool* t = tool(kBucketTool)) {
    const double a = on ? 1 : kDisabledAlpha;
    t->pButton->alpha = a;
    t->pSelectedButton->alpha = a;
  }
}

void PaintMenu::showIconFor(int index, int optionId) {
  for (auto& icons : pOpenButtonTools)
    for (auto& icon : icons) icon->isVisible = false;
  if (index < 1 || index > static_cast<int>(pOpenButtonTools.size())) return;
  auto& icons = pOpenButtonTools[static_cast<std::size_t>(index - 1)];
  if (icons.size() == 1) icons[0]->isVisible = true;
  else if (optionId >= 1 && optionId <= static_cast<int>(icons.size()))
    icons[static_cast<std::size_t>(optionId - 1)]->isVisible = true;
}

pf::DisplayObject* PaintMenu::shownIcon() const {
  for (auto& icons : pOpenButtonTools)
    for (auto& icon : icons)
      if (icon->isVisible) return icon.get();
  return nullptr;
}

void PaintMenu::chooseTool(int index, pf::DisplayObject* tapped) {
  if (index == 0 && tapped) index = tapped->data["pId"].asInt(0);
  Tool* chosen = tool(index);
  if (!chosen) return;
  if (index == kBucketTool && !bucketEnabled_) return;
  hideToolOptions();
  for (std::size_t k = 0; k < pTools.size(); ++k) {
    Tool& t = pTools[k];
    t.pSelected = static_cast<int>(k) + 1 == index;
    t.pSelectedButton->isVisible = t.pSelected;
    t.pButton->isVisible = !t.pSelected;
  }
  pSelectedTool = index;
  if (index < kFirstNonDrawingTool) pRealSelectedTool = index;
  const auto& icons = pOpenButtonTools[static_cast<std::size_t>(index - 1)];
  if (chosen->hasOptions) {
    showToolOptions();
    if (!drawsNothing(chosen->pType)) showIconFor(index, pCurrentOption ? pCurrentOption->pId : 0);
  } else if (!icons.empty()) {
    showIconFor(index, 0);
    hide();
  }
  if (pCanvas && !drawsNothing(chosen->pType)) pCanvas->setBrushType(chosen->pType);
}

void PaintMenu::chooseOption(const std::shared_ptr<Option>& option) {
  if (!option) return;
  playSoundHandler("snap");
  pCurrentOption = option;
  if (option->pType == "color") {
    if (pCanvas) pCanvas->setColor(option->pValue);
  } else if (option->pType == "vectorialbg") {
    // The canvas calls afterChooseBackground once the background has changed.
    if (pCanvas) pCanvas->setVectorialBackground(option->pValue, option->xOffset, option->yOffset, option->pIsBackground);
    return;
  }
  if (Tool* t = tool(pSelectedTool); t && !drawsNothing(t->pType)) showIconFor(pSelectedTool, option->pId);
  hide();
}

void PaintMenu::afterChooseBackground() {
  std::shared_ptr<Option> c = pCurrentOption;
  auto defaultColour = [this](int index) -> std::shared_ptr<Option> {
    Tool* t = tool(index);
    return t && static_cast<int>(t->options.size()) >= kDefaultOption ? t->options[kDefaultOption - 1] : nullptr;
  };
  const bool plain = !c || c->pValue == "blank" || (c->pIsBackground && *c->pIsBackground == 1);
  if (plain) {
    hide();
    setBucketEnabled(false);
    if (pRealSelectedTool == kBucketTool) {
      if (pCanvas) pCanvas->setBrushType("marker");
      chooseTool(kDefaultTool);
      if (auto d = defaultColour(kDefaultTool)) {
        if (pCanvas) pCanvas->setColor(d->pValue);
        c = d;
      }
      hide();
    }
  } else {
    setBucketEnabled(true);
    if (pRealSelectedTool != kBucketTool) {
      chooseTool(kBucketTool);
      if (auto d = defaultColour(kBucketTool)) {
        if (pCanvas) pCanvas->setColor(d->pValue);
        c = d;
      }
    }
  }
  if (Tool* t = tool(pSelectedTool); t && !drawsNothing(t->pType)) showIconFor(pSelectedTool, c ? c->pId : 0);
}

void PaintMenu::onResetCanvas() {
  if (!pCanvas || !pCanvas->hasSomethingToLose()) return;
  pCanvas->askBeforeClearing([this] {
    if (pCanvas) pCanvas->resetCanvas();
  });
}

void PaintMenu::selectBrushSize(int id) {
  for (auto& b : pBrushSizeButtons) {
    const bool on = b.pId == id;
    b.pSelectedButton->isVisible = on;
    b.pButton->isVisible = !on;
    if (on && pCanvas) pCanvas->setBrushSize(b.pValue);
  }
}

void PaintMenu::destroy() {
  scope.clear();
  for (auto& b : buttons_) b->destroy();
  buttons_.clear();
  loose_.clear();
  pTools.clear();
  pBrushSizeButtons.clear();
  pOpenButtonTools.clear();
  pCurrentOption = nullptr;
  if (pOpenButton) pOpenButton->removeSelf();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pOpenButton = nullptr;
  pDisplayGroup = nullptr;
  pOptionsBackground = nullptr;
  optionsPanel = {};
  pCanvas = nullptr;
}

}  // namespace nolu
