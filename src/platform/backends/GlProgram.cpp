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

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = gl().CreateShader(kind);
    gl().ShaderSource(shader, 1, &source, nullptr);
    gl().CompileShader(shader);
    return shader;
}

// Why a program did not link: the first of its shaders that did not compile, or else the linker's log.
std::string buildError(GLuint program, GLuint vertex, GLuint fragment) {
    GLint compiled = GL_FALSE;
    gl().GetShaderiv(vertex, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        return "vertex shader: " + shaderLog(vertex);
    }
    gl().GetShaderiv(fragment, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        return "fragment shader: " + shaderLog(fragment);
    }
    GLint length = 0;
    gl().GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)));
    gl().GetProgramInfoLog(program, length, nullptr, text.data());
    return std::string("linking: ") + text.data();
}

}  // namespace

// A program's shaders are asked how they compiled only when it does not link, since a program whose
// shaders fail does not link either: in a browser each question waits for the GPU to catch up with all
// it was given, and a page's first frame asked three for each of its programs.
std::unique_ptr<GlProgram> GlProgram::build(const char* vertexSource, const char* fragmentSource,
                                            std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = gl().CreateProgram();
    gl().AttachShader(program, vertex);
    gl().AttachShader(program, fragment);
    gl().LinkProgram(program);
    GLint ok = GL_FALSE;
    gl().GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = buildError(program, vertex, fragment);
    }
    gl().DeleteShader(vertex);
    gl().DeleteShader(fragment);
    if (ok != GL_TRUE) {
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
