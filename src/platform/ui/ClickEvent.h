#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;
class Object;

// An operation of a component that a click runs, bound by name as the console and timelines bind them.
// Authored as {"target": PATH, "component": KIND, "operation": NAME, "argument": TEXT}; the argument is
// there exactly when the operation takes one, and the whole binding is checked when the file loads.
struct ClickAction {
    Ref<Object> target;
    std::string component;
    std::string operation;
    std::optional<std::string> argument;
};

template <>
struct FieldCodec<ClickAction> {
    static void read(const Json& j, ClickAction& v, LoadContext& c);
    static void write(const ClickAction& v, Json& j, const SaveContext& c);
};

// What a button does when it is clicked: its authored actions, then the listeners the game added at run
// time, each in the order given.
class ClickEvent {
  public:
    explicit ClickEvent(Component& owner) : owner_(owner) {}
    ClickEvent(const ClickEvent&) = delete;
    ClickEvent& operator=(const ClickEvent&) = delete;

    void add(std::function<void()> listener);
    // Forgets the authored actions too: a menu that gives a button a new action wants that one alone.
    void removeAll();
    // Runs everything as it stood when the click came: what an action adds or removes counts from the
    // next click on. A binding that no longer holds (its target gone) is logged and skipped.
    void invoke();

    std::vector<ClickAction>& actions() { return actions_; }
    const std::vector<ClickAction>& actions() const { return actions_; }

  private:
    Component& owner_;
    std::vector<ClickAction> actions_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
