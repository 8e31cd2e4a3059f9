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
    // Taken by value for the contexts that keep it; this one only ignores it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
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

// A type naming a template argument or a parameter's type cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ENGINE_SCALAR_CODEC(Type)                                        \
    template <>                                                          \
    struct FieldCodec<Type> {                                            \
        static void read(const Json& j, Type& v, LoadContext& c);        \
        static void write(const Type& v, Json& j, const SaveContext& c); \
    }
// NOLINTEND(bugprone-macro-parentheses)

ENGINE_SCALAR_CODEC(int);
ENGINE_SCALAR_CODEC(float);
ENGINE_SCALAR_CODEC(bool);
ENGINE_SCALAR_CODEC(std::string);
ENGINE_SCALAR_CODEC(glm::vec2);
ENGINE_SCALAR_CODEC(glm::vec3);
ENGINE_SCALAR_CODEC(glm::vec4);  // also a colour: [r, g, b, a] in 0..1 or "#RRGGBB[AA]"

// What became of an object in a copy: its copy, or the object itself when it was not copied.
using ObjectLead = std::function<Object*(const Object*)>;

template <>
struct FieldCodec<Ref<Object>> {
    static void read(const Json& j, Ref<Object>& v, LoadContext& c);
    static void write(const Ref<Object>& v, Json& j, const SaveContext& c);
    // A copy's reference: what the original's target became.
    static void relink(const Ref<Object>& from, Ref<Object>& to, const ObjectLead& lead);
};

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
