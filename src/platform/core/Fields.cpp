/*
 * Converts single field values between JSON and C++: numbers, flags, text, vectors, colours and
 * object references. Reading checks the value before it assigns, so a FieldError leaves the target
 * as it was. References go through the context, which turns JSON into an object and back. The
 * json_access functions serve the list codec, which sizes, indexes and appends through them and
 * hands each entry to the codec of its own type.
 */
#include "platform/core/Fields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace engine {

namespace json_access {

std::size_t arraySize(const Json& j) {
    if (!j.is_array()) {
        throw FieldError("expected a list");
    }
    return j.size();
}

const Json& at(const Json& j, std::size_t index) {
    // An index past the end throws nlohmann's own exception rather than FieldError, so callers
    // stay below arraySize.
    return j.at(index);
}

// The list codec calls this before it appends, so that an empty vector is written as [] and not
// left as whatever j held.
void makeArray(Json& j) {
    j = Json::array();
}

// The new entry starts as null for the caller to fill. The reference holds only until the next
// append, which may move the entries.
Json& append(Json& j) {
    j.push_back(nullptr);
    return j.back();
}

bool isNull(const Json& j) {
    return j.is_null();
}

std::string text(const Json& j) {
    if (!j.is_string()) {
        throw FieldError("expected a text, not " + std::string(j.type_name()));
    }
    return j.get<std::string>();
}

void setText(Json& j, const std::string& text) {
    j = text;
}

void setNull(Json& j) {
    j = nullptr;
}

}  // namespace json_access

namespace {

std::string typeName(const Json& j) {
    return j.type_name();
}

template <int N>
glm::vec<N, float> readVector(const Json& j) {
    // The size must match exactly: a vec3 refuses [1, 2] as well as [1, 2, 3, 4].
    if (!j.is_array() || j.size() != N) {
        throw FieldError("expected a list of " + std::to_string(N) + " numbers");
    }
    glm::vec<N, float> v{};
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) {
            throw FieldError("expected a list of " + std::to_string(N) + " numbers");
        }
        v[i] = j[i].get<float>();
    }
    return v;
}

template <int N>
void writeVector(const glm::vec<N, float>& v, Json& j) {
    j = Json::array();
    for (int i = 0; i < N; ++i) {
        j.push_back(v[i]);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 lies outside the digit values 0 to 15, so the caller can tell a bad character by its
    // sign.
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA", the form colour pickers give.
glm::vec4 readHexColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
    }
    // Starting from ones leaves alpha at 1 when the text has no AA pair.
    glm::vec4 colour(1.0f);
    // Pair k starts at index 1 + 2k, so seven characters give k = 0 to 2 and nine give 0 to 3. In
    // "#FF8000" the pairs are 255, 128 and 0, which become 1, about 0.502 and 0.
    for (std::size_t k = 0; k * 2 + 1 < text.size(); ++k) {
        const int hi = hexDigit(text[1 + 2 * k]);
        const int lo = hexDigit(text[2 + 2 * k]);
        if (hi < 0 || lo < 0) {
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
        }
        colour[static_cast<int>(k)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return colour;
}

}  // namespace

void FieldCodec<int>::read(const Json& j, int& v, LoadContext&) {
    // A number written as 3.0 is stored as floating point, so it is refused here although its
    // value is whole.
    if (!j.is_number_integer()) {
        throw FieldError("expected a whole number, not " + typeName(j));
    }
    // A value beyond an int is refused, never wrapped into another number.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <=
                                                   static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                             : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Each storage form was compared in its own type, because a large unsigned value could turn
    // negative if read as signed. 2147483648 fails the unsigned test and -2147483649 the signed
    // one.
    if (!fits) {
        throw FieldError("the whole number " + j.dump() + " is out of range");
    }
    v = j.get<int>();
}
void FieldCodec<int>::write(const int& v, Json& j, const SaveContext&) {
    j = v;
}

void FieldCodec<float>::read(const Json& j, float& v, LoadContext&) {
    if (!j.is_number()) {
        throw FieldError("expected a number, not " + typeName(j));
    }
    // The test runs on the double, before narrowing: 1e39 is an ordinary double but lies above the
    // largest float, about 3.4e38.
    if (std::abs(j.get<double>()) > std::numeric_limits<float>::max()) {
        throw FieldError("the number " + j.dump() + " is out of range");
    }
    v = j.get<float>();
}
void FieldCodec<float>::write(const float& v, Json& j, const SaveContext&) {
    j = v;
}

void FieldCodec<bool>::read(const Json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) {
        throw FieldError("expected true or false, not " + typeName(j));
    }
    v = j.get<bool>();
}
void FieldCodec<bool>::write(const bool& v, Json& j, const SaveContext&) {
    j = v;
}

void FieldCodec<std::string>::read(const Json& j, std::string& v, LoadContext&) {
    if (!j.is_string()) {
        throw FieldError("expected a text, not " + typeName(j));
    }
    v = j.get<std::string>();
}
void FieldCodec<std::string>::write(const std::string& v, Json& j, const SaveContext&) {
    j = v;
}

void FieldCodec<glm::vec2>::read(const Json& j, glm::vec2& v, LoadContext&) {
    v = readVector<2>(j);
}
void FieldCodec<glm::vec2>::write(const glm::vec2& v, Json& j, const SaveContext&) {
    writeVector<2>(v, j);
}
void FieldCodec<glm::vec3>::read(const Json& j, glm::vec3& v, LoadContext&) {
    v = readVector<3>(j);
}
void FieldCodec<glm::vec3>::write(const glm::vec3& v, Json& j, const SaveContext&) {
    writeVector<3>(v, j);
}

void FieldCodec<glm::vec4>::read(const Json& j, glm::vec4& v, LoadContext&) {
    // Writing gives the list form only, so a colour read from text is written back as four
    // numbers.
    v = j.is_string() ? readHexColour(j.get<std::string>()) : readVector<4>(j);
}
void FieldCodec<glm::vec4>::write(const glm::vec4& v, Json& j, const SaveContext&) {
    writeVector<4>(v, j);
}

void FieldCodec<Ref<Object>>::read(const Json& j, Ref<Object>& v, LoadContext& c) {
    Object* object = c.resolveObject(j);
    // shared_from_this needs the object to be owned by a shared_ptr already. A JSON null resolves
    // to no object and clears the reference.
    v = object ? Ref<Object>(object->shared_from_this()) : Ref<Object>();
}
void FieldCodec<Ref<Object>>::write(const Ref<Object>& v, Json& j, const SaveContext& c) {
    c.writeObject(v.get(), j);
}
void FieldCodec<Ref<Object>>::relink(const Ref<Object>& from, Ref<Object>& to, const ObjectLead& lead) {
    // lead is called only with a real target, so an empty reference stays empty. If lead gives
    // null, the copy's reference is cleared rather than left on what it held.
    Object* target = from.get() ? lead(from.get()) : nullptr;
    to = target ? Ref<Object>(target->shared_from_this()) : Ref<Object>();
}

}  // namespace engine
