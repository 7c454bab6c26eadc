/*
 * Parses JSON in two passes: a walk that only counts nesting, then the real parse, reached only if
 * size and depth are within limits. Deeply nested text is thus refused before any value tree is
 * built.
 */
#include "platform/jsonread.h"

namespace pf {

namespace {

// Walks the text without building anything and stops at the first level past the bound.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit DepthCheck(int maxDepth) : max_(maxDepth) {}
  bool tooDeep = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Returning false stops the walk. With a limit of 2, "[[" is accepted and a third bracket raises
  // the depth to 3 and ends it.
  bool enter() {
    if (++depth_ > max_) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  bool leave() {
    --depth_;
    return true;
  }
  int max_;
  int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* why, JsonLimits limits) {
  // The reason is optional, and on success the caller's string is left untouched.
  auto refuse = [&](std::string reason) -> std::optional<nlohmann::json> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) return refuse("larger than " + std::to_string(limits.maxBytes) + " bytes");
  DepthCheck check(limits.maxDepth);
  // The final false lets this pass ignore text after the value; the full parse below refuses it.
  const bool ok = nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, false);
  // Tested before ok, since stopping for depth also makes the walk return false.
  if (check.tooDeep) return refuse("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
  if (!ok) return refuse("not JSON");
  // With exceptions off, bad input comes back as a discarded value.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return refuse("not JSON");
  return j;
}

}  // namespace pf
