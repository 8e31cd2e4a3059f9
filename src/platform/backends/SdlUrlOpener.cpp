/*
 * Passes the address to SDL and turns its zero-for-success result into true.
 */
#include "platform/backends/SdlUrlOpener.h"

#include <SDL.h>

namespace engine {

bool SdlUrlOpener::open(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace engine
