# The libraries of the web build. SDL2, zlib, libpng and Nettle are compiled for WebAssembly by
# scripts/web-libs into one folder, TOYRING_WEB_LIBS; the header-only libraries are Debian's, reached
# through a folder of links to just those, so that the rest of /usr/include (the machine's own SDL
# and libc headers) stays out of a WebAssembly build.
if(NOT TOYRING_WEB_LIBS OR NOT EXISTS "${TOYRING_WEB_LIBS}/lib/libSDL2.a" OR
   NOT EXISTS "${TOYRING_WEB_LIBS}/lib/libnettle.a")
  message(FATAL_ERROR "TOYRING_WEB_LIBS must name the libraries built by scripts/web-libs (scripts/web does)")
endif()

set(TOYRING_WEB_HEADERS ${CMAKE_BINARY_DIR}/header-links)
file(MAKE_DIRECTORY ${TOYRING_WEB_HEADERS})
foreach(entry glm nlohmann stb utf8 utf8.h tiny_gltf.h)
  if(NOT EXISTS /usr/include/${entry})
    message(FATAL_ERROR "/usr/include/${entry} is missing: scripts/setup installs the header-only libraries")
  endif()
  file(CREATE_LINK /usr/include/${entry} ${TOYRING_WEB_HEADERS}/${entry} SYMBOLIC)
endforeach()

function(toyring_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
toyring_web_headers(glm::glm ${TOYRING_WEB_HEADERS})
toyring_web_headers(nlohmann_json::nlohmann_json ${TOYRING_WEB_HEADERS})
toyring_web_headers(utf8cpp ${TOYRING_WEB_HEADERS})
toyring_web_headers(PkgConfig::STB ${TOYRING_WEB_HEADERS}/stb)
# Debian ships stb's implementations compiled for the machine only: the font reader is compiled here.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/stb_truetype.cpp
  CONTENT "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(toyring_web_stb STATIC ${CMAKE_BINARY_DIR}/stb_truetype.cpp)
target_include_directories(toyring_web_stb SYSTEM PRIVATE ${TOYRING_WEB_HEADERS}/stb)
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES toyring_web_stb)

function(toyring_web_library target file includes)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${TOYRING_WEB_LIBS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
toyring_web_library(ZLIB::ZLIB libz.a ${TOYRING_WEB_LIBS}/include)
toyring_web_library(PNG::PNG libpng16.a ${TOYRING_WEB_LIBS}/include ZLIB::ZLIB)
toyring_web_library(SDL2::SDL2 libSDL2.a ${TOYRING_WEB_LIBS}/include/SDL2)
toyring_web_library(PkgConfig::NETTLE libnettle.a ${TOYRING_WEB_LIBS}/include)

# The game reports bad data with exceptions (the JSON reader, the console) and catches them: the
# browser build keeps them catchable with WebAssembly's own exceptions, which cost nothing until one is
# thrown, where emulating them wraps every call that may throw in a trip through JavaScript (a tenth of
# a frame, and 38 KiB of the download).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# The game's own code is optimised across its files when it links (LTO), which leaves out or folds
# what one file's code makes of another's: 12 KiB less for a phone to download, for half a minute more
# of linking on two cores.
add_compile_options(-flto)
add_link_options(-flto)

# The browser's C++ library lacks floating-point from_chars and to_chars; web/compat adds them.
add_compile_options(-I${CMAKE_SOURCE_DIR}/web/compat)
