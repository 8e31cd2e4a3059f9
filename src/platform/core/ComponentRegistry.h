#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// Makes components by kind name, for the scene loader. Each subsystem registers its kinds once at
// start-up (registerXxxComponents), so nothing depends on static initialisation order.
class ComponentRegistry {
  public:
    template <class T>
    void add() {
        factories_[T::kKind] = [] { return std::make_shared<T>(); };
    }
    std::shared_ptr<Component> create(std::string_view kind) const;
    bool has(std::string_view kind) const { return factories_.find(kind) != factories_.end(); }
    // Every kind registered, in name order.
    std::vector<std::string> kinds() const;

  private:
    std::map<std::string, std::function<std::shared_ptr<Component>()>, std::less<>> factories_;
};

}  // namespace engine
