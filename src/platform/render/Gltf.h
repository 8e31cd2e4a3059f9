#pragma once

// The glTF reader as the engine uses it, the same in every file that includes it: it decodes no
// pictures and opens no files. The engine hands it a file's bytes, and pictures keep the engine's
// own PNG path.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
