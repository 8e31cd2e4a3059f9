# The board's and the check bar's play state has one writer, the board: a piece's contacts, the
# controller's new attempt, fault and finish reach it through calls it provides (barContact,
# zoneContact, attemptStarted, faultTaken, finishTookOver), and the board changes its own fields.
# So every change of these fields is in one file; this fails on an assignment to one from elsewhere.
# Run as: cmake -DSOURCE_DIR=<repo>/src -P OneWriterPerField.cmake
cmake_policy(SET CMP0007 NEW)
set(owner "board/ContainerController.cpp")
set(fields "id|turn|inCenter|ellenorzosavAktiv|savbe")
# `x.field = ...`, `x->field += ...`, `x->field++`, `++x.field`; `==` is a comparison, not a write.
set(write "(\\.|->)(${fields})[ \t]*([-+*/|&]?=([^=]|$)|\\+\\+|--)")
set(preWrite "(\\+\\+|--)[ \t]*[A-Za-z_][A-Za-z_0-9]*(\\.|->)(${fields})([^A-Za-z_0-9]|$)")

set(faults "")
file(GLOB_RECURSE files "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file IN LISTS files)
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  if(shown STREQUAL owner)
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "${write}|${preWrite}")
  # A `;` in a line splits it into list items: the pieces are shown each on a line of their own.
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line AND NOT line MATCHES "^//")
      list(APPEND faults "${shown}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  string(REPLACE "|" ", " shownFields "${fields}")
  message(FATAL_ERROR "Only ${owner} writes the board's and the check bar's ${shownFields}; "
                      "report to the board through its calls instead:\n${text}")
endif()
