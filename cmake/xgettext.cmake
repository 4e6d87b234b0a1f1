# xgettext.cmake -- the .pot from the game's sources, named relative to the tree so
# that it reads the same from any checkout (cmake -P, from po.cmake).
file(GLOB_RECURSE sources RELATIVE ${SRC} ${SRC}/src/*.cpp)
list(SORT sources)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --keyword=ngettext:1,2
          --add-comments=TRANSLATORS: --package-name=vesk --package-version=${VERSION}
          --msgid-bugs-address=${BUGS} --sort-by-file -o ${OUT} ${sources}
  WORKING_DIRECTORY ${SRC} RESULT_VARIABLE r1)
# The desktop entry and the metainfo (by its ITS rules) joined to it.
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --join-existing --package-name=vesk --package-version=${VERSION}
          --msgid-bugs-address=${BUGS} --sort-by-file -o ${OUT} data/vesk-game.desktop
          data/vesk-game.metainfo.xml.in
  WORKING_DIRECTORY ${SRC} RESULT_VARIABLE r2)
# The launcher's words (a shell script: say and sayf are its gettext).
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --join-existing --language=Shell --keyword=say --keyword=sayf
          --package-name=vesk --package-version=${VERSION} --msgid-bugs-address=${BUGS} --sort-by-file
          -o ${OUT} data/vesk-game.in
  WORKING_DIRECTORY ${SRC} RESULT_VARIABLE r3)
if(NOT r1 EQUAL 0 OR NOT r2 EQUAL 0 OR NOT r3 EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
