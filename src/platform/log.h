#pragma once
// The one diagnostic print function. Start-up silences it outside debug mode; tests capture it.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

using PrintSink = std::function<void(const std::string&)>;
void setPrintSink(PrintSink sink);  // null: standard output
void setPrintEnabled(bool on);
bool printEnabled();
void printLine(const std::string& line);

namespace detail {
inline void appendPrint(std::ostringstream&) {}
template <class T, class... R>
void appendPrint(std::ostringstream& os, const T& v, const R&... rest) {
  os << v;
  if constexpr (sizeof...(rest) > 0) os << '\t';
  appendPrint(os, rest...);
}
}  // namespace detail

// print(a, b, c): one line, values separated by tabs.
template <class... A>
void print(const A&... args) {
  if (!printEnabled()) return;
  std::ostringstream os;
  detail::appendPrint(os, args...);
  printLine(os.str());
}

// Collects printed lines while alive (tests).
class PrintCapture {
 public:
  PrintCapture();
  ~PrintCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  PrintSink previous_;
  bool previousEnabled_;
};

}  // namespace pf
