#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

// What a toy's list picture was rendered from. The picture is committed with the digest of the toy as
// it was then, so a changed toy (its file, or any material or timeline it names) is noticed even in a
// fresh clone, where every file has the same time.
class ToyDigest {
  public:
    // The record lies beside the picture: JatekKepek/NAME.png and JatekKepek/NAME.source.json, holding
    // {"model": MODEL, "sha256": DIGEST}.
    static constexpr const char* kRecordSuffix = ".source.json";

    // SHA-256 over the model file and, in path order, each asset path it names with that file's bytes;
    // null when the model file or a named asset cannot be read (the checker says which).
    static std::optional<std::string> of(engine::Engine& engine, const std::string& model);

    // The record's text for a picture of `model` with the digest `sha256`.
    static std::string record(const std::string& model, const std::string& sha256);
};
