// libFuzzer target for action strings: any text must parse or be dropped with a diagnostic, and
// the records read must be written back to a text that reads as the same records (the book
// editor saves what it read this way).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/booksystem/triggersmanager.h"
#include "platform/log.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& text, const std::string& written) {
  std::fprintf(stderr, "round trip differs (%s)\n  read:    %s\n  written: %s\n", what, text.c_str(),
               written.c_str());
  std::abort();
}

bool sameRecords(const std::vector<nolu::ActionRecordPtr>& a, const std::vector<nolu::ActionRecordPtr>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto &x = *a[i], &y = *b[i];
    if (x.event != y.event || x.callback != y.callback || x.affected != y.affected || x.params != y.params ||
        x.source != y.source || x.sequencer != y.sequencer)
      return false;
  }
  return true;
}

void roundTrip(const nolu::TriggersManager& tm, nolu::TriggerSource* source, const std::string& text) {
  const auto first = source ? tm.parseActions(source, text) : tm.parseSequencerActions(text);
  const std::string written = nolu::TriggersManager::actionsToString(first);
  auto again = source ? tm.parseActions(source, written) : tm.parseSequencerActions(written);
  if (!sameRecords(first, again)) fail(source ? "item" : "sequencer", text, written);
  // Written once, the text is a fixed point.
  if (nolu::TriggersManager::actionsToString(again) != written) fail("second write", text, written);

  // With the pieces that did not parse written back after the records, a second reading gives
  // the same records and the same pieces.
  std::vector<std::string> bad, badAgain;
  const auto kept = source ? tm.parseActions(source, text, &bad) : tm.parseSequencerActions(text, &bad);
  const std::string whole = nolu::TriggersManager::actionsToString(kept, bad);
  const auto reread = source ? tm.parseActions(source, whole, &badAgain) : tm.parseSequencerActions(whole, &badAgain);
  if (!sameRecords(kept, reread) || bad != badAgain) fail("unparsed pieces", text, whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = (pf::setPrintEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const nolu::TriggersManager tm;
  // An item with an id (records without affected ids act on it), one without, and a sequence
  // task's actions.
  nolu::TriggerSource named, unnamed;
  named.pId = "item1";
  roundTrip(tm, &named, text);
  roundTrip(tm, &unnamed, text);
  roundTrip(tm, nullptr, text);
  return 0;
}
