/*
 * Turns the bytes of a glTF binary into a MeshFile holding one engine Mesh for each named mesh.
 * load() checks the header from the file's first bytes before it reads the whole, and parse() then
 * runs the stages in order: header, tinygltf's parse, features, counts, and last the meshes one by
 * one. The later stages lean on the earlier ones, so their order matters: vertex data is copied
 * only after the counts are within the caps. Helpers report a problem by throwing Refused, which
 * parse() turns into one logged error and a null result, so a file is taken whole or not at all.
 */
#include "platform/render/MeshFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/render/Gltf.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

// The format stores its numbers low byte first, so 'g' (0x67), the first byte in the file, is the
// lowest byte of this value and 'F' (0x46) the highest. It is compared with what little32() gives.
constexpr std::uint32_t kMagic = 0x46546C67;      // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"

// Extensions that only add to how a surface is shaded, which this engine does not draw: a file that
// merely uses them reads the same without them. Any other extension may change what the buffers mean
// (compression, quantised or instanced geometry), and a file that requires one cannot be read at all.
const std::set<std::string, std::less<>> kIgnorableExtensions = {
    "KHR_materials_clearcoat",    "KHR_materials_emissive_strength",
    "KHR_materials_ior",          "KHR_materials_iridescence",
    "KHR_materials_sheen",        "KHR_materials_specular",
    "KHR_materials_transmission", "KHR_materials_unlit",
    "KHR_materials_variants",     "KHR_materials_volume",
    "KHR_texture_transform",      "KHR_lights_punctual"};

// Builds the number byte by byte, so the result depends neither on the machine's byte order nor on
// how `at` is aligned: 02 00 00 00 gives 2. Each byte is widened before its shift, since a byte of
// 0x80 or more shifted by 24 would not fit a signed int. The caller makes sure that four bytes can
// be read.
std::uint32_t little32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// Carries the reason a file is turned down from any depth of the helpers below up to parse(),
// which puts the file's name before it in the log. Helpers that throw it must run inside parse()'s
// try block.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives, for example, "mesh 3 'Roof'", or just "mesh 3" when the name is empty. The index counts
// from 0, as in the file's JSON.
std::string named(const std::string& kind, std::size_t index, const std::string& name) {
    return kind + " " + std::to_string(index) + (name.empty() ? "" : " '" + name + "'");
}

// Reads the elements of one accessor, each checked to lie inside its buffer view and buffer.
class AccessorReader {
  public:
    // Keeps only a reference, so the model has to outlive the reader and stay unchanged while it
    // is used.
    explicit AccessorReader(const tinygltf::Model& model) : model_(model) {}

    // Floats of `components` per element, from float data or, where `normalisedAllowed`, from
    // normalised unsigned bytes or shorts (texture coordinates may come so).
    std::vector<float> floats(int index, int type, int components, bool normalisedAllowed,
                              const std::string& what) const {
        // `type` and `components` must agree (VEC3 with 3, VEC2 with 2): the first is compared
        // with the accessor, the second sets how many bytes of each element are read.
        const tinygltf::Accessor& a = accessor(index, what);
        if (a.type != type) {
            throw Refused(what + ": accessor " + std::to_string(index) + " holds the wrong kind of element");
        }
        // Whole numbers count only if the accessor is flagged as normalised. Without the flag a
        // byte of 255 would mean 255 rather than 1.0, so such an accessor is refused below.
        const bool normalised = normalisedAllowed && a.normalized &&
                                (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                 a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
        if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !normalised) {
            throw Refused(what + ": accessor " + std::to_string(index) + " is not of floats");
        }
        const std::size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT            ? 4
                                 : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                                                                             : 1;
        // span() comes before the reserve, so a count the buffer cannot back is refused before any
        // memory is taken for it.
        const auto [data, stride] = span(a, index, size * static_cast<std::size_t>(components), what);
        std::vector<float> out;
        out.reserve(a.count * static_cast<std::size_t>(components));
        for (std::size_t i = 0; i < a.count; ++i) {
            for (int c = 0; c < components; ++c) {
                // Elements lie `stride` bytes apart, components `size` bytes apart within one.
                // With interleaved positions and normals, stride 24 and size 4, the y of element 2
                // is at 2 * 24 + 4 = 52 bytes from the start.
                const std::uint8_t* at = data + i * stride + static_cast<std::size_t>(c) * size;
                float v;
                if (size == 4) {
                    // Copied rather than read through a float pointer, since nothing here has
                    // checked that the offsets are multiples of four.
                    std::memcpy(&v, at, 4);
                } else if (size == 2) {
                    // The largest stored value maps to exactly 1: 65535 / 65535 here, 255 / 255
                    // for bytes below.
                    v = static_cast<float>(at[0] | at[1] << 8) / 65535.0f;
                } else {
                    v = static_cast<float>(at[0]) / 255.0f;
                }
                // Checked here once for everything read as floats, so readPart() and flatNormals()
                // can count on finite input.
                if (!std::isfinite(v)) {
                    throw Refused(what + ": accessor " + std::to_string(index) +
                                  " holds a number that is not finite");
                }
                out.push_back(v);
            }
        }
        return out;
    }

    // Widens every index to 32 bits, whatever its width in the file. Whether an index points at an
    // existing vertex is not known here; readPart() checks that against the part's own count.
    std::vector<std::uint32_t> indices(int index, const std::string& what) const {
        const tinygltf::Accessor& a = accessor(index, what);
        // A size left at 0 marks a component type that cannot be an index, such as a float or a
        // signed number.
        std::size_t size = 0;
        switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                size = 1;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                size = 2;
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                size = 4;
                break;
            default:
                break;
        }
        if (a.type != TINYGLTF_TYPE_SCALAR || size == 0) {
            throw Refused(what + ": the indices are not unsigned whole numbers");
        }
        const auto [data, stride] = span(a, index, size, what);
        std::vector<std::uint32_t> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) {
            const std::uint8_t* at = data + i * stride;
            out[i] = size == 4   ? little32(at)
                     : size == 2 ? static_cast<std::uint32_t>(at[0] | at[1] << 8)
                                 : at[0];
        }
        return out;
    }

    // The count as the accessor claims it, not yet compared with any buffer. That is enough for
    // refuseCounts(), which runs before the data is read; span() does the comparison later.
    std::size_t count(int index, const std::string& what) const { return accessor(index, what).count; }

  private:
    // The single way to an accessor, so every read passes the range check and the refusal of
    // sparse ones. A sparse accessor keeps some of its values in separate buffer views, which
    // span() does not look at.
    const tinygltf::Accessor& accessor(int index, const std::string& what) const {
        if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size()) {
            throw Refused(what + ": no accessor " + std::to_string(index));
        }
        const tinygltf::Accessor& a = model_.accessors[static_cast<std::size_t>(index)];
        if (a.sparse.isSparse) {
            throw Refused(what + ": accessor " + std::to_string(index) +
                          " is sparse, which is not supported");
        }
        return a;
    }

    // The first element and the distance between elements, once every element is known to fit.
    std::pair<const std::uint8_t*, std::size_t> span(const tinygltf::Accessor& a, int index,
                                                     std::size_t element, const std::string& what) const {
        const std::string name = what + ": accessor " + std::to_string(index);
        // No accessor may hold more elements than the largest cap: with that, the sums below stay
        // far from overflowing.
        if (a.count > MeshFile::kMaxIndices) {
            throw Refused(name + " claims " + std::to_string(a.count) +
                          " elements, more than a file may have");
        }
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model_.bufferViews.size()) {
            throw Refused(name + " has no buffer view");
        }
        const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size()) {
            throw Refused(name + ": its buffer view has no buffer");
        }
        const std::size_t buffer = model_.buffers[static_cast<std::size_t>(view.buffer)].data.size();
        // A byteStride of 0 means that the elements are packed, each starting where the one before
        // it ends.
        const std::size_t stride = view.byteStride == 0 ? element : view.byteStride;
        // The order of these tests matters: `buffer - view.byteOffset` is unsigned and would wrap
        // round to a huge number if the offset had not been found to be within the buffer first.
        if (stride < element || view.byteOffset > buffer || view.byteLength > buffer - view.byteOffset) {
            throw Refused(name + ": its buffer view lies outside its buffer");
        }
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 need 2 * 16 + 12 = 44 bytes, not 48. An empty accessor is refused first, as
        // `a.count - 1` would wrap round. So a successful read returns at least one element, and
        // readPart() may take an empty vector to mean that the attribute is absent.
        if (a.count == 0 || a.byteOffset > view.byteLength ||
            (a.count - 1) * stride + element > view.byteLength - a.byteOffset) {
            throw Refused(name + " reaches outside its buffer view");
        }
        const auto& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;
        return {data.data() + view.byteOffset + a.byteOffset, stride};
    }

    const tinygltf::Model& model_;
};

void refuseFeatures(const tinygltf::Model& model) {
    if (!model.skins.empty()) {
        throw Refused("it has skins, which are not supported: export the meshes without armatures");
    }
    // Refuses at the first entry, whichever extension it is, and names it. The list above is
    // consulted only for extensions that are used without being required.
    for (const std::string& required : model.extensionsRequired) {
        throw Refused("it requires the extension " + required + ", which is not supported");
    }
    for (const std::string& used : model.extensionsUsed) {
        if (!kIgnorableExtensions.contains(used)) {
            throw Refused("it uses the extension " + used + ", which is not supported");
        }
    }
    for (const tinygltf::Buffer& buffer : model.buffers) {
        // An empty uri is let through, as the buffer stored in the .glb itself has none, and so is
        // a "data:" uri, which carries its bytes within the JSON.
        if (!buffer.uri.empty() && buffer.uri.rfind("data:", 0) != 0) {
            throw Refused("a buffer lies outside the file ('" + buffer.uri +
                          "'): export a .glb with everything in it");
        }
    }
    if (model.meshes.size() > MeshFile::kMaxMeshes) {
        throw Refused(std::to_string(model.meshes.size()) + " meshes, more than the " +
                      std::to_string(MeshFile::kMaxMeshes) + " a file may have");
    }
}

// The counts a mesh claims, summed over the file before anything is read from the buffers.
void refuseCounts(const tinygltf::Model& model, const AccessorReader& read) {
    // Totals for the whole file, not for one mesh. An accessor shared by several parts counts once
    // for each of them, because readMesh() copies its data for each.
    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (std::size_t m = 0; m < model.meshes.size(); ++m) {
        for (const tinygltf::Primitive& p : model.meshes[m].primitives) {
            const std::string what = named("mesh", m, model.meshes[m].name);
            const auto position = p.attributes.find("POSITION");
            if (position == p.attributes.end()) {
                throw Refused(what + ": a part has no positions");
            }
            const std::size_t count = read.count(position->second, what);
            // Each count is cut to one above the cap before it is added, so a huge claim cannot
            // wrap the sum round to a small number yet still trips the test below. With a cap of
            // 100, a claim of 2^64 - 1 adds 101. As the test follows every part, the sums never
            // grow past twice the cap plus one.
            vertices += std::min(count, MeshFile::kMaxVertices + 1);
            // A part without indices counts its vertices instead, since readPart() makes one index
            // for each of them.
            indices +=
                std::min(p.indices >= 0 ? read.count(p.indices, what) : count, MeshFile::kMaxIndices + 1);
            if (vertices > MeshFile::kMaxVertices || indices > MeshFile::kMaxIndices) {
                throw Refused("more than the " + std::to_string(MeshFile::kMaxVertices) + " vertices or " +
                              std::to_string(MeshFile::kMaxIndices) + " indices a file may have");
            }
        }
    }
}

// Makes a new Material on each call, so two meshes that name the same material in the file do not
// share one object. A negative index, tinygltf's mark for no material, gives null.
std::shared_ptr<Material> materialOf(const tinygltf::Model& model, int index, const std::string& source) {
    if (index < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(index) >= model.materials.size()) {
        throw Refused("no material " + std::to_string(index));
    }
    const tinygltf::Material& m = model.materials[static_cast<std::size_t>(index)];
    const std::vector<double>& f = m.pbrMetallicRoughness.baseColorFactor;
    // Stays as it is unless the file gives a factor of exactly four numbers.
    Color color(1.0f);
    if (f.size() == 4) {
        if (!std::all_of(f.begin(), f.end(), [](double c) { return std::isfinite(c); })) {
            throw Refused(named("material", static_cast<std::size_t>(index), m.name) +
                          ": a colour that is not finite");
        }
        color = Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                      static_cast<float>(f[3]));
    }
    // A material without a name takes the name of the file. The flag is true for "BLEND" alone;
    // "MASK" and "OPAQUE" both give false.
    auto material = std::make_shared<Material>(m.name.empty() ? source : m.name, m.alphaMode == "BLEND");
    material->setColor(Material::kBaseColor, glm::clamp(color, Color(0.0f), Color(1.0f)));
    return material;
}

// Face normals for a part that brings none, as the format asks: each triangle flat.
void flatNormals(std::vector<Mesh::Vertex>& vertices, std::vector<std::uint32_t>& indices) {
    std::vector<Mesh::Vertex> flat;
    flat.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Mesh::Vertex a = vertices[indices[t]], b = vertices[indices[t + 1]],
                           c = vertices[indices[t + 2]];
        // In double precision: the positions are only known to be finite, and their products could
        // overflow a float.
        const glm::dvec3 pa(a.position), pb(b.position), pc(c.position);
        const glm::dvec3 n = glm::cross(pb - pa, pc - pa);
        const double length = glm::length(n);
        // A triangle without area has no direction, and dividing by its zero length would give
        // NaN. It gets the up vector, so that every normal still has unit length.
        const glm::vec3 normal = length > 0.0 ? glm::vec3(n / length) : glm::vec3(0.0f, 1.0f, 0.0f);
        for (Mesh::Vertex v : {a, b, c}) {
            v.normal = normal;
            flat.push_back(v);
        }
    }
    vertices = std::move(flat);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<std::uint32_t>(i);
    }
}

// One primitive's data, its indices counted from its own first vertex. readMesh() shifts them when
// it joins the parts.
struct Part {
    std::vector<Mesh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// One primitive in the engine's space. The format's space is right-handed with +y up, the engine's
// left-handed: z turns round, and with it the winding that tells a triangle's front. Texture
// coordinates count v from the top in the format and from the bottom here.
Part readPart(const tinygltf::Primitive& p, const AccessorReader& read, const std::string& what) {
    if (!p.targets.empty()) {
        throw Refused(what + ": it has morph targets, which are not supported");
    }
    // A mode of -1 is one that was never set; the format's default is triangles. Strips and fans
    // are refused, since the code below takes every three indices as a triangle of their own.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
        throw Refused(what + ": a part is not made of triangles");
    }
    // refuseCounts() has already made sure that each part has positions, so this lookup finds
    // them.
    const std::vector<float> positions =
        read.floats(p.attributes.at("POSITION"), TINYGLTF_TYPE_VEC3, 3, false, what);
    const std::size_t count = positions.size() / 3;
    const auto normalAt = p.attributes.find("NORMAL");
    const auto uvAt = p.attributes.find("TEXCOORD_0");
    std::vector<float> normals;
    if (normalAt != p.attributes.end()) {
        normals = read.floats(normalAt->second, TINYGLTF_TYPE_VEC3, 3, false, what);
    }
    std::vector<float> uvs;
    if (uvAt != p.attributes.end()) {
        uvs = read.floats(uvAt->second, TINYGLTF_TYPE_VEC2, 2, true, what);
    }
    if ((!normals.empty() && normals.size() != positions.size()) ||
        (!uvs.empty() && uvs.size() / 2 != count)) {
        throw Refused(what + ": its normals or texture coordinates do not match its positions in number");
    }
    Part part;
    part.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        Mesh::Vertex& v = part.vertices[i];
        // Negating z is a mirroring, so the normals below get the same change, and the triangles
        // are turned round once their indices are known.
        v.position = {positions[3 * i], positions[3 * i + 1], -positions[3 * i + 2]};
        if (!normals.empty()) {
            // In double precision, so that neither a huge nor a tiny normal loses its direction.
            const glm::dvec3 n(normals[3 * i], normals[3 * i + 1], -normals[3 * i + 2]);
            const double length = glm::length(n);
            // Written as a negated comparison so that a length of NaN would be refused as well.
            if (!(length > 1e-12)) {
                throw Refused(what + ": a normal has no length");
            }
            v.normal = glm::vec3(n / length);
        }
        // A point a quarter of the way down the picture has v = 0.25 in the file and 0.75 here. A
        // part without texture coordinates gets (0, 0) throughout.
        v.uv = uvs.empty() ? glm::vec2(0.0f) : glm::vec2(uvs[2 * i], 1.0f - uvs[2 * i + 1]);
    }
    if (p.indices >= 0) {
        part.indices = read.indices(p.indices, what);
    } else {
        part.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            part.indices[i] = static_cast<std::uint32_t>(i);
        }
    }
    if (part.indices.empty() || part.indices.size() % 3 != 0) {
        throw Refused(what + ": its indices do not make whole triangles");
    }
    // Has to come before flatNormals(), which looks vertices up by these indices without a check
    // of its own.
    for (std::uint32_t index : part.indices) {
        if (index >= count) {
            throw Refused(what + ": index " + std::to_string(index) + " is out of range of its " +
                          std::to_string(count) + " vertices");
        }
    }
    for (std::size_t t = 0; t < part.indices.size(); t += 3) {
        // For example (0,0,0), (1,0,0), (0,1,0) faces +z in the file. Negating z leaves these
        // points where they are but turns their normal to -z, while cross(b - a, c - a) still
        // gives +z. Changing the order 0, 1, 2 to 0, 2, 1 makes the cross product -z, in line with
        // the normal.
        std::swap(part.indices[t + 1], part.indices[t + 2]);
    }
    // Done after the swap, so that the computed normals point out of the side that is now the
    // front.
    if (normals.empty()) {
        flatNormals(part.vertices, part.indices);
    }
    return part;
}

std::shared_ptr<Mesh> readMesh(const tinygltf::Model& model, std::size_t index, const AccessorReader& read,
                               const std::string& source) {
    const tinygltf::Mesh& m = model.meshes[index];
    const std::string what = named("mesh", index, m.name);
    if (m.primitives.empty()) {
        throw Refused(what + ": it has no parts");
    }
    Part whole;
    // A Mesh carries one material, so every part must name the same index as the first. A part
    // with none among parts with one is refused too, as are two separate entries that merely look
    // alike.
    const int material = m.primitives.front().material;
    for (const tinygltf::Primitive& p : m.primitives) {
        if (p.material != material) {
            throw Refused(
                what +
                ": its parts wear different materials; make each its own mesh (a detail of the piece)");
        }
        Part part = readPart(p, read, what);
        // Taken before the part's vertices are appended: after a first part of 4 vertices, index 2
        // of the second part becomes 6.
        const auto first = static_cast<std::uint32_t>(whole.vertices.size());
        whole.vertices.insert(whole.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (std::uint32_t i : part.indices) {
            whole.indices.push_back(first + i);
        }
    }
    return Mesh::fromFile(source, m.name, std::move(whole.vertices), std::move(whole.indices),
                          materialOf(model, material, source));
}

// The format's own reader is given no way to decode pictures (they keep the PNG path) nor to open
// files: it leaves an image as it finds it.
bool leavePicture(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                  int, void*) {
    // Returning false would make tinygltf fail the whole load, even though the pictures are not
    // used here.
    return true;
}

}  // namespace

// Reads five little-endian numbers: the magic at byte 0, the version at 4, the total length at 8,
// then the first chunk's length at 12 and its type at 16. kHeaderBytes must therefore cover at
// least 20 bytes. Returns the reason for a refusal, or nullopt when the header will do.
std::optional<std::string> MeshFile::refuseHeader(std::span<const std::uint8_t> start,
                                                  std::uint64_t fileSize) {
    if (start.size() < kHeaderBytes) {
        return "it is too short to be a glTF binary";
    }
    if (little32(start.data()) != kMagic) {
        return "it is no glTF binary (.glb): its first bytes are not 'glTF'";
    }
    if (little32(start.data() + 4) != 2) {
        return "it is glTF version " + std::to_string(little32(start.data() + 4)) + ", not 2";
    }
    const std::uint32_t length = little32(start.data() + 8);
    // The header's length has 32 bits, so a file that passes this test has a size that fits in 32
    // bits. parse() relies on that when it narrows the size for tinygltf.
    if (length != fileSize) {
        return "its header says " + std::to_string(length) + " bytes, the file has " +
               std::to_string(fileSize);
    }
    if (fileSize > kMaxFileBytes) {
        return std::to_string(fileSize) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
               " a mesh file may have";
    }
    const std::uint32_t json = little32(start.data() + 12);
    if (little32(start.data() + 16) != kJsonChunk || json == 0 || json > fileSize - kHeaderBytes) {
        return "its first chunk is no JSON chunk that fits in the file";
    }
    return std::nullopt;
}

std::shared_ptr<MeshFile> MeshFile::parse(std::span<const std::uint8_t> bytes, Log& log,
                                          std::string_view source) {
    const std::string name(source);
    const auto refuse = [&](const std::string& why) {
        log.error("cannot load mesh file " + name + ": " + why);
        return nullptr;
    };
    // Clamped because first() must not be asked for more bytes than the span has; a shorter input
    // then fails refuseHeader()'s length test.
    if (auto why = refuseHeader(bytes.first(std::min(bytes.size(), kHeaderBytes)), bytes.size())) {
        return refuse(*why);
    }
    tinygltf::Model model;
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(leavePicture, nullptr);
    std::string error;
    std::string warning;
    if (!reader.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        // Line breaks are taken out to keep the reason on one line of the log. Warnings matter
        // only here, when there is no error text; after a successful load they are dropped.
        std::string why = error.empty() ? warning : error;
        why.erase(std::remove(why.begin(), why.end(), '\n'), why.end());
        // The reader is given no file access, so a part in another file fails for want of it.
        if (why.find("FS callback") != std::string::npos) {
            why = "a buffer or picture lies outside the file: export a .glb with everything in it";
        }
        return refuse(why.empty() ? "it does not parse" : why);
    }
    auto file = std::make_shared<MeshFile>();
    try {
        refuseFeatures(model);
        const AccessorReader read(model);
        refuseCounts(model, read);
        for (std::size_t m = 0; m < model.meshes.size(); ++m) {
            const std::string& meshName = model.meshes[m].name;
            // mesh() finds meshes by name alone, so one without a name could not be asked for, and
            // a second of the same name would be silently left out by emplace().
            if (meshName.empty() || file->meshes_.contains(meshName)) {
                throw Refused(named("mesh", m, meshName) + ": every mesh needs a name of its own");
            }
            file->meshes_.emplace(meshName, readMesh(model, m, read, name));
        }
    } catch (const Refused& e) {
        return refuse(e.what());
    } catch (const std::out_of_range&) {
        return refuse("it refers to something it does not have");
    }
    file->assetPath_ = name;
    return file;
}

std::shared_ptr<MeshFile> MeshFile::load(Engine& engine, const std::string& path) {
    const auto file = engine.resources().resolveAsset(path);
    // Nothing is logged here for a path that does not resolve, nor below when the file cannot be
    // read.
    if (!file) {
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> start = engine.files().readStart(*file, kHeaderBytes);
    if (!start) {
        return nullptr;
    }
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(*file, error);
    // A size that cannot be determined is passed as 0, which contradicts any header that states a
    // length above 0.
    if (auto why = refuseHeader(*start, error ? 0 : size)) {
        engine.log().error("cannot load mesh file " + path + ": " + *why);
        return nullptr;
    }
    // Only now is the whole file read. parse() checks the header again, this time against the
    // bytes that were actually read, so a file that changed in between is measured afresh.
    const std::optional<std::vector<std::uint8_t>> bytes = engine.files().readBytes(*file);
    return bytes ? parse(*bytes, engine.log(), path) : nullptr;
}

// Null for a name the file does not have; the comparison is exact. The caller shares ownership, so
// the mesh stays alive even after this MeshFile is gone.
std::shared_ptr<Mesh> MeshFile::mesh(std::string_view name) const {
    const auto it = meshes_.find(name);
    return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace engine
