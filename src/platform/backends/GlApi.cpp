/*
 * Holds the process-wide table of GL entry points and fills it through SDL.
 */
#include "platform/backends/GlApi.h"

#include <SDL.h>

namespace engine {

namespace {

// Every pointer is null until loadGl() succeeds.
GlApi table;

}  // namespace

const GlApi& gl() {
    return table;
}

bool loadGl(std::string& error) {
    GlApi loaded;
#define TOYRING_GL_LOAD(type, name)                                          \
    loaded.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!loaded.name) {                                                      \
        error = "the OpenGL ES context has no gl" #name;                     \
        return false;                                                        \
    }
    // Expands to one lookup per entry point; filling a local copy leaves the shared table
    // untouched on failure.
    TOYRING_GL_FUNCTIONS(TOYRING_GL_LOAD)
#undef TOYRING_GL_LOAD
    table = loaded;
    return true;
}

}  // namespace engine
