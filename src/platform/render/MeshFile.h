#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/AssetField.h"

namespace engine {

class Engine;
class Log;
class Mesh;

// The meshes of a glTF 2.0 binary (.glb) under assets/meshes/, by name: what a 3D tool exports.
// Positions, normals, texture coordinates, indices and each mesh's base colour are taken; pictures
// are not (textures keep the PNG path of materials), nor node transforms: a mesh stands around its
// own origin, where the object that draws it is placed.
//
// A file is read in two steps. Its header alone first says whether it is a glTF binary of a size
// within kMaxFileBytes, before the rest is read; then the whole file is parsed and every mesh built
// and checked (accessors inside their buffers, indices inside the vertices, numbers finite, counts
// within the caps). A file that fails anywhere gives no meshes at all, with one line naming it.
// Refused as well: skins, morph targets, sparse accessors, other primitives than triangles, meshes
// whose parts wear different materials, buffers outside the file, and the extensions a file
// requires or that change geometry.
class MeshFile {
  public:
    // Caps, like the pictures' pixel cap: a small file can claim huge counts.
    static constexpr std::size_t kMaxFileBytes = 32u << 20;
    static constexpr std::size_t kMaxVertices = 1u << 18;        // in all the meshes of one file
    static constexpr std::size_t kMaxIndices = 3u * (1u << 19);  // three a triangle
    static constexpr std::size_t kMaxMeshes = 1024;
    // A glTF binary starts with its magic, version and length, then the first chunk's length and type.
    static constexpr std::size_t kHeaderBytes = 20;

    // The file at an authored path ("meshes/crane.glb"). Null, logged naming the path, when refused.
    static std::shared_ptr<MeshFile> load(Engine& engine, const std::string& path);
    // The same from bytes; `source` names them in the error line.
    static std::shared_ptr<MeshFile> parse(std::span<const std::uint8_t> bytes, Log& log,
                                           std::string_view source);
    // Whether a file's first kHeaderBytes bytes (or fewer, for a shorter file) may start a glTF binary
    // of `fileSize` bytes; the reason when not.
    static std::optional<std::string> refuseHeader(std::span<const std::uint8_t> start,
                                                   std::uint64_t fileSize);

    // Null when the file has no mesh of that name.
    std::shared_ptr<Mesh> mesh(std::string_view name) const;
    const std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& meshes() const { return meshes_; }
    const std::string& assetPath() const { return assetPath_; }

  private:
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes_;
    std::string assetPath_;
};

template <>
struct FieldCodec<std::shared_ptr<MeshFile>> : AssetField<MeshFile> {};

}  // namespace engine
