# Includes point one way, from the top of the program to the bottom:
#   app          main(), the command line, the console: may include everything below it;
#   game folders may include the folders before them in `order` and none after, so no include (and no
#                link) can go round in a loop; none includes app. A lower folder that must tell a
#                higher one something owns an interface the higher one implements;
#   platform     the engine: includes no game folder and no app, and its core (objects, components,
#                the frame loop) none of the engine folders that build on it: render, ui,
#                timeline, audio, i18n, system, backends;
# and only the engine's backends and main() include SDL, GL, EGL or emscripten headers.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P IncludesPointOneWay.cmake
set(order data board flow menu scene)
set(faults "")

# Each line of `file` that includes one of `folders` (a regex alternation) is a fault, with `why`.
function(refuse file folders why)
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${folders})/")
  foreach(line IN LISTS includes)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    set(faults ${faults} "${shown}: ${line} ${why}" PARENT_SCOPE)
  endforeach()
endfunction()

foreach(folder IN LISTS order)
  list(FIND order ${folder} rank)
  math(EXPR above "${rank} + 1")
  list(LENGTH order count)
  set(higher "")
  if(above LESS count)
    list(SUBLIST order ${above} -1 higher)
  endif()
  list(APPEND higher app)
  list(JOIN higher "|" higherFolders)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    refuse("${file}" "${higherFolders}" "reaches up from ${folder}")
  endforeach()
endforeach()

file(GLOB_RECURSE engineFiles "${SOURCE_DIR}/platform/*.h" "${SOURCE_DIR}/platform/*.cpp")
list(JOIN order "|" gameFolders)
foreach(file IN LISTS engineFiles)
  refuse("${file}" "${gameFolders}|app" "reaches up from the engine into the game")
endforeach()

file(GLOB_RECURSE coreFiles "${SOURCE_DIR}/platform/core/*.h" "${SOURCE_DIR}/platform/core/*.cpp")
foreach(file IN LISTS coreFiles)
  refuse("${file}" "platform/(render|ui|timeline|audio|i18n|system|backends)|platform/EngineComponents.h"
         "reaches up from the engine's core")
endforeach()

file(GLOB_RECURSE allFiles "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS allFiles)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  if(shown MATCHES "^platform/backends/" OR shown STREQUAL "app/main.cpp")
    continue()
  endif()
  file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL|GL|GLES[23]?|EGL|KHR|emscripten)[/_.a-zA-Z0-9]*")
  foreach(line IN LISTS includes)
    list(APPEND faults "${shown}: ${line} belongs in platform/backends, behind the engine's interfaces")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  set(downward ${order})
  list(REVERSE downward)
  list(JOIN downward ", " shownOrder)
  message(FATAL_ERROR "Includes point one way, down from app through ${shownOrder} to the engine "
                      "(platform); SDL and GL only in platform/backends and app/main.cpp:\n${text}")
endif()
