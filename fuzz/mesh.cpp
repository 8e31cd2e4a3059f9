// Mesh files: any bytes, as a glTF binary under assets/meshes/ may hold them, read as the engine
// reads a file (header first, then the whole).
#include "platform/render/MeshFile.h"

#include <algorithm>
#include <cmath>

#include "FuzzWorld.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log log;
    log.setEcho(false);
    const std::span<const std::uint8_t> bytes(data, size);
    const auto file = engine::MeshFile::parse(bytes, log, "meshes/fuzz.glb");
    // The prefix is clamped because first() may not ask for more bytes than the span holds: a
    // 5-byte input gives a 5-byte prefix. The full size goes in beside it.
    const auto header =
        engine::MeshFile::refuseHeader(bytes.first(std::min(size, engine::MeshFile::kHeaderBytes)), size);
    // A refusal ends the run whatever the header gave, since a header can pass while the rest of
    // the file does not; only a loaded file with a refused header is a contradiction.
    if (!file) {
        fuzzCheck(log.take().size() == 1, "a refused file is logged once");
        return 0;
    }
    fuzzCheck(log.take().empty(), "a file that loads logs nothing");
    fuzzCheck(!header, "a file that loads has a header that passes alone");
    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (const auto& [name, mesh] : file->meshes()) {
        fuzzCheck(!name.empty() && file->mesh(name) == mesh, "every mesh is found by its name");
        const auto& v = mesh->vertices();
        const auto& i = mesh->indices();
        vertices += v.size();
        indices += i.size();
        // The empty case is tested apart because 0 % 3 is 0 and would pass as whole triangles.
        fuzzCheck(!i.empty() && i.size() % 3 == 0, "a mesh is whole triangles");
        fuzzCheck(std::all_of(i.begin(), i.end(), [&](std::uint32_t k) { return k < v.size(); }),
                  "every index names a vertex");
        for (const engine::Mesh::Vertex& vertex : v) {
            const float length = glm::length(vertex.normal);
            // One infinite or NaN coordinate carries into the sum, and opposite infinities add up
            // to NaN, so one test covers them together.
            fuzzCheck(std::isfinite(vertex.position.x + vertex.position.y + vertex.position.z) &&
                          std::isfinite(vertex.uv.x + vertex.uv.y),
                      "positions and texture coordinates are finite");
            // A NaN length fails too, as its comparison is false; 0.9995 passes as rounding, 0.998
            // does not.
            fuzzCheck(std::abs(length - 1.0f) < 1e-3f, "normals have unit length");
        }
    }
    // Flat normals give each triangle its own three vertices, at most one for each index.
    fuzzCheck(vertices <= std::max(engine::MeshFile::kMaxVertices, engine::MeshFile::kMaxIndices) &&
                  indices <= engine::MeshFile::kMaxIndices,
              "the counts are within the caps");
    return 0;
}
