# msgmerge.cmake -- every .po brought up to the .pot (cmake -P, from po.cmake's `po` target).
foreach(po ${POFILES})
  execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching ${po} ${POT}
                  RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on ${po}")
  endif()
endforeach()
