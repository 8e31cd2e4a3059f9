// The glTF reader's implementation, compiled once. Its writer names file streams even without file
// access.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "platform/render/Gltf.h"
