// The floor of the window benchmarks: the least an SDL2 + OpenGL ES 3 program does to show a picture.
//
//   bench_bare startup W H      opens a window and a context, clears, presents once and quits
//   bench_bare first-flat W H   the same with one flat full-window layer drawn in that frame: the least
//                               a program that draws anything at all pays the driver to start
//   bench_bare clear W H N      N frames that only clear; prints the median milliseconds of a frame
//   bench_bare flat W H N       N frames that clear and cover the window once with a flat colour
//
// Each frame waits for the drawing to finish (glFinish), as the game's frames are timed.

#include <SDL.h>
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

template <class F>
F proc(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

struct Gl {
    PFNGLCLEARCOLORPROC clearColor = proc<PFNGLCLEARCOLORPROC>("glClearColor");
    PFNGLCLEARPROC clear = proc<PFNGLCLEARPROC>("glClear");
    PFNGLFINISHPROC finish = proc<PFNGLFINISHPROC>("glFinish");
    PFNGLVIEWPORTPROC viewport = proc<PFNGLVIEWPORTPROC>("glViewport");
    PFNGLCREATESHADERPROC createShader = proc<PFNGLCREATESHADERPROC>("glCreateShader");
    PFNGLSHADERSOURCEPROC shaderSource = proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
    PFNGLCOMPILESHADERPROC compileShader = proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
    PFNGLCREATEPROGRAMPROC createProgram = proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    PFNGLATTACHSHADERPROC attachShader = proc<PFNGLATTACHSHADERPROC>("glAttachShader");
    PFNGLLINKPROGRAMPROC linkProgram = proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    PFNGLUSEPROGRAMPROC useProgram = proc<PFNGLUSEPROGRAMPROC>("glUseProgram");
    PFNGLGENVERTEXARRAYSPROC genVertexArrays = proc<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
    PFNGLBINDVERTEXARRAYPROC bindVertexArray = proc<PFNGLBINDVERTEXARRAYPROC>("glBindVertexArray");
    PFNGLDRAWARRAYSPROC drawArrays = proc<PFNGLDRAWARRAYSPROC>("glDrawArrays");
};

// One triangle larger than the screen, placed from the vertex index alone: no buffers to fill.
constexpr const char* kVertex = R"(#version 300 es
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
out vec4 color;
void main() { color = vec4(0.45, 0.62, 0.38, 1.0); }
)";

unsigned flatProgram(const Gl& gl) {
    const unsigned program = gl.createProgram();
    for (auto [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
        const unsigned shader = gl.createShader(kind);
        gl.shaderSource(shader, 1, &source, nullptr);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
    }
    gl.linkProgram(program);
    return program;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_bare startup|first-flat|clear|flat W H [FRAMES]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int frames = argc > 4 ? std::atoi(argv[4]) : 1;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_bare: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const Gl gl;
    gl.viewport(0, 0, width, height);
    gl.clearColor(0.8f, 0.9f, 1.0f, 1.0f);

    if (mode == "startup" || mode == "first-flat") {
        gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (mode == "first-flat") {
            unsigned vertexArray = 0;
            gl.genVertexArrays(1, &vertexArray);
            gl.bindVertexArray(vertexArray);
            gl.useProgram(flatProgram(gl));
            gl.drawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
        gl.finish();
    } else {
        const bool flat = mode == "flat";
        if (flat) {
            unsigned vertexArray = 0;
            gl.genVertexArrays(1, &vertexArray);
            gl.bindVertexArray(vertexArray);
            gl.useProgram(flatProgram(gl));
        }
        std::vector<double> times;
        for (int i = 0; i < frames + 10; ++i) {
            const auto start = std::chrono::steady_clock::now();
            gl.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (flat) {
                gl.drawArrays(GL_TRIANGLES, 0, 3);
            }
            SDL_GL_SwapWindow(window);
            gl.finish();
            if (i >= 10) {  // past the first frames, which build the program's code
                times.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
        }
        std::printf("%.4f\n", median(times));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
