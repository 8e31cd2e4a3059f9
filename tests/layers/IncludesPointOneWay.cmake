# The game folders depend one way: each may include the folders before it in this list and none
# after it, so no include (and no link) can go round in a loop. A lower folder that must tell a
# higher one something owns an interface the higher one implements.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P IncludesPointOneWay.cmake
set(order data board flow menu scene)

set(faults "")
foreach(folder IN LISTS order)
  list(FIND order ${folder} rank)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"(data|board|flow|menu|scene)/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" target "${line}")
      list(FIND order ${target} targetRank)
      if(targetRank GREATER rank)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        list(APPEND faults "${shown}: ${line} reaches up from ${folder} into ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  list(JOIN order ", " shownOrder)
  message(FATAL_ERROR "The game folders must depend in the order ${shownOrder}:\n${text}")
endif()
