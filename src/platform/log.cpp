/*
 * While printing is on, sends diagnostic lines to the installed sink, or to standard output
 * without one, through two globals that PrintCapture saves and restores.
 */
#include "platform/log.h"

#include <iostream>

namespace pf {

namespace {
PrintSink g_sink;
bool g_enabled = true;
}  // namespace

void setPrintSink(PrintSink sink) { g_sink = std::move(sink); }
void setPrintEnabled(bool on) { g_enabled = on; }
bool printEnabled() { return g_enabled; }

void printLine(const std::string& line) {
  if (!g_enabled) return;
  if (g_sink) {
    g_sink(line);
    return;
  }
  std::cout << line << '\n' << std::flush;
}

PrintCapture::PrintCapture() : previous_(g_sink), previousEnabled_(g_enabled) {
  g_sink = [this](const std::string& l) { lines_.push_back(l); };
  g_enabled = true;
}

// Captures that overlap must end in reverse order, since each puts back the sink it found.
PrintCapture::~PrintCapture() {
  g_sink = std::move(previous_);
  g_enabled = previousEnabled_;
}

bool PrintCapture::contains(std::string_view fragment) const {
  for (auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace pf
