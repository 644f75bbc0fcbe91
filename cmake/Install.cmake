# SPDX-License-Identifier: GPL-2.0-or-later
# Where `cmake --install` puts the game for a Linux player: the data file in
# DATADIR/karvosel/ (share/games/karvosel/ for Debian), and what desktops
# and man look for where they look, under DATAROOTDIR and MANDIR whatever
# the DATADIR: the desktop entry, the icons, the AppStream metainfo and the
# manual pages. The programs' own install() rules sit with their targets.
set(karvosel_dist ${PROJECT_SOURCE_DIR}/dist)

# The game and its data alone are the component "game" (what scripts/play.sh
# stages to play from).
install(FILES ${CMAKE_BINARY_DIR}/KARVOSEL.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/karvosel COMPONENT game)
install(FILES ${karvosel_dist}/karvosel.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${karvosel_dist}/io.github.karvosel.Karvosel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${karvosel_dist}/karvosel.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${karvosel_dist}/icons/${size}x${size}/karvosel.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${karvosel_dist}/karvosel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${karvosel_dist}/karvosel-dat.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The window finds the installed data file to make each player's own copy
# from: at the prefix it was configured for, or, for an installation moved
# elsewhere as a whole, beside its own program.
if(TARGET karvosel_sdl)
  file(RELATIVE_PATH karvosel_data_from_bin ${CMAKE_INSTALL_PREFIX}/${KARVOSEL_INSTALL_GAMEDIR}
       ${CMAKE_INSTALL_FULL_DATADIR}/karvosel/KARVOSEL.DAT)
  target_compile_definitions(
    karvosel_sdl PRIVATE KARVOSEL_INSTALLED_DATA="${CMAKE_INSTALL_FULL_DATADIR}/karvosel/KARVOSEL.DAT"
                         KARVOSEL_DATA_FROM_BINDIR="${karvosel_data_from_bin}")
endif()
