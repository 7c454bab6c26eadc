/*
 * Holds one of a fixed set of kinds, chosen by the constructor, with integers turned into doubles.
 * Readers check the kind first and give a default, null or nil on a mismatch; they neither throw
 * nor convert between kinds, so a number does not read as a string. Copies of a record or list
 * share its contents, while a display object is referred to weakly and not kept alive.
 */
#pragma once
// A small dynamic value for the records that events, scene parameters and overlays pass around.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace pf {

class DisplayObject;
class Value;
using Record = std::map<std::string, Value>;
using List = std::vector<Value>;
using Callback = std::function<void(const Value&)>;

// Records and lists sit behind pointers because they contain Values themselves, and Value is still
// incomplete where Storage is declared.
class Value {
 public:
  using Storage = std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Record>,
                               std::shared_ptr<List>, std::weak_ptr<DisplayObject>, Callback, std::any>;

  // Nil, because monostate is the first alternative of Storage; it has to stay first.
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int n) : v_(static_cast<double>(n)) {}
  Value(long n) : v_(static_cast<double>(n)) {}
  // Whole numbers beyond 2^53 may be rounded: 9007199254740993 is kept as 9007199254740992.
  Value(long long n) : v_(static_cast<double>(n)) {}
  Value(unsigned n) : v_(static_cast<double>(n)) {}
  Value(double d) : v_(d) {}
  // Without this overload a string literal would turn into a bool, since pointer to bool is the
  // preferred conversion. The pointer must not be null.
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Record r) : v_(std::make_shared<Record>(std::move(r))) {}
  Value(List l) : v_(std::make_shared<List>(std::move(l))) {}
  Value(std::shared_ptr<DisplayObject> o) : v_(std::weak_ptr<DisplayObject>(o)) {}
  Value(Callback f) : v_(std::move(f)) {}
  // Any other C++ value (an item pointer, a game object...), kept as std::any.
  static Value fromAny(std::any a) {
    Value v;
    v.v_ = std::move(a);
    return v;
  }

  bool isNil() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isNumber() const { return std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isRecord() const { return std::holds_alternative<std::shared_ptr<Record>>(v_); }
  bool isList() const { return std::holds_alternative<std::shared_ptr<List>>(v_); }
  bool isObject() const { return std::holds_alternative<std::weak_ptr<DisplayObject>>(v_); }
  bool isCallback() const { return std::holds_alternative<Callback>(v_); }
  bool isAny() const { return std::holds_alternative<std::any>(v_); }

  bool asBool(bool def = false) const { return isBool() ? std::get<bool>(v_) : def; }
  double asNumber(double def = 0) const { return isNumber() ? std::get<double>(v_) : def; }
  // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2. The number must fit an int, as the conversion
  // is undefined otherwise.
  int asInt(int def = 0) const { return isNumber() ? static_cast<int>(std::get<double>(v_)) : def; }
  std::string asString(const std::string& def = {}) const {
    return isString() ? std::get<std::string>(v_) : def;
  }
  // The record/list is shared: copies of a Value see the same record.
  Record* record() const { return isRecord() ? std::get<std::shared_ptr<Record>>(v_).get() : nullptr; }
  List* list() const { return isList() ? std::get<std::shared_ptr<List>>(v_).get() : nullptr; }
  std::shared_ptr<DisplayObject> object() const {
    // Null once the object is gone, though isObject stays true; hold the result while using it.
    return isObject() ? std::get<std::weak_ptr<DisplayObject>>(v_).lock() : nullptr;
  }
  const Callback* callback() const { return isCallback() ? &std::get<Callback>(v_) : nullptr; }
  const std::any* any() const { return isAny() ? &std::get<std::any>(v_) : nullptr; }
  template <class T>
  T anyAs(T def = T{}) const {
    if (auto* a = any()) {
      // The stored type must match T exactly: an int kept here is not found as a long, and the
      // default comes back.
      if (auto* p = std::any_cast<T>(a)) return *p;
    }
    return def;
  }

  // Field of a record value; nil when absent or not a record.
  const Value& operator[](const std::string& key) const;
  bool has(const std::string& key) const;
  // Runs a callback value; does nothing on any other value.
  void call(const Value& arg = {}) const {
    // A callback value can hold an empty function, and calling that would throw.
    if (auto* f = callback(); f && *f) (*f)(arg);
  }

 private:
  Storage v_;
};

inline const Value& nilValue() {
  // One lasting nil lets operator[] return a reference on a miss, so v["a"]["b"] works even when
  // "a" is absent.
  static const Value nil;
  return nil;
}

inline const Value& Value::operator[](const std::string& key) const {
  if (auto* r = record()) {
    auto it = r->find(key);
    if (it != r->end()) return it->second;
  }
  return nilValue();
}

inline bool Value::has(const std::string& key) const {
  auto* r = record();
  // True for a field that is present but nil, which operator[] alone cannot tell from a missing
  // one.
  return r && r->count(key) > 0;
}

}  // namespace pf
