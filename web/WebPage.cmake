# The page: toyring.js, toyring.wasm and toyring.data (the assets, packed once) beside index.html, the
# page's script, the web app manifest with its icons and the service worker that keeps it all offline.
set(TOYRING_PAGE_DIR ${CMAKE_BINARY_DIR})
set(TOYRING_PAGE_ASSETS_DIR ${CMAKE_BINARY_DIR}/page-assets)  # what the page packs (below)
set_target_properties(toyring PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOYRING_PAGE_DIR})
target_link_options(toyring PRIVATE
  -Oz  # the smallest download: a phone fetches it before the first frame
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  -sEXPORTED_FUNCTIONS=_main,_toyring_query,_toyring_file_chosen
  -sEXPORTED_RUNTIME_METHODS=ccall
  # What the page hands the runtime on `Module` (index.html, web/page.js); the runtime leaves out its
  # code for the settings it is never given.
  -sINCOMING_MODULE_JS_API=canvas,setStatus,onAbort,preRun
  # Settings whose names start with "$", which no shell must read: SDL's sound calls back into the
  # game through dynCall, which the compiler leaves out unless asked.
  @${CMAKE_SOURCE_DIR}/web/link-settings.rsp
  -lidbfs.js
  --pre-js ${CMAKE_SOURCE_DIR}/web/page.js
  --preload-file ${TOYRING_PAGE_ASSETS_DIR}@/assets)
# Binaryen's optimiser, which the compiler runs once over the linked wasm, finds more to fold in a
# second run to a fixed point (about 4 KiB gzipped), with the features the compiler gave the wasm.
find_program(TOYRING_WASM_OPT wasm-opt PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET toyring POST_BUILD
  COMMAND ${TOYRING_WASM_OPT} --mvp-features --enable-exception-handling -Oz --converge
    ${TOYRING_PAGE_DIR}/toyring.wasm -o ${TOYRING_PAGE_DIR}/toyring.wasm
  COMMENT "Optimising the page's wasm again"
  VERBATIM)
# The compiler leaves its runtime's names long; Debian's terser shortens them (web/minify_js.cjs),
# which a phone downloads before the game starts.
find_program(TOYRING_WEB_NODE node PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TOYRING_WEB_NODE OR NOT EXISTS /usr/share/nodejs/terser)
  message(FATAL_ERROR "the web build shrinks its script with terser: install nodejs and node-terser (scripts/setup --web does)")
endif()
add_custom_command(TARGET toyring POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
    ${TOYRING_WEB_NODE} ${CMAKE_SOURCE_DIR}/web/minify_js.cjs ${TOYRING_PAGE_DIR}/toyring.js
  COMMENT "Shrinking the page's script"
  VERBATIM)
# The assets are packed as the game links, so a changed asset links it again.
file(GLOB_RECURSE TOYRING_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET toyring APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/page.js
  ${CMAKE_SOURCE_DIR}/web/link-settings.rsp ${CMAKE_SOURCE_DIR}/web/minify_js.cjs ${TOYRING_ASSET_FILES})
# The page packs a copy of the build's assets in which the sounds and the toy pictures are stored
# lighter (web/pack_assets.py), with the same paths and formats. The pictures are cut to the size the
# toy list draws them at (its template's picture, 180 reference units a side), which a phone's screen
# does not exceed. Debian's Python runs it, for its Pillow.
find_program(TOYRING_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
execute_process(COMMAND ${TOYRING_WEB_PYTHON} -c "import PIL" RESULT_VARIABLE TOYRING_NO_PIL OUTPUT_QUIET ERROR_QUIET)
if(NOT TOYRING_WEB_PYTHON OR TOYRING_NO_PIL)
  message(FATAL_ERROR "the web build packs its pictures with Pillow: install python3-pil (scripts/setup --web does)")
endif()
find_program(TOYRING_ZOPFLIPNG zopflipng PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TOYRING_ZOPFLIPNG)
  message(FATAL_ERROR "the web build compresses its pictures with zopflipng: install zopfli (scripts/setup --web does)")
endif()
add_custom_target(toyring_page_assets
  COMMAND ${TOYRING_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/web/pack_assets.py ${TOYRING_ASSETS_DIR} ${TOYRING_PAGE_ASSETS_DIR}
    --picture-size 180
  COMMENT "Packing the assets for the page"
  VERBATIM)
add_dependencies(toyring_page_assets toyring_assets toyring_font)
set_property(TARGET toyring APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pack_assets.py)
# The assets are packed when the game links: the copy must be complete by then.
add_dependencies(toyring toyring_page_assets)

set(TOYRING_PAGE_FILES index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png
  apple-touch-icon.png)
foreach(file ${TOYRING_PAGE_FILES})
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${TOYRING_PAGE_DIR}/${file} COPYONLY)
endforeach()

# The service worker names its cache after the build's content, so that a new build replaces the
# cached one on the next visit: it is written again whenever the game, a page file or itself changes.
set(TOYRING_PAGE_SOURCES "")
foreach(file ${TOYRING_PAGE_FILES})
  list(APPEND TOYRING_PAGE_SOURCES ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()
add_custom_command(OUTPUT ${TOYRING_PAGE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${TOYRING_PAGE_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/sw.js
    "-DFILES=${TOYRING_PAGE_FILES}" -P ${CMAKE_SOURCE_DIR}/web/StampWorker.cmake
  DEPENDS toyring ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/StampWorker.cmake ${TOYRING_PAGE_SOURCES}
  COMMENT "Writing the service worker for this build"
  VERBATIM)
add_custom_target(toyring_service_worker ALL DEPENDS ${TOYRING_PAGE_DIR}/sw.js)

# The bare SDL + WebGL 2 page the start benchmark (bench/web/start.mjs) measures the game against,
# built only when asked for: cmake --build --preset web --target toyring_bare_page.
add_executable(toyring_bare_page EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/BarePage.cpp)
target_link_libraries(toyring_bare_page PRIVATE SDL2::SDL2)
set_target_properties(toyring_bare_page PROPERTIES OUTPUT_NAME bare RUNTIME_OUTPUT_DIRECTORY ${TOYRING_PAGE_DIR}/bench)
target_link_options(toyring_bare_page PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web)
configure_file(${CMAKE_SOURCE_DIR}/bench/web/bare.html ${TOYRING_PAGE_DIR}/bench/bare.html COPYONLY)
