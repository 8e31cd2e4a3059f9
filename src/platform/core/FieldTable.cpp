/*
 * Looks up a class's fields and operations by name and lists what an instance lacks. The rest
 * supports the callbacks that the table's builder stores: turning an operation's text argument
 * into its parameter type, and reading or checking lists whose positions have names. An argument
 * or slot name that does not fit raises FieldError, while looking up an unknown field or operation
 * gives a null pointer.
 */
#include "platform/core/FieldTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/encoding/Numbers.h"

namespace engine {

const char* unitName(Unit unit) {
    switch (unit) {
        case Unit::none:
            return "";
        case Unit::seconds:
            return "seconds";
        case Unit::degrees:
            return "degrees";
        case Unit::degreesPerSecond:
            return "degrees per second";
    }
    return "";
}

std::string FieldTable::Field::unitNote() const {
    return unit == Unit::none ? std::string() : std::string(" (in ") + unitName(unit) + ")";
}

const FieldTable::Field* FieldTable::field(std::string_view name) const {
    // The first entry of that name wins. The pointer leads into the table's own vector, so it
    // lasts no longer than the table.
    for (const Field& f : fields_) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

const FieldTable::Operation* FieldTable::operation(std::string_view name) const {
    for (const Operation& o : operations_) {
        if (o.name == name) {
            return &o;
        }
    }
    return nullptr;
}

std::vector<std::string> FieldTable::missing(ConstFieldOwner owner) const {
    std::vector<std::string> out;
    for (const Field& f : fields_) {
        if (!f.missing) {
            continue;
        }
        if (const std::string what = f.missing(owner); !what.empty()) {
            out.push_back("'" + f.name + "' " + what);
        }
    }
    return out;
}

bool FieldTable::checksMissing() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const Field& f) { return static_cast<bool>(f.missing); });
}

namespace field_detail {

// The call stored by op converts the text before it invokes the operation, so a refused argument
// leaves the operation unrun.
template <>
int argument<int>(const std::string& text) {
    const std::optional<int> value = parseWholeNumber<int>(text);
    if (!value) {
        throw FieldError("expected a whole number, not \"" + text + "\"");
    }
    return *value;
}

template <>
float argument<float>(const std::string& text) {
    const std::optional<float> value = parseNumber(text);
    if (!value) {
        throw FieldError("expected a number, not \"" + text + "\"");
    }
    return *value;
}

template <>
bool argument<bool>(const std::string& text) {
    if (text != "true" && text != "false") {
        throw FieldError("expected true or false, not \"" + text + "\"");
    }
    return text == "true";
}

template <>
std::string argument<std::string>(const std::string& text) {
    return text;
}

std::string missingSlots(const std::vector<std::string>& slots, std::size_t size,
                         const std::function<bool(std::size_t)>& present) {
    std::string empty;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The size test must come first, since present indexes the list. With slots open and close
        // and one filled entry, index 1 fails it and the result is "has nothing in its entries 1
        // (close)".
        if (i >= size || !present(i)) {
            empty += (empty.empty() ? "" : ", ") + std::to_string(i) + " (" + slots[i] + ")";
        }
    }
    return empty.empty() ? empty : "has nothing in its entries " + empty;
}

void readSlots(const Json& j, const std::vector<std::string>& slots,
               const std::function<void(const Json&)>& read) {
    // A list, or a value of the wrong shape, goes on unchanged, so accepting or refusing it is
    // left to read.
    if (!j.is_object()) {
        read(j);
        return;
    }
    Json list = Json::array();
    for (const auto& [key, value] : j.items()) {
        const auto slot = std::find(slots.begin(), slots.end(), key);
        if (slot == slots.end()) {
            throw FieldError("no slot named '" + key + "'");
        }
        const auto index = static_cast<std::size_t>(slot - slots.begin());
        // Nulls fill the places before the named slot, so the order of the keys does not matter.
        // With slots a, b and c, {"c": 5} becomes [null, null, 5], while {"a": 5} becomes just
        // [5], as nothing pads the end.
        while (list.size() <= index) {
            list.push_back(nullptr);
        }
        list[index] = value;
    }
    read(list);
}

}  // namespace field_detail

}  // namespace engine
