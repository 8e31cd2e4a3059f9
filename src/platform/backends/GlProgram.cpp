/*
 * Compiles and links a vertex and a fragment shader into a program object that owns its GL id.
 * Failures come back as null with the driver's log in the error text, and the GL objects made so
 * far are deleted on each failing path. The GL table must be loaded and its context current for
 * all of it, the destructor included.
 */
#include "platform/backends/GlProgram.h"

#include <vector>

#include "platform/backends/GlApi.h"

namespace engine {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    gl().GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating zero and is 0 without a log; one zeroed char at
    // least keeps the text a valid empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    gl().GetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, which GL never uses as the name of a shader.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = gl().CreateShader(kind);
    gl().ShaderSource(shader, 1, &source, nullptr);
    gl().CompileShader(shader);
    GLint ok = GL_FALSE;
    gl().GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
        gl().DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::build(const char* vertexSource, const char* fragmentSource,
                                            std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        return nullptr;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        gl().DeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = gl().CreateProgram();
    gl().AttachShader(program, vertex);
    gl().AttachShader(program, fragment);
    gl().LinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program, so neither
    // outcome of the link has shaders left to clean up.
    gl().DeleteShader(vertex);
    gl().DeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl().GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl().GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
        gl().GetProgramInfoLog(program, length, nullptr, text.data());
        error = std::string("linking: ") + text.data();
        gl().DeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    gl().DeleteProgram(id_);
}

void GlProgram::use() const {
    gl().UseProgram(id_);
}

// Gives -1 for a name that is not an active uniform, which includes one the shader compiler
// dropped as unused; GL ignores uniform writes to -1.
int GlProgram::uniform(const char* name) const {
    return gl().GetUniformLocation(id_, name);
}

}  // namespace engine
