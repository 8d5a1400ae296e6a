# Checks that the folders keep their layers:
#  - core/ is the model: standard library only, nothing of Qt, libcurl or libcdio,
#    no header from outside core/;
#  - a pane (a class built on CView) is included only by its own source and by the
#    frame that creates the panes (shell/MainFrame.cpp); other code reaches panes
#    through shell/Panes.h.
# Run as: cmake -DSOURCE_DIR=... -P CheckLayout.cmake
cmake_minimum_required(VERSION 3.25)

set(faults "")
set(source_folders app cddb collection convert core export platform presence scan search settings shell views widgets)

# Model folder.
file(GLOB core_files ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp)
foreach(file IN LISTS core_files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<(Q[A-Za-z]*|curl/[^>]*|cdio/[^>]*)>")
      list(APPEND faults "${file}: the model includes ${CMAKE_MATCH_1}")
    elseif(line MATCHES "\"([^\"]+)\"" AND NOT CMAKE_MATCH_1 MATCHES "^(core/)?[A-Za-z0-9_]+\\.h$")
      list(APPEND faults "${file}: the model includes ${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()

# Pane headers: every header of the source folders that declares a class on CView.
set(sources "")
set(pane_headers "")
foreach(folder IN LISTS source_folders)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND sources ${found})
endforeach()
foreach(file IN LISTS sources)
  if(file MATCHES "\\.h$")
    file(STRINGS ${file} bases REGEX "^class [A-Za-z0-9_]+ : .*public CView[ ,{]")
    if(bases)
      file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
      list(APPEND pane_headers ${relative})
    endif()
  endif()
endforeach()
if(NOT pane_headers)
  list(APPEND faults "no pane header found: the check looks for 'class X : ... public CView'")
endif()

foreach(file IN LISTS sources)
  file(RELATIVE_PATH relative ${SOURCE_DIR} ${file})
  string(REGEX REPLACE "\\.(h|cpp)$" "" own_stem ${relative})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(included ${CMAKE_MATCH_1})
    if(NOT included IN_LIST pane_headers)
      continue()
    endif()
    string(REGEX REPLACE "\\.h$" "" included_stem ${included})
    if(included_stem STREQUAL own_stem OR relative STREQUAL "shell/MainFrame.cpp")
      continue()
    endif()
    list(APPEND faults "${relative} includes the pane ${included}; use shell/Panes.h through the document")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Layer faults:\n${text}")
endif()
list(JOIN pane_headers ", " panes)
message(STATUS "Layers hold; panes: ${panes}")
