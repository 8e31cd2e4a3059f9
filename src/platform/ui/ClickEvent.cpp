/*
 * Reads, writes and runs the actions bound to a click. Reading resolves the target, its component
 * and the operation, and throws a FieldError for a binding that does not fit. Only the names and
 * the target are kept, so running looks the component and operation up again and logs what has
 * stopped fitting. A click goes through copies of both lists, actions before listeners.
 */
#include "platform/ui/ClickEvent.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

namespace {

constexpr const char* kKeys[] = {"target", "component", "operation", "argument"};

std::string textAt(const Json& j, const char* key) {
    if (!j.contains(key) || !j[key].is_string()) {
        throw FieldError(std::string("a click action needs a text \"") + key + "\"");
    }
    return j[key].get<std::string>();
}

// One authored action; a binding that no longer holds is logged and skipped.
void run(const ClickAction& action, Log& log, const std::string& where) {
    Object* target = action.target.get();
    if (!target || target->destroyed()) {
        log.warning(where + ": the target of " + action.component + "." + action.operation + " is gone");
        return;
    }
    Component* component = target->findComponent(action.component);
    const FieldTable::Operation* operation =
        component ? component->fieldTable().operation(action.operation) : nullptr;
    // A missing component and a missing operation both arrive here as a null operation. Otherwise
    // the argument must be present exactly when one is taken: an operation that takes one, bound
    // without it, compares true with false and is not called.
    if (!operation || operation->takesArgument != action.argument.has_value()) {
        log.error(where + ": '" + target->path() + "' has no " + action.component + "." + action.operation +
                  (action.argument ? " taking an argument" : ""));
        return;
    }
    // A FieldError from the operation ends here as a log line, so the actions and listeners after
    // it still run.
    try {
        operation->call(*component, action.argument.value_or(std::string()));
    } catch (const FieldError& e) {
        log.error(where + ": " + action.component + "." + action.operation + ": " + e.what());
    }
}

}  // namespace

void FieldCodec<ClickAction>::read(const Json& j, ClickAction& v, LoadContext& c) {
    if (!j.is_object()) {
        throw FieldError("expected a click action {\"target\", \"component\", \"operation\", \"argument\"}");
    }
    // Refusing unknown keys catches a misspelt "argument", which would otherwise look like an
    // action without one.
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
            throw FieldError("unknown key '" + key + "' in a click action");
        }
    }
    Object* target = j.contains("target") ? c.resolveObject(j["target"]) : nullptr;
    if (!target) {
        throw FieldError("a click action needs a \"target\" object");
    }
    // Filled in aside and moved into `v` only after the last check, so a binding that throws
    // leaves `v` as it was.
    ClickAction action{target->shared_from_this(), textAt(j, "component"), textAt(j, "operation"), {}};
    if (j.contains("argument")) {
        action.argument = textAt(j, "argument");
    }
    Component* component = target->findComponent(action.component);
    if (!component) {
        throw FieldError("object '" + target->name() + "' has no " + action.component);
    }
    const FieldTable::Operation* operation = component->fieldTable().operation(action.operation);
    if (!operation) {
        throw FieldError(action.component + " has no operation " + action.operation);
    }
    if (operation->takesArgument != action.argument.has_value()) {
        throw FieldError(action.operation +
                         (operation->takesArgument ? " needs an \"argument\"" : " takes no \"argument\""));
    }
    v = std::move(action);
}

void FieldCodec<ClickAction>::write(const ClickAction& v, Json& j, const SaveContext& c) {
    j = Json::object();
    c.writeObject(v.target.get(), j["target"]);
    j["component"] = v.component;
    j["operation"] = v.operation;
    // It is the presence of the argument that counts, not its text: an empty one is still written,
    // and reading it back gives an empty argument rather than none.
    if (v.argument) {
        j["argument"] = *v.argument;
    }
}

void ClickEvent::add(std::function<void()> listener) {
    // An empty std::function would throw when the click calls it, so it is never stored.
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void ClickEvent::removeAll() {
    actions_.clear();
    listeners_.clear();
}

void ClickEvent::invoke() {
    // An action may rebuild the list this button is in, or even replace the scene and with it the
    // button: everything the click needs is taken before the first action runs.
    Log& log = owner_.engine().log();
    const std::string where = "click on '" + owner_.object().path() + "'";
    const std::vector<ClickAction> actions = actions_;
    const std::vector<std::function<void()>> listeners = listeners_;
    // Each target is checked just before its own action, so when one action destroys the target of
    // a later one, the later one is logged and skipped.
    for (const ClickAction& action : actions) {
        run(action, log, where);
    }
    for (const auto& listener : listeners) {
        listener();
    }
}

}  // namespace engine
