#pragma once
// A window that is not built yet: an empty panel under its own name, so that the toolbar, the
// dense layout and the runner find it where the real one will be.
#include <string>

#include "core/booksystem/editor/editorwindow.h"

namespace nolu {

class StandInWindow : public EditorWindow {
 public:
  StandInWindow(EditorHost* host, std::string name, double x, double y);
  void build() override;

 private:
  std::string name_;
  double x_, y_;
};

}  // namespace nolu
