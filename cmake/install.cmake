# install.cmake -- the bundled dungeon, built from data/, and what `make install` lays out
include(GNUInstallDirs)

set(VESK_DUNGEON_INSTALL_DIR ${CMAKE_INSTALL_DATAROOTDIR}/games/vesk)
set(VESK_GAME_INSTALL_DIR ${CMAKE_INSTALL_BINDIR})
# From the launcher's directory back up to the prefix (bin, or games for the
# Debian package: one level either way).
set(VESK_UP_FROM_BINDIR "..")

# The game's name for desktops and software centres: the desktop entry and the
# AppStream metadata are installed under it. The project has no domain of its
# own yet; the id and the address are set here and nowhere else.
set(VESK_APP_ID org.droon.vesk)
set(VESK_HOMEPAGE "https://droon.org/vesk" CACHE STRING "where the game is published (metainfo home page and screenshot)")

# The dungeon: every level source, the image generator and the sound recipes
# feed it, so it is rebuilt whenever any of them changes.
file(GLOB VESK_LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/levels/*.lvl)
set(VESK_DUNGEON ${CMAKE_BINARY_DIR}/Dungeon)
set(VESK_DUNGEON_STAMP ${CMAKE_BINARY_DIR}/Dungeon.stamp)
add_custom_command(
  OUTPUT ${VESK_DUNGEON_STAMP} ${CMAKE_BINARY_DIR}/vesk-game.png
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VESK_DUNGEON}
  COMMAND vesk-dungeon build ${CMAKE_SOURCE_DIR}/data ${VESK_DUNGEON}
  COMMAND vesk-dungeon icon ${CMAKE_BINARY_DIR}/vesk-game.png
  COMMAND ${CMAKE_COMMAND} -E touch ${VESK_DUNGEON_STAMP}
  DEPENDS vesk-dungeon ${VESK_LEVEL_SOURCES} ${CMAKE_SOURCE_DIR}/data/sounds.txt
  COMMENT "Building the bundled dungeon from data/"
  VERBATIM)
add_custom_target(dungeon ALL DEPENDS ${VESK_DUNGEON_STAMP})

# The launcher twice: the one installed finds the game and the dungeon from the prefix;
# build/vesk-game starts the game built beside it on build/Dungeon.
function(vesk_launcher out up bindir dungeondir)
  set(VESK_UP_FROM_BINDIR ${up})
  set(VESK_GAME_INSTALL_DIR ${bindir})
  set(VESK_DUNGEON_INSTALL_DIR ${dungeondir})
  configure_file(${CMAKE_SOURCE_DIR}/data/vesk-game.in ${out} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
vesk_launcher(${CMAKE_BINARY_DIR}/launcher/vesk-game ${VESK_UP_FROM_BINDIR} ${VESK_GAME_INSTALL_DIR}
              ${VESK_DUNGEON_INSTALL_DIR})
vesk_launcher(${CMAKE_BINARY_DIR}/vesk-game . . Dungeon)
configure_file(${CMAKE_SOURCE_DIR}/data/vesk-game.6 ${CMAKE_BINARY_DIR}/vesk-game.6 @ONLY)
# The catalogues, and the desktop entry and metainfo translated with them.
include(${CMAKE_SOURCE_DIR}/cmake/po.cmake)

install(TARGETS vesk RUNTIME DESTINATION ${VESK_GAME_INSTALL_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/vesk-game DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${VESK_DUNGEON}/ DESTINATION ${VESK_DUNGEON_INSTALL_DIR})
install(FILES ${VESK_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${VESK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/vesk-game.png DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/128x128/apps)
install(FILES ${CMAKE_BINARY_DIR}/vesk-game.6 ${CMAKE_SOURCE_DIR}/data/vesk.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
