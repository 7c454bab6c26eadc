#pragma once
// "editor.textfieldinputoverlay": asks for a name (a title, one text field and OK over a dark
// backdrop). Params: `title`, `callback` (gets the name once: not empty, no white space), and
// `transitionName` true to refuse what cannot name a transition. A tap beside the box closes
// it without an answer.
#include <memory>
#include <string>

#include "core/booksystem/layoutscreen.h"

namespace pf {
class TextField;
}

namespace nolu {

// Why a name cannot name a transition, or empty when it can: "initialstate" is the initial
// state's own, and the action strings that play transitions are cut at ( ) [ ] | , : ;.
std::string transitionNameRefusal(const std::string& name);
// The text without any white space (spaces, tabs, line breaks).
std::string withoutWhiteSpace(const std::string& text);

class NameInputOverlay : public LayoutScreen {
 public:
  static constexpr const char* kName = "editor.textfieldinputoverlay";
  static constexpr std::size_t kMaxChars = 30;

  void create(pf::SceneEvent& e) override;
  void destroy(pf::SceneEvent& e) override;
  // What the OK button does.
  void confirm();
  pf::TextField* field() const { return field_.get(); }

 private:
  pf::Value callback_;
  bool transitionName_ = false;
  bool answered_ = false;
  std::shared_ptr<pf::TextField> field_;
};

}  // namespace nolu
