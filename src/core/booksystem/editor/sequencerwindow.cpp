/*
 * Edits the scene's sequences: the list of them and, for the chosen one, its name, loops and tasks
 * with their times, order and actions. The choice is held as a sequence id and a task index, which
 * currentSequence and currentTask look up in the triggers manager at each use. Edits go to the
 * records and their XML elements, and the rows are then made anew. Row callbacks carry task
 * indexes, so the rows must be rebuilt whenever tasks are added, removed or reordered. Open field
 * edits are ended before rows or selection change, because ending one can still write.
 */
#include "core/booksystem/editor/sequencerwindow.h"

#include <algorithm>
#include <numeric>

#include "core/booksystem/editor/actionsparent.h"
#include "core/booksystem/editor/actionsxml.h"
#include "core/booksystem/editor/editorui.h"
#include "core/booksystem/editor/fieldtexts.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/alert.h"
#include "platform/displayobject.h"
#include "platform/drag.h"
#include "platform/engine.h"
#include "platform/event.h"
#include "platform/names.h"
#include "platform/scrollview.h"
#include "platform/textfield.h"
#include "util/globalhelpers.h"

namespace nolu {

namespace {
constexpr double kSeqRowW = 152, kSeqRowH = 20;
const pf::Color kRule{0.6f, 0.6f, 0.6f, 1};
const pf::Color kThin{0.3f, 0.3f, 0.3f, 1};
const pf::Color kTimeBox{0.9f, 0.9f, 0.9f, 1};
const pf::Color kMarker{1, 0, 0, 1};
// The actions column ends where the 14 wide drag handle at the row's right edge begins.
constexpr double kActionsLeft = SequencerWindow::kTaskW - 14 - SequencerWindow::kActionW;

// Leaving a field and submitting it both commit the text; the handlers must therefore bear being
// run twice for one edit.
bool endsEdit(const std::string& phase) { return phase == pf::phase::ended || phase == pf::phase::submitted; }
}  // namespace

SequencerWindow::SequencerWindow(EditorHost* host) : EditorWindow(host) {
  pTriggersManager = host ? host->getTriggersManager() : nullptr;
}

// Drops the callbacks that capture `this` while the members they use still exist; the scope itself
// belongs to the base class.
SequencerWindow::~SequencerWindow() { scope.clear(); }

void SequencerWindow::destroy() { scope.clear(); }

// Null when nothing is chosen, when there is no manager, or when the id is no longer among its
// sequences. A result other than null therefore proves that both pCurrentSequence and the manager
// are set.
std::shared_ptr<Sequence> SequencerWindow::currentSequence() const {
  if (!pCurrentSequence || !pTriggersManager) return nullptr;
  auto it = pTriggersManager->pSequences.find(*pCurrentSequence);
  return it == pTriggersManager->pSequences.end() ? nullptr : it->second;
}

// The pointer leads into the sequence's task vector: adding, erasing or reordering tasks makes it
// stale, so look it up again after such a change.
SequenceTask* SequencerWindow::currentTask() const {
  auto seq = currentSequence();
  if (!seq || !pCurrentTaskIndex || *pCurrentTaskIndex >= seq->pTasks.size()) return nullptr;
  return &seq->pTasks[*pCurrentTaskIndex];
}

// ---------------------------------------------------------------- build

void SequencerWindow::build() {
  pDisplayGroup = pf::newGroup();
  pDisplayGroup->name = "sequencerwindow";
  pDisplayGroup->x = kX;
  pDisplayGroup->y = kY;
  pf::ObjectPtr bg =
      pf::newImage(pDisplayGroup.get(), "editor/sequencerwindowbg.png", pf::BaseDir::Resource, kWidth, kHeight);
  if (!bg) bg = editorui::box(pDisplayGroup.get(), 0, 0, kWidth, kHeight, {0.95f, 0.95f, 0.95f, 1});
  bg->name = "sequencerwindowbg";
  dragByBackground(bg);

  pSequenceNameTextField = pf::newTextField(pDisplayGroup.get(), 27, -114, 155, 16);
  pSequenceNameTextField->name = "sequencename";
  pSequenceNameTextField->setFont("system", 11);
  pSequenceNameTextField->setAlign(pf::TextAlign::Left);
  scope.addEventListener(pSequenceNameTextField, "userInput", [this](pf::Event& e) {
    onChangeSequenceName(e);
    return true;
  });
  pLoopsTextField = pf::newTextField(pDisplayGroup.get(), 250, -114, 30, 16);
  pLoopsTextField->name = "sequenceloops";
  pLoopsTextField->setFont("system", 11);
  pLoopsTextField->setAlign(pf::TextAlign::Right);
  scope.addEventListener(pLoopsTextField, "userInput", [this](pf::Event& e) {
    onChangeSequenceLoops(e);
    return true;
  });

  const double y = 147;
  editorui::button(scope, pDisplayGroup.get(), "addsequence", "editor/plusbutton.png", "editor/plusbutton_tap.png", -265,
                   y, 22, 22, [this] { onAddSequence(); });
  editorui::button(scope, pDisplayGroup.get(), "deletesequence", "editor/minusbutton.png",
                   "editor/minusbutton_tap.png", -235, y, 22, 22, [this] { onDeleteCurrentSequence(); });
  editorui::button(scope, pDisplayGroup.get(), "addtask", "editor/plusbutton.png", "editor/plusbutton_tap.png", -105, y,
                   22, 22, [this] { onAddTask(); });
  editorui::button(scope, pDisplayGroup.get(), "deletetask", "editor/minusbutton.png", "editor/minusbutton_tap.png",
                   -75, y, 22, 22, [this] { onDeleteCurrentTask(); });

  // This listener is registered outside the window's display group, so it is the scope that has to
  // take it away. It returns false to leave the event to other listeners.
  scope.addRuntimeListener("nextSequenceTask", [this](pf::Event& e) {
    onNextSequence(e);
    return false;
  });
  updateSequencesList();
}

void SequencerWindow::toggleTextFields(bool visible) {
  fieldsShown_ = visible;
  // Asking for the fields is not enough: they stay hidden while the window itself is hidden.
  const bool shown = visible && pDisplayGroup && pDisplayGroup->isVisible;
  auto apply = [shown](const std::shared_ptr<pf::TextField>& f, bool canShow) {
    if (!f) return;
    // A hidden field must not go on taking keys, so it loses the focus first.
    if (!shown && pf::keyboardFocus() == f.get()) pf::setKeyboardFocus(nullptr);
    f->isVisible = shown && canShow;
  };
  apply(pSequenceNameTextField, true);
  apply(pLoopsTextField, true);
  // A task's time field shows only while its time is typed: hiding it ends that.
  for (auto& row : pTasksListButtons) apply(row.pTimeTextField, false);
}

// ---------------------------------------------------------------- sequences

void SequencerWindow::updateSequencesList() {
  if (!pDisplayGroup) return;
  if (pSequencesListSV) pSequencesListSV->removeSelf();
  pSequencesButtons.clear();
  pf::ScrollViewOptions o;
  o.left = -275;
  o.top = -127;
  o.width = kSeqRowW;
  o.height = 258;
  o.horizontalScrollDisabled = true;
  o.parent = pDisplayGroup.get();
  pSequencesListSV = pf::newScrollView(o);
  pSequencesListSV->name = "sequenceslist";
  if (!pTriggersManager) return;
  std::size_t i = 0;
  for (const auto& [id, seq] : pTriggersManager->pSequences) {
    auto row = pf::newGroup();
    row->name = "sequence" + id;
    row->x = kSeqRowW / 2;
    // Row centres lie at 10, 30, 50 and so on, for a row height of 20.
    row->y = kSeqRowH / 2 + kSeqRowH * static_cast<double>(i++);
    pSequencesListSV->insertContent(row);
    auto rect = editorui::box(row.get(), 0, 0, kSeqRowW, kSeqRowH, editorui::kWhite);
    editorui::label(row.get(), id, -8, 0, kSeqRowW - 28, 11);
    editorui::rule(row.get(), -kSeqRowW / 2, kSeqRowW / 2, kSeqRowH / 2 - 1, 2, kRule);
    // The callbacks need a copy: `id` refers to the map's key, which goes when the sequence is
    // renamed or deleted.
    const std::string seqId = id;
    editorui::button(scope, row.get(), "play" + id, "editor/playbutton.png", "editor/playbutton_tap.png",
                     kSeqRowW / 2 - 10, 0, 15, 15, [this, seqId] { playSequence(seqId); });
    scope.addEventListener(row, "tap", [this, seqId](pf::Event&) {
      selectSequence(seqId);
      return true;
    });
    pSequencesButtons.push_back({id, rect});
  }
}

void SequencerWindow::playSequence(const std::string& id) {
  // Selecting comes first because it stops all sequences; done after the start, it would stop the
  // one just started.
  selectSequence(id);
  if (pTriggersManager) pTriggersManager->playSequence(id);
}

void SequencerWindow::selectSequence(const std::string& id) {
  if (!pTriggersManager) return;
  // Taking the focus away commits a name, loop count or time still being typed, while the old
  // sequence is still the current one.
  endEdits();
  // The edit just ended may have renamed the sequence of that id.
  if (!pTriggersManager->pSequences.count(id)) return;
  // The scene's items only: the editor's own controls keep their tweens.
  if (auto* scene = pTriggersManager->pBookScene; scene && scene->pDisplayGroup) {
    pf::engine().cancelTweensUnder(scene->pDisplayGroup.get());
  } else if (host_) {
    // Without a scene group the layers' own groups are gone through instead.
    for (auto* layer : host_->getLayers())
      if (layer && layer->pDisplayGroup) pf::engine().cancelTweensUnder(layer->pDisplayGroup.get());
  }
  pTriggersManager->stopAllSequences();
  if (pSequencesButtons.empty()) return;
  for (auto& b : pSequencesButtons) b.rect->fill = editorui::kWhite;
  for (auto& b : pSequencesButtons)
    if (b.id == id) b.rect->fill = editorui::kLightBlue;
  // Set before the lookup below, which reads it. From here on the fields and the task rows belong
  // to the new sequence.
  pCurrentSequence = id;
  auto seq = currentSequence();
  if (pSequenceNameTextField) pSequenceNameTextField->setText(id);
  if (pLoopsTextField) pLoopsTextField->setText(seq ? numberText(seq->pLoops) : "");
  updateTasksList();
}

void SequencerWindow::onAddSequence() {
  if (!pTriggersManager) return;
  // The id is chosen against the keys in use, because the assignment further down would replace a
  // sequence already stored under it.
  const std::string id = getValidKey(pTriggersManager->pSequences, "untitledSequence");
  auto seq = std::make_shared<Sequence>();
  seq->sequenceId = id;
  seq->pLoops = 1;
  // Task positions count from 1 here; the window's row indexes count from 0.
  seq->pIndex = 1;
  seq->pCurrentLoop = 1;
  // The `sequences` element exists only while it is needed: the first sequence creates it and
  // deleting the last removes it. Without a scene element the method leaves before anything has
  // changed.
  if (!pTriggersManager->pSequencesXML) {
    XmlNodePtr scene = host_ ? host_->getSceneXML() : nullptr;
    if (!scene) return;
    pTriggersManager->pSequencesXML = scene->addChild("sequences");
  }
  seq->XML = pTriggersManager->pSequencesXML->addChild("sequence");
  seq->XML->setAttr("id", id);
  seq->XML->setAttr("loop", "1");
  pTriggersManager->pSequences[id] = seq;
  // The list must hold the new row before selectSequence can colour it.
  updateSequencesList();
  selectSequence(id);
}

void SequencerWindow::onDeleteCurrentSequence() {
  if (!currentSequence()) {
    pf::showAlert("Ops!", "No sequence selected", {"Ok"});
    return;
  }
  // The id can be read here, since currentSequence found a sequence under it just above.
  pf::showAlert("Delete?", "Are you sure you want to delete sequence " + *pCurrentSequence, {"Yes", "No"},
                scope.guard([this](int button) { deleteCurrentSequence(button); }));
}

void SequencerWindow::deleteCurrentSequence(int button) {
  // Comes before the lookup, since ending an edit can rename the sequence and so change the
  // current id.
  endEdits();
  auto seq = currentSequence();
  if (button != 0 || !seq) return;
  // Stopped while the manager can still find it by its id. The local `seq` keeps the object alive
  // after it is erased from the map.
  pTriggersManager->stopSequence(seq->sequenceId);
  auto& xmlSeqs = pTriggersManager->pSequencesXML;
  if (xmlSeqs && seq->XML) xmlSeqs->removeChild(seq->XML);
  pTriggersManager->pSequences.erase(*pCurrentSequence);
  pCurrentSequence.reset();
  // With the last sequence gone the scene loses its `sequences` element too. The manager's pointer
  // is reset so that onAddSequence makes a new one.
  if (pTriggersManager->pSequences.empty() && xmlSeqs) {
    if (auto scene = host_ ? host_->getSceneXML() : nullptr) scene->removeChild(xmlSeqs);
    xmlSeqs.reset();
  }
  // The deleted sequence's tasks and fields go with it: nothing done to them could count.
  removeTaskRows();
  if (pSequenceNameTextField) pSequenceNameTextField->setText("");
  if (pLoopsTextField) pLoopsTextField->setText("");
  updateSequencesList();
}

void SequencerWindow::onChangeSequenceName(pf::Event& e) {
  auto field = pSequenceNameTextField;
  if (!field) return;
  // While typing, only the field's text is corrected; the sequence keeps its name until the edit
  // ends.
  if (e.phase == pf::phase::editing) {
    const std::string kept = editSequenceName(field->text());
    if (kept != field->text()) field->setText(kept);
    return;
  }
  if (!endsEdit(e.phase)) return;
  auto seq = currentSequence();
  if (!seq) return;
  std::string name = editSequenceName(field->text());
  // A name made only of characters that are stripped ends up empty and gets this one instead.
  if (name.empty()) name = "untitled";
  const std::string old = *pCurrentSequence;
  // Tested before the duplicate check, which would otherwise find the sequence under its own name
  // and refuse it.
  if (name == old) {
    field->setText(old);
    return;
  }
  auto& seqs = pTriggersManager->pSequences;
  if (seqs.count(name)) {
    // Two sequences of one id would load as one: the name stays what it was.
    field->setText(old);
    pf::showAlert("Ops!", "A sequence with that name already exists.", {"Ok"});
    return;
  }
  // The map is keyed by name, so a rename takes the entry out and puts it back under the new key.
  // `seq` holds the object in between, and the key, sequenceId and the `id` attribute must all
  // change together.
  seqs.erase(old);
  seq->sequenceId = name;
  seqs[name] = seq;
  if (seq->XML) seq->XML->setAttr("id", name);
  // The current id still names the old key at this point; selectSequence sets the new one once the
  // rows carry it.
  updateSequencesList();
  selectSequence(name);
}

void SequencerWindow::onChangeSequenceLoops(pf::Event& e) {
  auto field = pLoopsTextField;
  if (!field) return;
  if (e.phase == pf::phase::editing) {
    const std::string kept = editLoopsText(field->text());
    if (kept != field->text()) field->setText(kept);
    return;
  }
  if (!endsEdit(e.phase)) return;
  auto seq = currentSequence();
  if (!seq) return;
  const std::string text = editLoopsText(field->text());
  // A text that reads as no number counts as one loop.
  seq->pLoops = fieldNumber(text).value_or(1);
  if (seq->XML) seq->XML->setAttr("loop", text);
}

// ---------------------------------------------------------------- tasks

void SequencerWindow::endEdits() {
  auto* focus = pf::keyboardFocus();
  if (!focus) return;
  // Only this window's own fields give up the focus; a field of another window keeps it. `focus`
  // is not null here, so a field that was never made cannot match.
  bool mine = focus == pSequenceNameTextField.get() || focus == pLoopsTextField.get();
  for (auto& row : pTasksListButtons) mine = mine || focus == row.pTimeTextField.get();
  if (mine) pf::setKeyboardFocus(nullptr);
}

void SequencerWindow::removeTaskRows() {
  // Must run while the rows still exist: the time field's handler ignores an index that has no
  // row, and the typed time would be lost.
  endEdits();
  if (pTasksListSV) pTasksListSV->removeSelf();
  pTasksListSV.reset();
  pTasksListButtons.clear();
  // Rebuilding the rows always drops the chosen task, so any code that needs it afterwards has to
  // select it again.
  pCurrentTaskIndex.reset();
}

void SequencerWindow::updateTasksList() {
  auto seq = currentSequence();
  if (!seq || !pDisplayGroup) return;
  removeTaskRows();
  pf::ScrollViewOptions o;
  o.left = -115;
  o.top = -100;
  o.width = kTaskW;
  o.height = 231;
  o.horizontalScrollDisabled = true;
  o.parent = pDisplayGroup.get();
  pTasksListSV = pf::newScrollView(o);
  pTasksListSV->name = "taskslist";
  double top = 0;
  for (std::size_t i = 0; i < seq->pTasks.size(); ++i) {
    makeTaskRow(i, top);
    // Rows differ in height with their number of actions, so each top is the sum of the heights
    // above it.
    top += pTasksListButtons.back().height;
  }
  // Turns the position counted from 1 into a row index: 3 gives row 2, and 0 or less is raised to
  // 1 and gives row 0. A position past the last task shows no marker.
  const std::size_t at = static_cast<std::size_t>(std::max(1, seq->pIndex)) - 1;
  if (at < pTasksListButtons.size()) pTasksListButtons[at].pSeqIndex->isVisible = true;
}

void SequencerWindow::makeTaskRow(std::size_t index, double top) {
  auto seq = currentSequence();
  const SequenceTask& task = seq->pTasks[index];
  const std::string n = std::to_string(index + 1);
  TaskButton b;
  b.pId = index;
  // A pause, or a task without actions, still takes one row's height; a task with three actions
  // takes three.
  b.height = kTaskH * static_cast<double>(std::max<std::size_t>(1, task.isPause ? 0 : task.pActions.size()));
  const double h = b.height;
  b.group = pf::newGroup();
  b.group->name = "task" + n;
  // The group's y is the row's top edge, not its centre, and its parts are placed from 0 to h
  // below that. dropTask sorts by this value.
  b.group->y = top;
  pTasksListSV->insertContent(b.group);
  pf::Group* g = b.group.get();
  b.rect = editorui::box(g, kTaskW / 2, h / 2, kTaskW, h, editorui::kWhite);

  editorui::box(g, 34, 18, 54, 25, kTimeBox);
  const std::string timeText = task.isPause ? std::string("pause") : numberText(task.pTime.value_or(0));
  b.timeText = editorui::label(g, timeText, 32, 18, 50, 14, pf::TextAlign::Right, "systemBold");
  b.timeText->name = "time" + n;
  scope.addEventListener(b.timeText, "tap", [this, index](pf::Event&) {
    editTaskTime(index);
    return true;
  });
  // The field lies exactly over the label and starts hidden; editTaskTime shows it when the label
  // is tapped.
  b.pTimeTextField = pf::newTextField(g, 34, 18, 54, 25);
  b.pTimeTextField->name = "timefield" + n;
  b.pTimeTextField->setFont("systemBold", 14);
  b.pTimeTextField->setAlign(pf::TextAlign::Right);
  b.pTimeTextField->setText(timeText);
  b.pTimeTextField->isVisible = false;
  // The field writes to the task of its own row, whatever is selected when its edit ends.
  scope.addEventListener(b.pTimeTextField, "userInput", [this, seq, index](pf::Event& e) {
    onChangeTaskTimeTextField(seq, index, e);
    return true;
  });

  editorui::button(scope, g, "addaction" + n, "editor/plusbutton_tap.png", "editor/plusbutton.png", 72, 12, 12, 11,
                   [this, index] { onAddAction(index); });
  editorui::button(scope, g, "deleteaction" + n, "editor/minusbutton_tap.png", "editor/minusbutton.png", 72, 27, 12,
                   11, [this, index] { onDeleteSelectedAction(index); });
  editorui::box(g, kActionsLeft - 0.5, h / 2, 1, h, kThin);

  if (!task.isPause) {
    for (std::size_t k = 0; k < task.pActions.size(); ++k) {
      const auto& r = task.pActions[k];
      auto row = pf::newGroup(g);
      row->name = "action" + n + "_" + std::to_string(k + 1);
      row->x = kActionsLeft + kActionW / 2;
      row->y = kTaskH / 2 + kTaskH * static_cast<double>(k);
      // The first action row of a task is its selected one.
      auto rect = editorui::box(row.get(), 0, 0, kActionW, kTaskH, k == 0 ? editorui::kPaleYellow : editorui::kWhite);
      editorui::label(row.get(), editorui::affectedLine(*r), 0, -8, kActionW - 8, 12, pf::TextAlign::Left,
                      "systemBold");
      editorui::label(row.get(), editorui::callLine(*r), 0, 8, kActionW - 8, 12);
      // Handled here, the tap does not go on to the row's own listener; onTapActionButton selects
      // the task itself.
      scope.addEventListener(row, "tap", [this, index, k](pf::Event&) {
        onTapActionButton(index, k);
        return true;
      });
      // The flag goes with the yellow fill. As the first action starts out selected, a single tap
      // on it opens the action editor, while the others need two.
      b.pActionsButtons.push_back({r, rect, k == 0});
    }
  }

  auto handle = editorui::box(g, kTaskW - 7, h / 2, 14, h, kRule);
  handle->name = "handle" + n;
  // Lies along the row's left edge: 7 wide, so its centre is at 3.5. Only the row at the playing
  // position shows it.
  b.pSeqIndex = editorui::box(g, 3.5, h / 2, 7, h, kMarker);
  b.pSeqIndex->name = "marker" + n;
  b.pSeqIndex->isVisible = false;
  editorui::box(g, kTaskW / 2, h - 0.5, kTaskW, 1, kThin);

  scope.addEventListener(b.group, "tap", [this, index](pf::Event&) {
    selectTask(index);
    return true;
  });

  pf::DragSpec spec;
  spec.moves = b.group;
  // The drag does not move the row by itself; `moved` below sets only y, which keeps the row in
  // its column.
  spec.follow = false;
  spec.toFront = true;
  spec.began = [this, index](const pf::Event&) {
    // The rows may have been rebuilt since the touch began, so the index is tested in each step of
    // the drag.
    if (index >= pTasksListButtons.size()) return;
    auto& row = pTasksListButtons[index];
    row.rect->fill = editorui::kPaleYellow;
    row.group->alpha = 0.7;
  };
  spec.moved = [this, index](const pf::Event&, pf::Point to) {
    if (index >= pTasksListButtons.size() || !pTasksListSV) return;
    auto& row = pTasksListButtons[index];
    row.group->y = to.y;
    // Keep the dragged row in sight: the list follows it past its top and 170 below it.
    const double shown = row.group->y + pTasksListSV->getContentPosition().y;
    // The content position is negative when scrolled down. With the content at -200 a row at 150
    // is at -50 in view, so the list scrolls to -150 and the row sits at the top. With the content
    // at 0 a row at 300 is too low, and scrolling to -130 brings it to 170.
    if (shown < 0) pTasksListSV->scrollToPosition(std::nullopt, -row.group->y);
    else if (shown > 170) pTasksListSV->scrollToPosition(std::nullopt, 170 - row.group->y);
  };
  spec.ended = [this, index](const pf::Event&) {
    // The rows are made anew: not from inside the handle's own touch.
    scope.performWithDelay(0, [this, index] { dropTask(index); });
  };
  scope.drag(handle, std::move(spec));

  // The row has to land at the position given by `index`, which its callbacks use; updateTasksList
  // ensures this by making the rows in task order on an emptied list.
  pTasksListButtons.push_back(std::move(b));
}

// The index is not needed, as the new order is read from where all the rows now lie.
void SequencerWindow::dropTask(std::size_t) {
  endEdits();
  auto seq = currentSequence();
  // Row i must stand for task i, or the order found below would shuffle the wrong tasks.
  if (!seq || pTasksListButtons.size() != seq->pTasks.size()) return;
  std::vector<std::size_t> order(pTasksListButtons.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts row indexes by height on screen. With rows at 0, 50 and 100 and the third dragged to 20,
  // the order becomes 0, 2, 1. Rows at the same height keep their former order.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    return pTasksListButtons[a].group->y < pTasksListButtons[b].group->y;
  });
  std::vector<SequenceTask> tasks;
  tasks.reserve(order.size());
  // The tasks are moved out, so the sequence's own vector holds emptied entries until it is
  // replaced below.
  for (std::size_t i : order) tasks.push_back(std::move(seq->pTasks[i]));
  if (seq->XML) {
    // All the task elements are taken out before the first is put back, because addChild appends:
    // adding them in the new order then gives the book that same order.
    for (const auto& t : tasks)
      if (t.XML) seq->XML->removeChild(t.XML);
    for (const auto& t : tasks)
      if (t.XML) seq->XML->addChild(t.XML);
  }
  seq->pTasks = std::move(tasks);
  // The old position would point at a different task after the move, so it goes back to the first.
  seq->pIndex = 1;
  updateTasksList();
}

// Changes only colours and the index and leaves the rows in place, so callers can go on using the
// row they hold.
void SequencerWindow::selectTask(std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  for (auto& row : pTasksListButtons) row.rect->fill = editorui::kWhite;
  pTasksListButtons[index].rect->fill = editorui::kLightBlue;
  pCurrentTaskIndex = index;
}

void SequencerWindow::onNextSequence(const pf::Event& e) {
  // Only the shown sequence moves the marker; another one playing leaves it alone.
  auto seq = currentSequence();
  // Compares the objects themselves, not their ids.
  if (!seq || e.field("sequence").anyAs<std::shared_ptr<Sequence>>() != seq) return;
  // The event counts tasks from 1, so 0 and anything past the last row are ignored.
  const int index = e.field("index").asInt();
  if (index < 1 || static_cast<std::size_t>(index) > pTasksListButtons.size()) return;
  for (auto& row : pTasksListButtons) row.pSeqIndex->isVisible = false;
  pTasksListButtons[static_cast<std::size_t>(index) - 1].pSeqIndex->isVisible = true;
}

void SequencerWindow::onAddTask() {
  auto seq = currentSequence();
  if (!seq) {
    pf::showAlert("Ops!", "No sequence selected", {"Ok"});
    return;
  }
  SequenceTask task;
  // A new task starts as a pause, in the record and in its element alike; onAddAction turns it
  // into a task with actions.
  task.isPause = true;
  if (seq->XML) {
    task.XML = seq->XML->addChild("task");
    task.XML->setAttr("actions", "pause");
  }
  seq->pTasks.push_back(std::move(task));
  updateTasksList();
  // The new task is the last one and may lie below the visible part of the list.
  if (pTasksListSV) pTasksListSV->scrollTo(pf::ScrollView::Edge::Bottom);
}

void SequencerWindow::onDeleteCurrentTask() {
  if (!currentTask()) {
    pf::showAlert("Ops!", "No task selected", {"Ok"});
    return;
  }
  pf::showAlert("Delete?", "Are you sure you want to delete this task?", {"Yes", "No"},
                scope.guard([this](int button) { deleteCurrentTask(button); }));
}

void SequencerWindow::deleteCurrentTask(int button) {
  // The current task is looked up only after this, so that a time still being typed is written
  // first.
  endEdits();
  auto seq = currentSequence();
  SequenceTask* task = currentTask();
  if (button != 0 || !task) return;
  // The element is detached before the erase, which destroys the task and its pointer to it.
  if (seq->XML && task->XML) seq->XML->removeChild(task->XML);
  seq->pTasks.erase(seq->pTasks.begin() + static_cast<std::ptrdiff_t>(*pCurrentTaskIndex));
  seq->pIndex = 1;
  updateTasksList();
  if (pTasksListSV) pTasksListSV->scrollTo(pf::ScrollView::Edge::Top);
}

void SequencerWindow::editTaskTime(std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  selectTask(index);
  auto field = pTasksListButtons[index].pTimeTextField;
  // The field is made visible before it is given the focus.
  field->isVisible = true;
  pf::setKeyboardFocus(field.get());
}

void SequencerWindow::onChangeTaskTimeTextField(const std::shared_ptr<Sequence>& seq, std::size_t index,
                                                pf::Event& e) {
  // An edit can end after another sequence was chosen or the rows were changed; its text then
  // belongs to no row shown and is dropped.
  if (!seq || seq != currentSequence() || index >= pTasksListButtons.size() || index >= seq->pTasks.size()) return;
  auto& row = pTasksListButtons[index];
  auto field = row.pTimeTextField;
  if (e.phase == pf::phase::editing) {
    const std::string kept = editTimeText(field->text());
    if (kept != field->text()) field->setText(kept);
    // The label under the field follows the typing, so both show the same text when the field is
    // hidden.
    row.timeText->setText(field->text());
    return;
  }
  if (!endsEdit(e.phase)) return;
  SequenceTask& task = seq->pTasks[index];
  std::string text = field->text();
  if (text.empty()) text = "0";
  // A pause has no time: whatever was typed, its text goes back to "pause" and nothing is stored.
  if (task.isPause) {
    text = "pause";
  } else if (text == "pause") {
    pf::showAlert("Ops!", "This task has actions. To create a pause task delete actions first", {"Ok"});
    text = numberText(task.pTime.value_or(0));
  } else {
    // A text that reads as no number becomes 0. The number is then written out anew, so field,
    // label and attribute agree.
    const double time = fieldNumber(text).value_or(0);
    task.pTime = time;
    text = numberText(time);
    if (task.XML) task.XML->setAttr("time", text);
  }
  field->setText(text);
  row.timeText->setText(text);
  field->isVisible = false;
  // Tested first, because the focus may already have passed to another field, which must keep it.
  if (pf::keyboardFocus() == field.get()) pf::setKeyboardFocus(nullptr);
}

// ---------------------------------------------------------------- task actions

void SequencerWindow::openOverlay(const std::shared_ptr<ActionRecord>& record) {
  // The three callbacks work on currentTask(), so whoever calls this must have selected the
  // record's task beforehand.
  openActionsCreator(host_, record,
                     {scope.guard([this] { beforeSavingActions(); }), scope.guard([this] { modifyActionsXML(); }),
                      scope.guard([this] { afterSavingActions(); })});
}

void SequencerWindow::onAddAction(std::size_t index) {
  auto seq = currentSequence();
  if (!seq || index >= seq->pTasks.size()) return;
  selectTask(index);
  auto r = std::make_shared<ActionRecord>();
  SceneItem* selected = host_ ? host_->getSelectedItem() : nullptr;
  // The item selected in the editor becomes the action's first target; without one the targets
  // start out empty.
  if (selected && selected->pId) r->affected = {*selected->pId};
  r->event = "sequencer";
  // beforeSavingActions drops any record in a task that lacks this flag.
  r->sequencer = true;
  SequenceTask& task = seq->pTasks[index];
  // A pause becomes a task with actions and a time of 0 at once, before the editor opens. Its
  // element is not touched here; it is written by modifyActionsXML, and beforeSavingActions makes
  // the task a pause again if no complete action remains.
  if (task.isPause) {
    task.isPause = false;
    task.pActions.clear();
    task.pTime = 0;
  }
  task.pActions.push_back(r);
  openOverlay(r);
}

void SequencerWindow::onTapActionButton(std::size_t index, std::size_t action) {
  if (index >= pTasksListButtons.size()) return;
  auto& row = pTasksListButtons[index];
  selectTask(index);
  if (action >= row.pActionsButtons.size()) return;
  auto& b = row.pActionsButtons[action];
  // Read before the flags are cleared: an action that was already selected opens in the editor.
  if (b.selected) {
    openOverlay(b.pAction);
    return;
  }
  // Each task has a selected action of its own, so only this row's actions are cleared.
  for (auto& other : row.pActionsButtons) {
    other.rect->fill = editorui::kWhite;
    other.selected = false;
  }
  b.rect->fill = editorui::kPaleYellow;
  b.selected = true;
}

void SequencerWindow::onDeleteSelectedAction(std::size_t index) {
  if (index >= pTasksListButtons.size()) return;
  auto& row = pTasksListButtons[index];
  auto it = std::find_if(row.pActionsButtons.begin(), row.pActionsButtons.end(),
                         [](const ActionButton& b) { return b.selected; });
  // A task without a selected action, such as a pause, has nothing to delete.
  if (it == row.pActionsButtons.end()) return;
  selectTask(index);
  pf::showAlert("Delete?", "Are you sure you want to delete the action?", {"yes", "No"},
                scope.guard([this, index](int button) { deleteAction(index, button); }));
}

void SequencerWindow::deleteAction(std::size_t index, int button) {
  auto seq = currentSequence();
  if (button != 0 || !seq || index >= seq->pTasks.size() || index >= pTasksListButtons.size()) return;
  auto& row = pTasksListButtons[index];
  // Looked up again rather than kept from before the question, since rows and selection may have
  // changed while the alert was open.
  auto it = std::find_if(row.pActionsButtons.begin(), row.pActionsButtons.end(),
                         [](const ActionButton& b) { return b.selected; });
  if (it == row.pActionsButtons.end()) return;
  SequenceTask& task = seq->pTasks[index];
  // Removes the record by pointer. The row holds its own pointer to it, so `it` stays good during
  // the erase.
  std::erase(task.pActions, it->pAction);
  // The task turns into a pause only when `unparsed` is empty as well; otherwise it still has
  // something to keep.
  if (task.pActions.empty() && task.unparsed.empty()) {
    task.isPause = true;
    task.pTime.reset();
  }
  // Its `time` stays: a pause has none, and it counts again once the task has actions.
  if (task.XML) task.XML->setAttr("actions", TriggersManager::actionsToString(task));
  updateTasksList();
}

void SequencerWindow::beforeSavingActions() {
  SequenceTask* task = currentTask();
  if (!task || task->isPause) return;
  // Goes backwards so that an erase does not shift the records still to be seen. The test comes
  // before the decrement takes effect, so an unsigned index ends properly: two actions are visited
  // as 1, then 0.
  for (auto i = task->pActions.size(); i-- > 0;) {
    const auto& r = task->pActions[i];
    if (!r || r->affected.empty() || r->callback.empty() || !r->sequencer)
      task->pActions.erase(task->pActions.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The same rule as in deleteAction: with no actions and nothing in `unparsed`, the task is a
  // pause without a time.
  if (task->pActions.empty() && task->unparsed.empty()) {
    task->isPause = true;
    task->pTime.reset();
  }
}

void SequencerWindow::modifyActionsXML() {
  // Needs the task still selected, and the records already pruned by beforeSavingActions.
  if (SequenceTask* task = currentTask()) modifyTaskActionsXML(*task);
}

// Has to be the last of the three steps, because rebuilding the rows drops the current task that
// the other two work on.
void SequencerWindow::afterSavingActions() { updateTasksList(); }

}  // namespace nolu
