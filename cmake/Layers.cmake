# SPDX-License-Identifier: GPL-2.0-or-later
# Each folder of the program sees only what it may (src/layers.txt). A
# target's include path is a folder of its own in the build tree holding
# links to the source folders and headers that its folders may include, and
# nothing else: an include that crosses a layer the wrong way does not
# compile.
#
#   karvosel_layer_view(TARGET folder...)
#
# gives TARGET the view of the named folders of src/ (their lines in
# src/layers.txt, together).

set(KARVOSEL_LAYERS_FILE ${PROJECT_SOURCE_DIR}/src/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KARVOSEL_LAYERS_FILE})
file(STRINGS ${KARVOSEL_LAYERS_FILE} karvosel_layer_lines REGEX "^[^# \t]")
set(KARVOSEL_LAYER_NAMES "")
foreach(line IN LISTS karvosel_layer_lines)
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words name)
  set(items "")
  foreach(word IN LISTS words)
    if(word MATCHES "^@")
      # A group @name is kept as KARVOSEL_LAYER_group_name.
      string(REPLACE "@" "group_" group ${word})
      if(NOT DEFINED KARVOSEL_LAYER_${group})
        message(FATAL_ERROR "src/layers.txt: ${name} names ${word} before its line")
      endif()
      list(APPEND items ${KARVOSEL_LAYER_${group}})
    else()
      list(APPEND items ${word})
    endif()
  endforeach()
  string(REPLACE "@" "group_" key ${name})
  set(KARVOSEL_LAYER_${key} ${items})
  if(NOT name MATCHES "^@")
    list(APPEND KARVOSEL_LAYER_NAMES ${name})
  endif()
endforeach()

# The game's own folders, bottom first.
set(KARVOSEL_GAME_FOLDERS ${KARVOSEL_LAYER_group_game})

function(karvosel_layer_view target)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  set(items "")
  foreach(folder IN LISTS ARGN)
    if(NOT DEFINED KARVOSEL_LAYER_${folder})
      message(FATAL_ERROR "Layer view of ${target}: src/layers.txt has no line for ${folder}")
    endif()
    list(APPEND items ${KARVOSEL_LAYER_${folder}})
  endforeach()
  list(REMOVE_DUPLICATES items)
  # A header or folder inside a folder already linked comes with it.
  set(covered "")
  foreach(item IN LISTS items)
    foreach(other IN LISTS items)
      if(item MATCHES "^${other}/")
        list(APPEND covered ${item})
      endif()
    endforeach()
  endforeach()
  if(covered)
    list(REMOVE_ITEM items ${covered})
  endif()
  foreach(item IN LISTS items)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${item})
      message(FATAL_ERROR "Layer view of ${target}: src/${item} does not exist")
    endif()
    get_filename_component(parent ${root}/${item} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${item} ${root}/${item} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# The whole tree, for the tools, the tests, the benchmarks and the fuzzers,
# which look at every layer from outside.
add_library(karvosel_whole_tree INTERFACE)
target_include_directories(karvosel_whole_tree INTERFACE ${PROJECT_SOURCE_DIR}/src)
