/*
 * Checks that glTF binary files turn into meshes in the engine's space, that broken ones are
 * refused with a single log line, and that a Renderer in a scene can use them. One valid file is
 * built in memory by triangle() and turned into bytes by Glb::bytes(). The first tests pass those
 * bytes, whole or with one thing changed, straight to MeshFile::parse through a local helper. The
 * last ones write the same bytes to the asset folder and go through scene loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFile.h"
#include "platform/render/Renderer.h"

using engine::Json;
using engine::Mesh;
using engine::MeshFile;

namespace {

// A small glTF binary as a 3D tool writes one, taken apart so that a case can break any part of it.
struct Glb {
    // Kept as a JSON tree so that a case can change one key; it becomes text only in bytes().
    Json document;
    // The contents of the file's one buffer, without padding. The cases write to fixed offsets in
    // it, so the order in which triangle() fills it matters.
    std::vector<std::uint8_t> binary;

    void floats(std::initializer_list<float> values) {
        for (float v : values) {
            std::uint8_t b[4];
            // Copies the float as it lies in memory. glTF stores numbers low byte first, so this
            // fits machines that do the same.
            std::memcpy(b, &v, 4);
            binary.insert(binary.end(), b, b + 4);
        }
    }

    // Puts the container together: a 12-byte header, then the JSON chunk and the binary chunk,
    // each behind 8 bytes of length and type. It works on copies, so the parts stay unpadded and
    // can be changed and written again.
    std::vector<std::uint8_t> bytes() const {
        std::string text = document.dump();
        // Chunks must end on a multiple of 4. A text of 10 bytes gets 2 spaces; one of 12 gets
        // none, thanks to the outer % 4. Spaces keep the text valid JSON, which zero bytes would
        // not.
        text.append((4 - text.size() % 4) % 4, ' ');
        std::vector<std::uint8_t> bin = binary;
        // Rounds up to a multiple of 4 with zeros: 102 bytes become 105 / 4 * 4 = 104.
        bin.resize((bin.size() + 3) / 4 * 4, 0);
        std::vector<std::uint8_t> out;
        // Writes 32 bits low byte first on any machine: 2 becomes 2, 0, 0, 0.
        const auto word = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        };
        word(0x46546C67);
        word(2);
        // The length of the whole file: its header, two chunk headers of 8 bytes and both padded
        // contents. The truncated case below depends on this being exact.
        word(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
        word(static_cast<std::uint32_t>(text.size()));
        word(0x4E4F534A);
        out.insert(out.end(), text.begin(), text.end());
        word(static_cast<std::uint32_t>(bin.size()));
        word(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }
};

// One mesh "Step": a right triangle in the format's space, facing +z there (counter-clockwise seen
// from +z), with normals, texture coordinates, indices and a red material.
Glb triangle() {
    Glb g;
    g.floats({0, 0, 1, 1, 0, 1, 0, 1, 1});                // positions, 36 bytes at 0
    g.floats({0, 0, 1, 0, 0, 1, 0, 0, 1});                // normals, 36 bytes at 36
    g.floats({0, 0, 1, 0, 0, 0.25f});                     // texture coordinates, 24 bytes at 72
    // Two bytes an index, low byte first, giving 0, 1, 2. They bring the buffer to 102 bytes,
    // which bytes() pads to the 104 that the document declares.
    g.binary.insert(g.binary.end(), {0, 0, 1, 0, 2, 0});  // indices, 6 bytes at 96
    // The offsets in the buffer views must follow the order of the calls above. Accessors refer to
    // views, and the mesh refers to accessors, by place in the list, so a new entry belongs at the
    // end.
    g.document = Json::parse(R"({
      "asset": {"version": "2.0"},
      "meshes": [{"name": "Step", "primitives": [{
        "attributes": {"POSITION": 0, "NORMAL": 1, "TEXCOORD_0": 2}, "indices": 3, "material": 0, "mode": 4}]}],
      "materials": [{"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 1], "max": [1, 1, 1]},
        {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
        {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC2"},
        {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [
        {"buffer": 0, "byteOffset": 0, "byteLength": 36},
        {"buffer": 0, "byteOffset": 36, "byteLength": 36},
        {"buffer": 0, "byteOffset": 72, "byteLength": 24},
        {"buffer": 0, "byteOffset": 96, "byteLength": 6}],
      "buffers": [{"byteLength": 104}]
    })");
    return g;
}

// Parses with a log of its own, so lines holds the messages of this call and nothing older. The
// path is just a label here: no file is read, and good input goes by the same name as bad.
std::shared_ptr<MeshFile> parse(const std::vector<std::uint8_t>& bytes, std::vector<std::string>& lines) {
    engine::Log log;
    log.setEcho(false);
    auto file = MeshFile::parse(bytes, log, "meshes/bad.glb");
    lines.clear();
    for (const auto& line : log.take()) {
        lines.push_back(line.text);
    }
    return file;
}

TEST(MeshFileTest, AMeshComesInTheEnginesSpaceWithItsColour) {
    std::vector<std::string> lines;
    const auto file = parse(triangle().bytes(), lines);
    ASSERT_TRUE(file) << (lines.empty() ? "" : lines.front());
    EXPECT_TRUE(lines.empty());
    const auto mesh = file->mesh("Step");
    ASSERT_TRUE(mesh);
    // A name that the file does not have gives null and not the nearest or first mesh.
    EXPECT_FALSE(file->mesh("Stair"));
    ASSERT_EQ(mesh->vertices().size(), 3u);
    ASSERT_EQ(mesh->indices().size(), 3u);
    // z turns round: the triangle faces −z here, and its front still turns the engine's way.
    const auto& v = mesh->vertices();
    // The file has (1, 0, 1) for this vertex; x and y stay as they are.
    EXPECT_EQ(v[1].position, glm::vec3(1, 0, -1));
    EXPECT_EQ(v[0].normal, glm::vec3(0, 0, -1));
    const auto& i = mesh->indices();
    // Turning z mirrors the triangle, which reverses its winding. With the indices left as 0, 1, 2
    // the cross product would be (0, 0, 1), against a normal of (0, 0, -1), and the dot product
    // would be -1. The importer has to swap two indices to keep the front on the normal's side.
    const glm::vec3 front =
        glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_GT(glm::dot(front, v[0].normal), 0.0f);
    // v counts from the bottom of the picture here, from the top in the file.
    EXPECT_EQ(v[2].uv, glm::vec2(0, 0.75f));
    ASSERT_TRUE(mesh->material());
    EXPECT_EQ(mesh->material()->color(engine::Material::kBaseColor), glm::vec4(1, 0, 0, 1));
    Json authored;
    // A mesh from a file is written back as a reference, file and name, and not as its vertices.
    mesh->toJson(authored);
    EXPECT_EQ(authored, Json::parse(R"({"file": "meshes/bad.glb", "mesh": "Step"})"));
}

TEST(MeshFileTest, AMeshWithoutNormalsIsFlat) {
    Glb g = triangle();
    // Takes away the reference only; the accessor and its bytes stay in the file unused. The
    // normals then have to come from the triangle itself, and must point the same way as the
    // authored ones.
    g.document["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL");
    std::vector<std::string> lines;
    const auto file = parse(g.bytes(), lines);
    ASSERT_TRUE(file);
    for (const Mesh::Vertex& v : file->mesh("Step")->vertices()) {
        EXPECT_NEAR(glm::distance(v.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
    }
}

// A normal far from unit length (as a fuzzer found: one of 1e30) still gives its direction; one of
// no length at all is refused (see the table below).
TEST(MeshFileTest, NormalsOfAnyLengthComeOutUnit) {
    Glb g = triangle();
    // Squaring 1e30 gives 1e60, far beyond a float's largest value of about 3.4e38, so a plain
    // length in floats would be infinite and the normal would come out as zero.
    const float huge = 1e30f;
    // The other end: the square is 1e-18, which a generous cutoff for zero length would wrongly
    // reject.
    const float tiny = 1e-9f;
    // Normals start at byte 36 and take 12 bytes each, with z 8 bytes in. This sets z of the
    // first, and the next line z of the second at 48 + 8; the third keeps its length of 1.
    std::memcpy(g.binary.data() + 36 + 8, &huge, 4);
    std::memcpy(g.binary.data() + 48 + 8, &tiny, 4);
    std::vector<std::string> lines;
    const auto file = parse(g.bytes(), lines);
    ASSERT_TRUE(file) << lines.front();
    for (const Mesh::Vertex& v : file->mesh("Step")->vertices()) {
        EXPECT_NEAR(glm::distance(v.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-6f);
    }
}

// Each broken file is refused whole, with one line that names it.
TEST(MeshFileTest, BrokenFilesAreRefusedWithOneLineNamingTheFile) {
    struct Case {
        const char* what;
        // A function and not the bytes themselves, so that a case builds its file when its turn
        // comes.
        std::function<std::vector<std::uint8_t>()> bytes;
        // Where a row gives just the path, it leaves the wording of the reason open.
        const char* reason;  // part of the line
    };
    // Makes a case out of one edit to a fresh, valid triangle, so that a refusal can be put down
    // to that edit. The inner lambda captures the change by value because it runs long after this
    // call's argument is gone.
    const auto changed = [](const std::function<void(Glb&)>& change) {
        return [change] {
            Glb g = triangle();
            change(g);
            return g.bytes();
        };
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Offsets into the binary follow triangle(): byte 98 is the low byte of the second index, and
    // 7 is too high for three vertices; byte 4 is y of the first position. A count of 4 positions
    // needs 4 * 12 = 48 bytes where the view has 36.
    const Case cases[] = {
        {"empty", [] { return std::vector<std::uint8_t>(); }, "too short"},
        {"truncated",
         [] {
             auto b = triangle().bytes();
             // The header still states the full length, so it no longer agrees with the number of
             // bytes given.
             b.resize(b.size() - 9);
             return b;
         },
         "the file has"},
        {"wrong magic",
         [] {
             auto b = triangle().bytes();
             b[0] = 'G';
             return b;
         },
         "no glTF binary"},
        {"version 1",
         [] {
             auto b = triangle().bytes();
             // Byte 4 is the low byte of the version, the second word of the header.
             b[4] = 1;
             return b;
         },
         "version 1"},
        {"JSON that does not parse",
         [] {
             auto b = triangle().bytes();
             // Byte 20 is the first of the JSON text, after the 12-byte header and the 8-byte
             // chunk header; the opening brace becomes a bracket that nothing closes.
             b[20] = '[';
             return b;
         },
         "meshes/bad.glb"},
        {"index out of range", changed([](Glb& g) { g.binary[98] = 7; }), "index 7 is out of range"},
        {"a NaN position", changed([nan](Glb& g) { std::memcpy(g.binary.data() + 4, &nan, 4); }),
         "not finite"},
        {"a normal of no length", changed([](Glb& g) { std::fill_n(g.binary.begin() + 36, 12, 0); }),
         "no length"},
        {"a huge count", changed([](Glb& g) { g.document["accessors"][0]["count"] = 1000000000; }),
         "more than"},
        {"positions beyond their buffer view",
         changed([](Glb& g) { g.document["accessors"][0]["count"] = 4; }), "outside its buffer view"},
        {"a buffer view beyond its buffer",
         changed([](Glb& g) { g.document["bufferViews"][3]["byteLength"] = 600; }), "meshes/bad.glb"},
        {"a skin", changed([](Glb& g) {
             g.document["skins"] = Json::parse(R"([{"joints": [0]}])");
             // The skin's joint 0 needs a node to point to. Without it the file could be refused
             // for a dangling index and not for having a skin.
             g.document["nodes"] = Json::parse(R"([{"name": "Bone"}])");
         }),
         "skins"},
        {"a morph target", changed([](Glb& g) {
             g.document["meshes"][0]["primitives"][0]["targets"] = Json::parse(R"([{"POSITION": 0}])");
         }),
         "morph targets"},
        {"a required extension", changed([](Glb& g) {
             // glTF wants a required extension listed among the used ones too, so both lists are
             // filled.
             g.document["extensionsUsed"] = {"KHR_draco_mesh_compression"};
             g.document["extensionsRequired"] = {"KHR_draco_mesh_compression"};
         }),
         "requires the extension KHR_draco_mesh_compression"},
        {"an extension that changes geometry",
         changed([](Glb& g) { g.document["extensionsUsed"] = {"EXT_mesh_gpu_instancing"}; }),
         "uses the extension EXT_mesh_gpu_instancing"},
        {"a buffer in another file",
         changed([](Glb& g) { g.document["buffers"][0]["uri"] = "../../secret.bin"; }), "meshes/bad.glb"},
        {"lines instead of triangles",
         changed([](Glb& g) { g.document["meshes"][0]["primitives"][0]["mode"] = 1; }),
         "not made of triangles"},
        {"parts of two materials", changed([](Glb& g) {
             Json second = g.document["meshes"][0]["primitives"][0];
             second["material"] = 1;
             g.document["meshes"][0]["primitives"].push_back(second);
             // A second material, so that index 1 exists and the parts differ in nothing but their
             // material.
             g.document["materials"].push_back(g.document["materials"][0]);
         }),
         "different materials"},
        {"a mesh without a name", changed([](Glb& g) { g.document["meshes"][0].erase("name"); }), "a name"},
        {"indices of signed numbers",
         changed([](Glb& g) { g.document["accessors"][3]["componentType"] = 5122; }), "meshes/bad.glb"},
        {"a sparse accessor", changed([](Glb& g) {
             g.document["accessors"][0]["sparse"] = Json::parse(
                 R"({"count": 1, "indices": {"bufferView": 3, "componentType": 5123}, "values": {"bufferView": 0}})");
         }),
         "sparse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        EXPECT_FALSE(parse(c.bytes(), lines));
        // Exactly one line: a parser that logged its own message and then a summary would fail
        // here.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("cannot load mesh file meshes/bad.glb: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

class MeshFileFieldTest : public render_test::RenderFixture {
  protected:
    void writeTriangle() {
        const auto bytes = triangle().bytes();
        // Built from a pair of iterators, so zero bytes are kept; a string made from a plain char
        // pointer would stop at the first one.
        assets_.write("meshes/step.glb", std::string(bytes.begin(), bytes.end()));
    }
};

// A renderer takes its mesh from the file by name, and with no material of its own draws in the file's.
TEST_F(MeshFileFieldTest, ARendererDrawsAMeshOfAFileInItsColour) {
    writeTriangle();
    assets_.write("scenes/Step.json",
                  R"({"objects": [{"name": "Stair", "components": [
                      {"type": "Renderer", "mesh": {"file": "meshes/step.glb", "mesh": "Step"}}]}]})");
    ASSERT_TRUE(engine_->loadScene("Step")) << errors();
    auto* renderer = engine_->findByPath("Stair")->getComponent<engine::Renderer>();
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->vertices().size(), 3u);
    // The scene gives the renderer no material, so this one comes from the mesh.
    ASSERT_TRUE(renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->color(engine::Material::kBaseColor), glm::vec4(1, 0, 0, 1));
    // Its own copy changes only this renderer, not the file's material.
    renderer->material()->setColor(engine::Material::kBaseColor, glm::vec4(0, 0, 1, 1));
    // Asking for material() gave the renderer a copy, now blue. Other renderers of this mesh share
    // the file's material, which must still be red.
    EXPECT_EQ(renderer->mesh->material()->color(engine::Material::kBaseColor), glm::vec4(1, 0, 0, 1));
}

TEST_F(MeshFileFieldTest, AMissingMeshOrFileRefusesTheSceneNamingIt) {
    writeTriangle();
    // The file itself is good and only the name is wrong, so the message can list the meshes it
    // does have.
    const auto missingMesh =
        loadAlone("Stair", R"({"type": "Renderer", "mesh": {"file": "meshes/step.glb", "mesh": "Stairs"}})");
    EXPECT_NE(missingMesh.lastLine.find("'meshes/step.glb' has no mesh 'Stairs' (it has: Step)"),
              std::string::npos)
        << missingMesh.lastLine;
    EXPECT_TRUE(missingMesh.leftNothing);
    const auto missingFile =
        loadAlone("Stair", R"({"type": "Renderer", "mesh": {"file": "meshes/none.glb", "mesh": "Step"}})");
    EXPECT_NE(missingFile.lastLine.find("cannot load 'meshes/none.glb'"), std::string::npos)
        << missingFile.lastLine;
    const auto outside =
        loadAlone("Stair", R"({"type": "Renderer", "mesh": {"file": "../step.glb", "mesh": "Step"}})");
    EXPECT_TRUE(outside.leftNothing);
    // The key is "name" where "mesh" is expected. The reference is refused by its shape, and the
    // message shows the right form.
    const auto misspelt =
        loadAlone("Stair", R"({"type": "Renderer", "mesh": {"file": "meshes/step.glb", "name": "Step"}})");
    EXPECT_NE(misspelt.lastLine.find("expected {\"file\""), std::string::npos) << misspelt.lastLine;
}

}  // namespace
