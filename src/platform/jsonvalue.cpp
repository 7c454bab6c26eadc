/*
 * Gives the wrapper value semantics: a copy clones the whole JSON value, and assignment writes
 * into the allocation already held, so j_ stays non-null.
 */
#include "platform/jsonvalue.h"

#include <nlohmann/json.hpp>

namespace pf {

JsonValue::JsonValue() : j_(std::make_unique<nlohmann::json>()) {}
JsonValue::JsonValue(nlohmann::json j) : j_(std::make_unique<nlohmann::json>(std::move(j))) {}
JsonValue::JsonValue(const JsonValue& other) : j_(std::make_unique<nlohmann::json>(*other.j_)) {}
JsonValue& JsonValue::operator=(const JsonValue& other) {
  *j_ = *other.j_;
  return *this;
}
JsonValue& JsonValue::operator=(nlohmann::json j) {
  *j_ = std::move(j);
  return *this;
}
// Defaulted here, where the JSON type is complete, because unique_ptr needs the full type to
// delete it.
JsonValue::~JsonValue() = default;

JsonValue JsonValue::object() { return JsonValue(nlohmann::json::object()); }

nlohmann::json& JsonValue::operator[](const std::string& key) { return (*j_)[key]; }
bool JsonValue::contains(const std::string& key) const { return j_->contains(key); }
bool JsonValue::empty() const { return j_->empty(); }

}  // namespace pf
