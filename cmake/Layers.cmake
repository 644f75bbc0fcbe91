# SPDX-License-Identifier: GPL-2.0-or-later
# Each layer of the program sees only what it may. A layer's include path is
# a folder of its own in the build tree holding links to the source folders
# and headers it may include, and nothing else: an include that crosses a
# layer the wrong way does not compile.
#
#   karvosel_layer_view(TARGET [FOLDERS dir...] [HEADERS dir/file.h...])
#
# FOLDERS and HEADERS are named as they are included ("pc", "pc/dos.h"),
# relative to src/.
function(karvosel_layer_view target)
  cmake_parse_arguments(PARSE_ARGV 1 view "" "" "FOLDERS;HEADERS")
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  foreach(item IN LISTS view_FOLDERS view_HEADERS)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/src/${item})
      message(FATAL_ERROR "Layer view of ${target}: src/${item} does not exist")
    endif()
    get_filename_component(parent ${root}/${item} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${item} ${root}/${item} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# The game's own folders, and what the game may see of the PC.
set(KARVOSEL_GAME_FOLDERS shell gfx res dev play screens)
set(KARVOSEL_GAME_SEES_OF_PC pc/dos.h pc/regs.h)
# What the front ends may see of the game: its entry, version, state and
# the layout of its data file (with the sizes a picture may have).
set(KARVOSEL_HOSTS_SEE_OF_GAME shell/shell.h shell/version.h shell/game_state.h shell/game_state_fields.h
                               shell/image_size.h res/rledat_layout.h)

# The whole tree, for the tools, the tests, the benchmarks and the fuzzers,
# which look at every layer from outside.
add_library(karvosel_whole_tree INTERFACE)
target_include_directories(karvosel_whole_tree INTERFACE ${PROJECT_SOURCE_DIR}/src)
