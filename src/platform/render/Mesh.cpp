#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/render/MeshFile.h"

namespace engine {

namespace {

// Enough facets that a toy piece looks round at the sizes it is seen, few enough to stay cheap: on a
// software renderer the triangles of the round pieces cost more than their pixels. 24 steps round
// keep the outline of the largest ball of the finish view within half a pixel of a circle, and
// the colour is blended between the corners with the highlight lit per pixel, so the rows do not show.
constexpr int kAround = 24;
constexpr int kSphereRows = 12;
constexpr int kCapsuleRowsPerEnd = 6;
// A ring is seen as a long curve across much of the room, where a step would show as a corner: the
// larger the ring, the more steps round it, so that its outline strays from a circle by no more than
// a fiftieth of a unit (on a ring of the room's size, a pixel of a 2732 × 2048 screen); small rings keep
// the 32 steps that serve them.
constexpr float kRingTolerance = 0.02f;
constexpr int kRingAroundFewest = 32;
constexpr int kRingAroundMost = 192;
constexpr int kTubeRows = 16;
// Where a ring is seen smaller, as on any screen but the largest, its triangles cost a software
// renderer more than its pixels: it takes the steps that keep it within half a pixel of circles there
// (see seenAt), in counts rounded up to multiples of these, and never fewer than the fewest.
constexpr float kPixelTolerance = 0.5f;
constexpr int kRingAroundRounding = 16;
constexpr int kTubeRowsRounding = 4;
constexpr int kTubeRowsFewest = 8;
// So for the other round shapes, down to the fewest steps round that still read as round.
constexpr int kAroundRounding = 8;
constexpr int kAroundFewest = 16;
// A box's edges are rounded by a radius of this share of its thinnest side, at most kBevelLargest: a
// thin highlight along each edge, as moulded plastic has. Each side of a rounded edge is split at a
// half-way angle, so that the bend turns in four steps.
constexpr float kBevelShare = 0.07f;
constexpr float kBevelLargest = 0.6f;
const float kHalfwayStep = std::tan(glm::quarter_pi<float>() * 0.5f);

constexpr float kDefaultRadius = 0.5f;
constexpr float kDefaultHeight = 1.0f;
constexpr float kDefaultCapsuleHeight = 2.0f;
constexpr float kDefaultTubeRadius = 0.25f;

// One ring of a surface of revolution: its distance from the y axis, its height, its normal as
// (away from the axis, up) and the texture's v along the profile.
struct Ring {
    float radius;
    float y;
    glm::vec2 normal;
    float v;
};

// The way round from +z, turning so that a viewer outside sees u grow to the right.
glm::vec3 around(float u) {
    const float angle = glm::two_pi<float>() * (u >= 1.0f ? 0.0f : u);
    return {-std::sin(angle), 0.0f, std::cos(angle)};
}

// The steps round a circle of `radius` whose chords stray from it by at most `tolerance`: the middle
// of a chord lies r (1 − cos(π / steps)) inside.
float stepsWithin(float radius, float tolerance) {
    return glm::pi<float>() / std::acos(std::max(0.0f, 1.0f - tolerance / radius));
}

bool samePoint(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d) < 1e-12f;
}

}  // namespace

// Builds meshes from grids: each grid is laid out as its front is seen, u to the right and v up, so
// that one rule gives every shape the same winding and unmirrored texture coordinates.
class Mesh::Builder {
  public:
    // (columns + 1) × (rows + 1) vertices, vertex(i, j) giving the one at column i, row j.
    void grid(int columns, int rows, const std::function<Vertex(int, int)>& vertex) {
        const auto first = static_cast<std::uint32_t>(vertices_.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= columns; ++i) {
                Vertex v = vertex(i, j);
                v.normal = glm::normalize(v.normal);
                vertices_.push_back(v);
            }
        }
        const auto at = [&](int i, int j) {
            return first + static_cast<std::uint32_t>(j * (columns + 1) + i);
        };
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                // With u right and v up, cross(up, right) faces the viewer in a left-handed space.
                triangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                triangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
        }
    }

    // A flat rectangle facing `normal`, `up` being the top of the picture seen from the front.
    void face(glm::vec3 normal, glm::vec3 up, glm::vec3 size) {
        const glm::vec3 right = glm::cross(normal, up);
        const glm::vec3 centre = normal * glm::dot(glm::abs(normal), size) * 0.5f;
        const float width = glm::dot(glm::abs(right), size);
        const float height = glm::dot(glm::abs(up), size);
        grid(1, 1, [&](int i, int j) {
            const glm::vec2 uv(static_cast<float>(i), static_cast<float>(j));
            return Vertex{centre + right * (uv.x - 0.5f) * width + up * (uv.y - 0.5f) * height, normal, uv};
        });
    }

    // A face of a box of `size` with its edges rounded by `bevel`: laid out as face() lays it out, on a
    // grid that is finer along the edges, each point then pulled onto the rounded box. A point's normal
    // runs from the nearest point of the inner box (the box shrunk by the bevel each way) through it.
    void roundedFace(glm::vec3 normal, glm::vec3 up, glm::vec3 size, float bevel) {
        const glm::vec3 right = glm::cross(normal, up);
        const glm::vec3 centre = normal * glm::dot(glm::abs(normal), size) * 0.5f;
        const glm::vec2 half(glm::dot(glm::abs(right), size) * 0.5f, glm::dot(glm::abs(up), size) * 0.5f);
        const glm::vec3 inner = size * 0.5f - bevel;
        const auto stops = [&](float h) {
            const float in = h - bevel;
            const float mid = in + bevel * kHalfwayStep;
            return std::array<float, 6>{-h, -mid, -in, in, mid, h};
        };
        const std::array<float, 6> across = stops(half.x);
        const std::array<float, 6> along = stops(half.y);
        grid(5, 5, [&](int i, int j) {
            const glm::vec2 at(across[static_cast<std::size_t>(i)], along[static_cast<std::size_t>(j)]);
            const glm::vec3 flat = centre + right * at.x + up * at.y;
            const glm::vec3 core = glm::clamp(flat, -inner, inner);
            const glm::vec3 out = glm::normalize(flat - core);
            const glm::vec2 uv = at / (2.0f * half) + 0.5f;
            return Vertex{core + out * bevel, out, uv};
        });
    }

    // A surface turned about the y axis in `steps` steps; the profile runs upward along the outside.
    void revolve(const std::vector<Ring>& profile, int steps) {
        grid(steps, static_cast<int>(profile.size()) - 1, [&](int i, int j) {
            const float u = static_cast<float>(i) / static_cast<float>(steps);
            const Ring& ring = profile[static_cast<std::size_t>(j)];
            const glm::vec3 out = around(u);
            return Vertex{out * ring.radius + glm::vec3(0.0f, ring.y, 0.0f),
                          out * ring.normal.x + glm::vec3(0.0f, ring.normal.y, 0.0f), glm::vec2(u, ring.v)};
        });
    }

    // A round lid at height y, facing up or down, its picture laid flat with +z at the top.
    void cap(float radius, float y, bool facingUp, int steps) {
        const float side = facingUp ? 1.0f : -1.0f;
        grid(steps, 1, [&](int i, int j) {
            // Seen from below the picture's right is −x; the top lid runs from the rim inward so that
            // its grid, too, is laid out as seen from its front.
            const bool rim = facingUp ? j == 0 : j == 1;
            const glm::vec3 p =
                around(static_cast<float>(i) / static_cast<float>(steps)) * (rim ? radius : 0.0f);
            const glm::vec2 uv(side * p.x / (2.0f * radius) + 0.5f, p.z / (2.0f * radius) + 0.5f);
            return Vertex{p + glm::vec3(0.0f, y, 0.0f), glm::vec3(0.0f, side, 0.0f), uv};
        });
    }

    std::shared_ptr<Mesh> finish(Shape shape) {
        return std::shared_ptr<Mesh>(new Mesh(std::move(shape), std::move(vertices_), std::move(indices_)));
    }

  private:
    // A triangle squeezed to a line (at a pole or the tip of a cone) would draw nothing and has no
    // facing; it is left out.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3& pa = vertices_[a].position;
        const glm::vec3& pb = vertices_[b].position;
        const glm::vec3& pc = vertices_[c].position;
        if (samePoint(pa, pb) || samePoint(pb, pc) || samePoint(pa, pc)) {
            return;
        }
        indices_.insert(indices_.end(), {a, b, c});
    }

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

namespace {

// Rings of a round end of radius r centred at height `centre`, from angle `from` to `to` (radians from
// the equator, up positive); v measures height over the whole shape's span `bottom` .. `bottom + span`.
void addRoundEnd(std::vector<Ring>& rings, float r, float centre, float from, float to, int rows,
                 float bottom, float span) {
    for (int k = 0; k <= rows; ++k) {
        const float angle = from + (to - from) * static_cast<float>(k) / static_cast<float>(rows);
        const float y = centre + r * std::sin(angle);
        rings.push_back({r * std::cos(angle), y, {std::cos(angle), std::sin(angle)}, (y - bottom) / span});
    }
}

}  // namespace

Mesh::Mesh(Shape shape, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : shape_(std::move(shape)), vertices_(std::move(vertices)), indices_(std::move(indices)) {}

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size) {
    assert(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f);
    Builder b;
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const float bevel = std::min(kBevelShare * std::min({size.x, size.y, size.z}), kBevelLargest);
    for (const auto& [normal, up] : {std::pair{x, y}, {-x, y}, {y, z}, {-y, z}, {z, y}, {-z, y}}) {
        b.roundedFace(normal, up, size, bevel);
    }
    return b.finish({"box", size});
}

std::shared_ptr<Mesh> Mesh::sphere(float radius) {
    assert(radius > 0.0f);
    return round({.name = "sphere", .radius = radius, .around = kAround, .rows = kSphereRows});
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height) {
    assert(radius > 0.0f && height > 0.0f);
    return round({.name = "cylinder", .radius = radius, .height = height, .around = kAround});
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height) {
    assert(radius > 0.0f && height > 0.0f);
    return round({.name = "cone", .radius = radius, .height = height, .around = kAround});
}

std::shared_ptr<Mesh> Mesh::capsule(float radius, float height) {
    assert(radius > 0.0f && height >= 2.0f * radius);
    return round({.name = "capsule",
                  .radius = radius,
                  .height = height,
                  .around = kAround,
                  .rows = kCapsuleRowsPerEnd});
}

std::shared_ptr<Mesh> Mesh::torus(float radius, float tubeRadius) {
    assert(tubeRadius > 0.0f && tubeRadius < radius);
    const float steps = stepsWithin(radius + tubeRadius, kRingTolerance);
    const int around = std::clamp(static_cast<int>(std::ceil(steps)), kRingAroundFewest, kRingAroundMost);
    return round(
        {.name = "torus", .radius = radius, .tubeRadius = tubeRadius, .around = around, .rows = kTubeRows});
}

// A shape turned about the y axis, in the steps its description gives.
std::shared_ptr<Mesh> Mesh::round(Shape shape) {
    const float r = shape.radius;
    const float half = shape.height * 0.5f;
    std::vector<Ring> rings;
    Builder b;
    if (shape.name == "sphere") {
        addRoundEnd(rings, r, 0.0f, -glm::half_pi<float>(), glm::half_pi<float>(), shape.rows, -r, 2.0f * r);
        b.revolve(rings, shape.around);
    } else if (shape.name == "cylinder") {
        b.revolve({{r, -half, {1.0f, 0.0f}, 0.0f}, {r, half, {1.0f, 0.0f}, 1.0f}}, shape.around);
        b.cap(r, -half, false, shape.around);
        b.cap(r, half, true, shape.around);
    } else if (shape.name == "cone") {
        // The side leans in by radius over height, so its normal leans up by the same ratio.
        const glm::vec2 normal = glm::normalize(glm::vec2(shape.height, r));
        b.revolve({{r, -half, normal, 0.0f}, {0.0f, half, normal, 1.0f}}, shape.around);
        b.cap(r, -half, false, shape.around);
    } else if (shape.name == "capsule") {
        addRoundEnd(rings, r, -half + r, -glm::half_pi<float>(), 0.0f, shape.rows, -half, shape.height);
        addRoundEnd(rings, r, half - r, 0.0f, glm::half_pi<float>(), shape.rows, -half, shape.height);
        b.revolve(rings, shape.around);
    } else {
        // A ring: round the tube from its inner edge, under it, over its outer edge (going up there, as
        // the profile must on the outside) and back.
        for (int k = 0; k <= shape.rows; ++k) {
            const float v = static_cast<float>(k) / static_cast<float>(shape.rows);
            const float angle = glm::pi<float>() * (2.0f * v - 1.0f);
            const glm::vec2 normal(std::cos(angle), std::sin(angle));
            rings.push_back({r + shape.tubeRadius * normal.x, shape.tubeRadius * normal.y, normal, v});
        }
        b.revolve(rings, shape.around);
    }
    return b.finish(std::move(shape));
}

std::shared_ptr<const Mesh> Mesh::seenAt(float pixelsPerUnit) const {
    if (shape_.around == 0) {
        return nullptr;  // not turned about an axis
    }
    // Counts rounded up to a few, so that a shape coming nearer is not made again at every frame.
    const auto fewer = [](float steps, int multiple, int fewest, int all) {
        const int rounded = multiple * static_cast<int>(std::ceil(steps / static_cast<float>(multiple)));
        return std::clamp(rounded, std::min(fewest, all), all);
    };
    const bool ring = shape_.name == "torus";
    Shape seen = shape_;
    seen.around = fewer(stepsWithin((shape_.radius + shape_.tubeRadius) * pixelsPerUnit, kPixelTolerance),
                        ring ? kRingAroundRounding : kAroundRounding,
                        ring ? kRingAroundFewest : kAroundFewest, shape_.around);
    if (ring) {
        seen.rows = fewer(stepsWithin(shape_.tubeRadius * pixelsPerUnit, kPixelTolerance), kTubeRowsRounding,
                          kTubeRowsFewest, shape_.rows);
    } else if (shape_.rows > 0) {
        // Rows of the round ends as many to the step round as the shape has.
        seen.rows = std::max(1, shape_.rows * seen.around / shape_.around);
    }
    if (seen.around == shape_.around && seen.rows == shape_.rows) {
        return nullptr;
    }
    for (const std::shared_ptr<const Mesh>& made : fewerSteps_) {
        if (made->shape_.around == seen.around && made->shape_.rows == seen.rows) {
            return made;
        }
    }
    fewerSteps_.push_back(round(seen));
    return fewerSteps_.back();
}

std::shared_ptr<Mesh> Mesh::plane(glm::vec2 size) {
    assert(size.x > 0.0f && size.y > 0.0f);
    Builder b;
    b.face(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(size.x, 0.0f, size.y));
    return b.finish({"plane", glm::vec3(size, 0.0f)});
}

namespace {

// Reads the sizes of one authored shape, each positive, and refuses keys the shape does not have.
class ShapeReader {
  public:
    explicit ShapeReader(const Json& description) : description_(description) {}

    float length(const char* key, float fallback) {
        known_.push_back(key);
        if (!description_.contains(key)) {
            return fallback;
        }
        const Json& value = description_[key];
        if (!value.is_number() || !(value.get<float>() > 0.0f)) {
            throw FieldError(std::string(key) + ": expected a positive number, not " + value.dump());
        }
        return value.get<float>();
    }

    template <int N>
    glm::vec<N, float> size(glm::vec<N, float> fallback) {
        known_.push_back("size");
        if (!description_.contains("size")) {
            return fallback;
        }
        const Json& value = description_["size"];
        const bool fits = value.is_array() && value.size() == N &&
                          std::all_of(value.begin(), value.end(),
                                      [](const Json& n) { return n.is_number() && n.get<float>() > 0.0f; });
        if (!fits) {
            throw FieldError("size: expected " + std::to_string(N) + " positive numbers, not " +
                             value.dump());
        }
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i) {
            out[i] = value[static_cast<std::size_t>(i)].get<float>();
        }
        return out;
    }

    void refuseOthers() const {
        for (const auto& [key, value] : description_.items()) {
            if (key != "shape" && std::find(known_.begin(), known_.end(), key) == known_.end()) {
                throw FieldError("unknown key '" + key + "' for a " +
                                 description_["shape"].get<std::string>());
            }
        }
    }

  private:
    const Json& description_;
    std::vector<std::string> known_;
};

std::shared_ptr<Mesh> makeShape(const std::string& shape, ShapeReader& in) {
    if (shape == "box") {
        return Mesh::box(in.size<3>(glm::vec3(1.0f)));
    }
    if (shape == "sphere") {
        return Mesh::sphere(in.length("radius", kDefaultRadius));
    }
    if (shape == "cylinder" || shape == "cone") {
        const float radius = in.length("radius", kDefaultRadius);
        const float height = in.length("height", kDefaultHeight);
        return shape == "cylinder" ? Mesh::cylinder(radius, height) : Mesh::cone(radius, height);
    }
    if (shape == "capsule") {
        const float radius = in.length("radius", kDefaultRadius);
        const float height = in.length("height", kDefaultCapsuleHeight);
        if (height < 2.0f * radius) {
            throw FieldError("a capsule's height must be at least twice its radius");
        }
        return Mesh::capsule(radius, height);
    }
    if (shape == "torus") {
        const float radius = in.length("radius", kDefaultRadius);
        const float tube = in.length("tubeRadius", kDefaultTubeRadius);
        if (tube >= radius) {
            throw FieldError("a torus's tubeRadius must be less than its radius");
        }
        return Mesh::torus(radius, tube);
    }
    if (shape == "plane") {
        return Mesh::plane(in.size<2>(glm::vec2(1.0f)));
    }
    throw FieldError("unknown shape '" + shape + "' (box, sphere, cylinder, cone, capsule, torus or plane)");
}

}  // namespace

std::shared_ptr<Mesh> Mesh::fromJson(const Json& description) {
    if (!description.is_object() || !description.contains("shape") || !description["shape"].is_string()) {
        throw FieldError("expected {\"shape\": NAME, ...}");
    }
    ShapeReader in(description);
    std::shared_ptr<Mesh> mesh = makeShape(description["shape"].get<std::string>(), in);
    in.refuseOthers();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::fromFile(std::string file, std::string name, std::vector<Vertex> vertices,
                                     std::vector<std::uint32_t> indices, std::shared_ptr<Material> material) {
    std::shared_ptr<Mesh> mesh(new Mesh({}, std::move(vertices), std::move(indices)));
    mesh->file_ = std::move(file);
    mesh->meshName_ = std::move(name);
    mesh->material_ = std::move(material);
    return mesh;
}

void Mesh::toJson(Json& out) const {
    if (!file_.empty()) {
        out = Json{{"file", file_}, {"mesh", meshName_}};
        return;
    }
    out = Json{{"shape", shape_.name}};
    if (shape_.name == "box") {
        out["size"] = {shape_.size.x, shape_.size.y, shape_.size.z};
    } else if (shape_.name == "plane") {
        out["size"] = {shape_.size.x, shape_.size.y};
    } else {
        out["radius"] = shape_.radius;
    }
    if (shape_.height > 0.0f) {
        out["height"] = shape_.height;
    }
    if (shape_.tubeRadius > 0.0f) {
        out["tubeRadius"] = shape_.tubeRadius;
    }
}

namespace {

std::shared_ptr<Mesh> meshOfFile(const Json& j, LoadContext& c) {
    for (const auto& [key, value] : j.items()) {
        if ((key != "file" && key != "mesh") || !value.is_string()) {
            throw FieldError("expected {\"file\": \"meshes/NAME.glb\", \"mesh\": NAME}, not " + j.dump());
        }
    }
    if (!j.contains("mesh")) {
        throw FieldError("a mesh of a file needs the key 'mesh', the mesh's name in the file");
    }
    const std::string file = j["file"].get<std::string>();
    const std::string name = j["mesh"].get<std::string>();
    const std::shared_ptr<MeshFile> meshes = c.engine().loadAsset<MeshFile>(file);
    if (!meshes) {
        throw FieldError("cannot load '" + file + "'");
    }
    std::shared_ptr<Mesh> mesh = meshes->mesh(name);
    if (!mesh) {
        std::string known;
        for (const auto& [n, m] : meshes->meshes()) {
            known += (known.empty() ? "" : ", ") + n;
        }
        throw FieldError("'" + file + "' has no mesh '" + name + "' (it has: " + known + ")");
    }
    return mesh;
}

}  // namespace

void FieldCodec<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& mesh, LoadContext& c) {
    if (j.is_null()) {
        mesh = nullptr;
    } else if (j.is_object() && j.contains("file")) {
        mesh = meshOfFile(j, c);
    } else {
        mesh = Mesh::fromJson(j);
    }
}

void FieldCodec<std::shared_ptr<Mesh>>::write(const std::shared_ptr<Mesh>& mesh, Json& j,
                                              const SaveContext&) {
    if (!mesh) {
        j = nullptr;
        return;
    }
    mesh->toJson(j);
}

}  // namespace engine
