#pragma once

#include <memory>
#include <string>

namespace engine {

// A linked pair of GLSL ES 3.00 shaders. Vertex inputs are bound by `layout(location = N)` in the
// shader text, so the vertex layouts of the meshes and the quads need no look-up.
class GlProgram {
  public:
    // Null, with the compiler's or linker's message in `error`.
    static std::unique_ptr<GlProgram> build(const char* vertexSource, const char* fragmentSource,
                                            std::string& error);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    // -1 for a uniform the program does not use, which GL then ignores.
    int uniform(const char* name) const;

  private:
    explicit GlProgram(unsigned id) : id_(id) {}

    unsigned id_;
};

}  // namespace engine
