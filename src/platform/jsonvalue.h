#pragma once
// A JSON value kept behind a pointer, so that a header can hold one without the JSON library:
// only the files that read or change it include <nlohmann/json.hpp>.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace pf {

class JsonValue {
 public:
  JsonValue();  // null
  JsonValue(nlohmann::json j);
  JsonValue(const JsonValue& other);
  JsonValue& operator=(const JsonValue& other);
  JsonValue& operator=(nlohmann::json j);
  ~JsonValue();
  static JsonValue object();  // {}

  nlohmann::json& operator*() { return *j_; }
  const nlohmann::json& operator*() const { return *j_; }
  nlohmann::json* operator->() { return j_.get(); }
  const nlohmann::json* operator->() const { return j_.get(); }

  // As the library's own: a missing member is made (null), on a null value too.
  nlohmann::json& operator[](const std::string& key);
  bool contains(const std::string& key) const;
  bool empty() const;

 private:
  std::unique_ptr<nlohmann::json> j_;  // never null
};

}  // namespace pf
