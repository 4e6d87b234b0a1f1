# po.cmake -- the translations: each po/LANG.po checked complete and compiled to
# build/locale/LANG/LC_MESSAGES/vesk.mo (where the game run from the build tree finds
# it), the desktop entry and the metainfo merged with them, and the target `po` that
# refreshes po/vesk.pot and every .po from the sources (make po).
include(GNUInstallDirs)
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)

file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS VESK_LINGUAS REGEX "^[^#]")
string(REPLACE " " ";" VESK_LINGUAS "${VESK_LINGUAS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)

# Every text the game shows is in the game's sources, the launcher, the desktop entry or the metainfo.
set(VESK_PO_SOURCES ${VESK_ALL_SOURCES} ${CMAKE_SOURCE_DIR}/data/vesk-game.desktop
                    ${CMAKE_SOURCE_DIR}/data/vesk-game.metainfo.xml.in ${CMAKE_SOURCE_DIR}/data/vesk-game.in)
set(VESK_POT ${CMAKE_BINARY_DIR}/po/vesk.pot)
add_custom_command(
  OUTPUT ${VESK_POT}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
  COMMAND ${CMAKE_COMMAND} -DXGETTEXT=${XGETTEXT} -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${VESK_POT}
          -DVERSION=${PROJECT_VERSION} -DBUGS=${VESK_HOMEPAGE} -P ${CMAKE_SOURCE_DIR}/cmake/xgettext.cmake
  DEPENDS ${VESK_PO_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/xgettext.cmake
  COMMENT "Gathering the game's texts into po/vesk.pot"
  VERBATIM)

set(VESK_MO_FILES)
foreach(lang ${VESK_LINGUAS})
  set(po ${CMAKE_SOURCE_DIR}/po/${lang}.po)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/vesk.mo)
  # msgcmp: every text of the sources is in the .po; the check script: none
  # untranslated or fuzzy, formats matching (msgfmt --check).
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${MSGCMP} --use-untranslated ${po} ${VESK_POT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND sh ${CMAKE_SOURCE_DIR}/po/check.sh ${MSGFMT} ${po} ${mo}
    DEPENDS ${po} ${VESK_POT} ${CMAKE_SOURCE_DIR}/po/check.sh
    COMMENT "Checking and compiling po/${lang}.po"
    VERBATIM)
  list(APPEND VESK_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()

# The desktop entry and the metainfo in every language (msgfmt reads po/LINGUAS).
set(VESK_DESKTOP ${CMAKE_BINARY_DIR}/${VESK_APP_ID}.desktop)
set(VESK_METAINFO ${CMAKE_BINARY_DIR}/${VESK_APP_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/data/vesk-game.metainfo.xml.in ${CMAKE_BINARY_DIR}/generated/${VESK_APP_ID}.metainfo.xml @ONLY)
add_custom_command(
  OUTPUT ${VESK_DESKTOP} ${VESK_METAINFO}
  COMMAND ${MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/data/vesk-game.desktop -d ${CMAKE_SOURCE_DIR}/po
          -o ${VESK_DESKTOP}
  COMMAND ${MSGFMT} --xml --template=${CMAKE_BINARY_DIR}/generated/${VESK_APP_ID}.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${VESK_METAINFO}
  DEPENDS ${VESK_MO_FILES} ${CMAKE_SOURCE_DIR}/data/vesk-game.desktop
          ${CMAKE_BINARY_DIR}/generated/${VESK_APP_ID}.metainfo.xml
  COMMENT "Translating the desktop entry and the metainfo"
  VERBATIM)
add_custom_target(translations ALL DEPENDS ${VESK_MO_FILES} ${VESK_DESKTOP} ${VESK_METAINFO})
if(TARGET sim_tests)
  add_dependencies(sim_tests translations)  # the language tests read the build's catalogues
endif()

# make po: the .pot from the sources, and every .po brought up to it (new texts
# come in untranslated, so the build fails until they are translated).
set(VESK_PO_FILES)
foreach(lang ${VESK_LINGUAS})
  list(APPEND VESK_PO_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
add_custom_target(po
  COMMAND ${CMAKE_COMMAND} -E copy ${VESK_POT} ${CMAKE_SOURCE_DIR}/po/vesk.pot
  COMMAND ${CMAKE_COMMAND} -DMSGMERGE=${MSGMERGE} -DPOT=${CMAKE_SOURCE_DIR}/po/vesk.pot "-DPOFILES=${VESK_PO_FILES}"
          -P ${CMAKE_SOURCE_DIR}/cmake/msgmerge.cmake
  DEPENDS ${VESK_POT}
  COMMENT "Refreshing po/vesk.pot and the .po files"
  VERBATIM)
