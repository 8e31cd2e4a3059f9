#pragma once

#include <filesystem>

namespace engine {

// The platform's folder for the player's own data ($XDG_DATA_HOME/toyring/ on Linux).
std::filesystem::path sdlPrefPath();

}  // namespace engine
