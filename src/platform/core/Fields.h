#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace engine {

using Json = nlohmann::json;

class Engine;
class Object;

// Raised by field codecs for a value of the wrong shape; the loader adds the file and the place.
class FieldError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a codec needs while reading authored values: references resolve against the objects of the
// file being loaded, assets through the engine.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    virtual Engine& engine() = 0;
    // The object at `path` within the file, or null for a JSON null; throws FieldError otherwise.
    virtual Object* resolveObject(const Json& path) = 0;
    // An asset handed over by a copy in memory (see SaveContext::keep), or null for any other value.
    virtual std::shared_ptr<void> kept(const Json& value) {
        (void)value;
        return nullptr;
    }
};

// What a codec needs while writing values out (the console's `get`): objects appear as scene paths.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    virtual void writeObject(const Object* object, Json& out) const = 0;
    // A copy made in memory hands assets over as they are, also those made at run time that have no
    // path; true when `out` now stands for `asset`.
    virtual bool keep(std::shared_ptr<void> asset, Json& out) const {
        (void)asset;
        (void)out;
        return false;
    }
};

// Read and write one kind of field value. Specialised next to each type that can be a field.
template <class T>
struct FieldCodec;

// JSON access for codec templates that live in headers, where only the forward declaration is seen.
namespace json_access {
std::size_t arraySize(const Json& j);  // throws FieldError unless j is an array
const Json& at(const Json& j, std::size_t index);
void makeArray(Json& j);
Json& append(Json& j);
bool isNull(const Json& j);
std::string text(const Json& j);  // throws FieldError unless j is a text
void setText(Json& j, const std::string& text);
void setNull(Json& j);
}  // namespace json_access

// The one description of a component's fields and operations, by their documented names. The scene
// loader, the console and the asset checks all read it, so a field is named in exactly one place.
class Fields {
  public:
    struct Field {
        std::string name;
        std::function<void(const Json&, LoadContext&)> read;  // empty for computed fields
        std::function<void(Json&, const SaveContext&)> write;
    };
    struct Operation {
        std::string name;
        bool takesArgument;
        // Throws FieldError when the argument does not fit.
        std::function<void(const std::string& argument)> call;
    };

    template <class T>
    void add(std::string name, T& value) {
        fields_.push_back({std::move(name),
                           [&value](const Json& j, LoadContext& c) { FieldCodec<T>::read(j, value, c); },
                           [&value](Json& j, const SaveContext& c) { FieldCodec<T>::write(value, j, c); }});
    }

    // A value derived from state, shown but never authored.
    template <class T>
    void computed(std::string name, std::function<T()> get) {
        fields_.push_back({std::move(name), {}, [get = std::move(get)](Json& j, const SaveContext& c) {
                               FieldCodec<T>::write(get(), j, c);
                           }});
    }

    // A value behind accessors, for state that is kept in another form (a rotation shown as angles).
    template <class T>
    void property(std::string name, std::function<T()> get, std::function<void(const T&)> set) {
        fields_.push_back(
            {std::move(name),
             [set = std::move(set)](const Json& j, LoadContext& c) {
                 T value{};
                 FieldCodec<T>::read(j, value, c);
                 set(value);
             },
             [get = std::move(get)](Json& j, const SaveContext& c) { FieldCodec<T>::write(get(), j, c); }});
    }

    void op(std::string name, std::function<void()> call);
    void opInt(std::string name, std::function<void(int)> call);
    void opFloat(std::string name, std::function<void(float)> call);
    void opBool(std::string name, std::function<void(bool)> call);
    void opText(std::string name, std::function<void(const std::string&)> call);

    const Field* field(std::string_view name) const;
    const Operation* operation(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Operation>& operations() const { return operations_; }

  private:
    std::vector<Field> fields_;
    std::vector<Operation> operations_;
};

#define ENGINE_SCALAR_CODEC(Type)                                        \
    template <>                                                          \
    struct FieldCodec<Type> {                                            \
        static void read(const Json& j, Type& v, LoadContext& c);        \
        static void write(const Type& v, Json& j, const SaveContext& c); \
    }

ENGINE_SCALAR_CODEC(int);
ENGINE_SCALAR_CODEC(float);
ENGINE_SCALAR_CODEC(bool);
ENGINE_SCALAR_CODEC(std::string);
ENGINE_SCALAR_CODEC(glm::vec2);
ENGINE_SCALAR_CODEC(glm::vec3);
ENGINE_SCALAR_CODEC(glm::vec4);  // also a colour: [r, g, b, a] in 0..1 or "#RRGGBB[AA]"
ENGINE_SCALAR_CODEC(Ref<Object>);

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& values, LoadContext& c) {
        const std::size_t n = json_access::arraySize(j);
        std::vector<T> out(n);
        for (std::size_t i = 0; i < n; ++i) {
            try {
                FieldCodec<T>::read(json_access::at(j, i), out[i], c);
            } catch (const FieldError& e) {
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
        values = std::move(out);
    }
    static void write(const std::vector<T>& values, Json& j, const SaveContext& c) {
        json_access::makeArray(j);
        for (const T& v : values) {
            FieldCodec<T>::write(v, json_access::append(j), c);
        }
    }
};

// std::vector<bool> hands out proxies, so lists of flags are not supported as fields.
template <>
struct FieldCodec<std::vector<bool>>;

}  // namespace engine
