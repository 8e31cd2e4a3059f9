#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/SmallFunction.h"

namespace engine {

class Component;
class Object;
template <class T>
struct AssetField;

// How a number field is measured, named in load errors so that an author sees what a value means.
enum class Unit { none, seconds, degrees, degreesPerSecond };
const char* unitName(Unit unit);  // "" for Unit::none

// A reference or list the class cannot work without: the engine names every one that is missing
// when the component starts, so a scene that forgot one says so once, at the start.
enum class Required { no, yes };

// Tables reach their class through its root: Component for components, the class itself for the
// rest (objects, data assets). A table built for a base class then serves every class derived from
// it, whatever the layout of the derived class.
template <class C>
using FieldRoot = std::conditional_t<std::is_base_of_v<Component, C>, Component, C>;

class FieldOwner;
class ConstFieldOwner;
template <class C>
concept FieldClass = !std::is_same_v<std::remove_const_t<C>, FieldOwner> &&
                     !std::is_same_v<std::remove_const_t<C>, ConstFieldOwner>;

// The instance a table is read or written on, seen through its root.
class FieldOwner {
  public:
    template <FieldClass C>
    FieldOwner(C& owner) : self_(static_cast<FieldRoot<C>*>(&owner)) {}
    template <class C>
    C& as() const {
        return *static_cast<C*>(static_cast<FieldRoot<C>*>(self_));
    }

  private:
    friend class ConstFieldOwner;
    void* self_;
};

class ConstFieldOwner {
  public:
    template <FieldClass C>
    ConstFieldOwner(const C& owner) : self_(static_cast<const FieldRoot<C>*>(&owner)) {}
    ConstFieldOwner(FieldOwner owner) : self_(owner.self_) {}
    template <class C>
    const C& as() const {
        return *static_cast<const C*>(static_cast<const FieldRoot<C>*>(self_));
    }

  private:
    const void* self_;
};

// The one description of a class's authored fields, state fields and operations, by their
// documented names. It is built once per class, the first time it is asked for, and read by the
// scene loader, the console, the copier, click bindings, key bindings and timelines.
class FieldTable {
  public:
    struct Field {
        std::string name;
        Unit unit = Unit::none;
        Required required = Required::no;
        // Names of the fixed entries of a list that code reads by position (a list of timelines or
        // sounds); a scene may then also write the list as an object keyed by these names.
        std::vector<std::string> slots;
        SmallFunction<void(FieldOwner, const Json&, LoadContext&)> read;  // empty for computed fields
        SmallFunction<void(ConstFieldOwner, Json&, const SaveContext&)> write;
        // The value assigned from one owner to another of the same class, for values copied as they
        // are (field_detail::CopiedAsIs); empty for the others, which a copy reads from what was written.
        SmallFunction<void(ConstFieldOwner from, FieldOwner to)> copy;
        // For a reference: points the copy's at the copy of the original's target, as `lead` finds it
        // (the target itself when it was not copied); empty for other fields.
        SmallFunction<void(ConstFieldOwner from, FieldOwner to, const ObjectLead& lead)> relink;
        // What is missing from a required field or a list with slots; empty when nothing is, and
        // for every other field.
        SmallFunction<std::string(ConstFieldOwner)> missing;

        bool settable() const { return static_cast<bool>(read); }
        // " (in seconds)" and the like, to follow a message about a value; empty without a unit.
        std::string unitNote() const;
    };
    struct Operation {
        std::string name;
        bool takesArgument;
        // Throws FieldError when the argument does not fit.
        SmallFunction<void(FieldOwner, const std::string& argument)> call;
    };

    template <class C>
    class Builder;
    template <class C>
    static Builder<C> of();

    const Field* field(std::string_view name) const;
    const Operation* operation(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Operation>& operations() const { return operations_; }

    // One line for each required field or slot that `owner` lacks.
    std::vector<std::string> missing(ConstFieldOwner owner) const;
    // Whether any field is required or has slots, so that `missing` can find something.
    bool checksMissing() const;

  private:
    std::vector<Field> fields_;
    std::vector<Operation> operations_;
};

namespace field_detail {

// Reads an operation's argument as typed by a person; throws FieldError when it does not fit.
template <class A>
A argument(const std::string& text);
template <>
int argument<int>(const std::string& text);
template <>
float argument<float>(const std::string& text);
template <>
bool argument<bool>(const std::string& text);
template <>
std::string argument<std::string>(const std::string& text);

std::string missingSlots(const std::vector<std::string>& slots, std::size_t size,
                         const std::function<bool(std::size_t)>& present);
// Hands `read` the list, also when it is given as an object keyed by the slot names.
void readSlots(const Json& j, const std::vector<std::string>& slots,
               const std::function<void(const Json&)>& read);

template <class T>
bool present(const T& value) {
    return static_cast<bool>(value);
}

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// The argument of an operation: of a member function, or of a lambda after the class it takes first.
template <class F>
struct MemberArgument;
template <class R, class B>
struct MemberArgument<R (B::*)()> {
    using type = void;
};
template <class R, class B, class A>
struct MemberArgument<R (B::*)(A)> {
    using type = std::decay_t<A>;
};
template <class F>
struct LambdaArgument;
template <class R, class L, class Self>
struct LambdaArgument<R (L::*)(Self) const> {
    using type = void;
};
template <class R, class L, class Self, class A>
struct LambdaArgument<R (L::*)(Self, A) const> {
    using type = std::decay_t<A>;
};
template <class F, bool Member = std::is_member_function_pointer_v<F>>
struct OperationOf {
    static constexpr bool member = true;
    using Argument = typename MemberArgument<F>::type;
};
template <class F>
struct OperationOf<F, false> {
    static constexpr bool member = false;
    using Argument = typename LambdaArgument<decltype(&F::operator())>::type;
};

// A value that a copy of its owner takes as it is: no reference in it needs to be led to the copy's
// own objects, so the copier assigns it rather than writing and reading it through JSON.
template <class T>
struct CopiedAsIs : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                       std::is_same_v<T, std::string> || std::is_same_v<T, glm::vec2> ||
                                       std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>> {};
template <class T>
struct CopiedAsIs<std::vector<T>> : CopiedAsIs<T> {};
// An authored asset: the copy shares it, as the original does.
template <class T>
struct CopiedAsIs<std::shared_ptr<T>> : std::is_base_of<AssetField<T>, FieldCodec<std::shared_ptr<T>>> {};

}  // namespace field_detail

// Built in a class's static `fields()`; each entry names a member by its member pointer, or, for
// state kept in another form, by accessors taking the class.
template <class C>
class FieldTable::Builder {
  public:
    // Everything a base class describes, ahead of what this class adds.
    Builder& include(const FieldTable& base) {
        table_.fields_.insert(table_.fields_.end(), base.fields_.begin(), base.fields_.end());
        table_.operations_.insert(table_.operations_.end(), base.operations_.begin(), base.operations_.end());
        return *this;
    }

    template <class M>
    Builder& add(std::string name, M member, Unit unit = Unit::none) {
        using T = std::remove_cvref_t<decltype(std::declval<C&>().*member)>;
        Field f;
        f.name = std::move(name);
        f.unit = unit;
        f.read = [member](FieldOwner o, const Json& j, LoadContext& c) {
            FieldCodec<T>::read(j, o.as<C>().*member, c);
        };
        f.write = [member](ConstFieldOwner o, Json& j, const SaveContext& c) {
            FieldCodec<T>::write(o.as<C>().*member, j, c);
        };
        if constexpr (field_detail::CopiedAsIs<T>::value) {
            f.copy = [member](ConstFieldOwner from, FieldOwner to) {
                to.as<C>().*member = from.as<C>().*member;
            };
        } else if constexpr (requires(const T& a, T& b, const ObjectLead& lead) {
                                 FieldCodec<T>::relink(a, b, lead);
                             }) {
            f.relink = [member](ConstFieldOwner from, FieldOwner to, const ObjectLead& lead) {
                FieldCodec<T>::relink(from.as<C>().*member, to.as<C>().*member, lead);
            };
        }
        table_.fields_.push_back(std::move(f));
        return *this;
    }

    // A reference (or a list of them) that may be required.
    template <class M>
    Builder& ref(std::string name, M member, Required required) {
        add(std::move(name), member);
        if (required == Required::yes) {
            Field& f = table_.fields_.back();
            f.required = required;
            f.missing = [member](ConstFieldOwner o) { return missingFrom(o.as<C>().*member); };
        }
        return *this;
    }

    // A list whose entries code reads by position; `slots` names them in order, and every one of
    // them is required.
    template <class M>
    Builder& slots(std::string name, M member, std::vector<std::string> slots) {
        using T = std::remove_cvref_t<decltype(std::declval<C&>().*member)>;
        static_assert(field_detail::IsList<T>::value, "slots name the entries of a list");
        add(std::move(name), member);
        Field& f = table_.fields_.back();
        f.slots = std::move(slots);
        f.read = [member, names = f.slots](FieldOwner o, const Json& j, LoadContext& c) {
            T& list = o.as<C>().*member;
            field_detail::readSlots(j, names,
                                    [&list, &c](const Json& given) { FieldCodec<T>::read(given, list, c); });
        };
        f.missing = [member, names = f.slots](ConstFieldOwner o) {
            const T& list = o.as<C>().*member;
            return field_detail::missingSlots(
                names, list.size(), [&list](std::size_t i) { return field_detail::present(list[i]); });
        };
        return *this;
    }

    // A value derived from state, shown but never authored: get(const C&).
    template <class Get>
    Builder& computed(std::string name, Get get) {
        using T = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        Field f;
        f.name = std::move(name);
        f.write = [get](ConstFieldOwner o, Json& j, const SaveContext& c) {
            FieldCodec<T>::write(get(o.as<C>()), j, c);
        };
        table_.fields_.push_back(std::move(f));
        return *this;
    }

    // A value behind accessors, get(const C&) and set(C&, value), for state kept in another form.
    template <class Get, class Set>
    Builder& property(std::string name, Get get, Set set, Unit unit = Unit::none) {
        using T = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
        computed(std::move(name), get);
        Field& f = table_.fields_.back();
        f.unit = unit;
        f.read = [set](FieldOwner o, const Json& j, LoadContext& c) {
            T value{};
            FieldCodec<T>::read(j, value, c);
            set(o.as<C>(), value);
        };
        if constexpr (field_detail::CopiedAsIs<T>::value) {
            f.copy = [get, set](ConstFieldOwner from, FieldOwner to) { set(to.as<C>(), get(from.as<C>())); };
        }
        return *this;
    }

    // An operation that buttons, timelines, key bindings and the console may call: a member function
    // of C, or a lambda taking C&, with no argument or one int, float, bool or text argument.
    template <class F>
    Builder& op(std::string name, F fn) {
        using Traits = field_detail::OperationOf<F>;
        using A = typename Traits::Argument;
        Operation operation;
        operation.name = std::move(name);
        operation.takesArgument = !std::is_void_v<A>;
        operation.call = [fn](FieldOwner o, const std::string& text) {
            C& self = o.as<C>();
            if constexpr (std::is_void_v<A>) {
                (void)text;
                invoke<Traits::member>(fn, self);
            } else {
                invoke<Traits::member>(fn, self, field_detail::argument<A>(text));
            }
        };
        table_.operations_.push_back(std::move(operation));
        return *this;
    }

    operator FieldTable() const { return table_; }

  private:
    template <bool Member, class F, class... A>
    static void invoke(const F& fn, C& self, A&&... a) {
        if constexpr (Member) {
            (self.*fn)(std::forward<A>(a)...);
        } else {
            fn(self, std::forward<A>(a)...);
        }
    }

    template <class T>
    static std::string missingFrom(const T& value) {
        if constexpr (field_detail::IsList<T>::value) {
            return value.empty() ? "holds no entry, at least one is needed" : "";
        } else {
            return field_detail::present(value) ? "" : "is not set";
        }
    }

    FieldTable table_;
};

template <class C>
FieldTable::Builder<C> FieldTable::of() {
    return Builder<C>();
}

}  // namespace engine
