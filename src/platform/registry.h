#pragma once
// Modules are found by exact name among factories compiled into the app; nothing else loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"

namespace pf {

template <class T>
class Registry {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  explicit Registry(std::string what) : what_(std::move(what)) {}
  void add(const std::string& name, Factory f) { factories_[name] = std::move(f); }
  bool has(const std::string& name) const { return factories_.count(name) > 0; }
  // A fresh module, or null with one diagnostic line when the name is not registered.
  std::unique_ptr<T> create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
      print("Error: " + what_ + " not found: " + name);
      return nullptr;
    }
    return it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (auto& [k, v] : factories_) n.push_back(k);
    return n;
  }

 private:
  std::string what_;
  std::map<std::string, Factory> factories_;
};

}  // namespace pf
