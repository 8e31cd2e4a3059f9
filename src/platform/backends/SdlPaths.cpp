/*
 * Copies SDL's per-user folder into a path and frees SDL's string, or falls back to toyring-data
 * under the current directory.
 */
#include "platform/backends/SdlPaths.h"

#include <SDL.h>

namespace engine {

std::filesystem::path sdlPrefPath() {
    char* path = SDL_GetPrefPath("toyring", "toyring");
    if (!path) {
        return std::filesystem::current_path() / "toyring-data";
    }
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace engine
