# Runs a headless program with a script and compares its shots with the reviewed goldens,
# pixel by pixel and palette (png-same).
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(RUN_DIR)
  set(dir_args --dir ${RUN_DIR})
endif()
execute_process(
  COMMAND ${PROGRAM} --headless --script ${SCRIPT} ${dir_args} ${ARGS}
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "exit ${rc}\n${out}${err}")
set(failed 0)
foreach(g IN LISTS GOLDENS)
  if(RUN_DIR)
    set(shot ${RUN_DIR}/${g})
  else()
    set(shot ${OUT}/${g})
  endif()
  if(NOT EXISTS ${shot})
    message(SEND_ERROR "shot ${g} was not written")
    set(failed 1)
  elseif(NOT EXISTS ${GOLDEN_DIR}/${g})
    message(SEND_ERROR "no golden ${GOLDEN_DIR}/${g}; look at ${shot} and copy it there if it is right")
    set(failed 1)
  else()
    # By what the pictures show, not their bytes: the encoding may change, the picture not.
    execute_process(COMMAND ${PNG_SAME} ${shot} ${GOLDEN_DIR}/${g} RESULT_VARIABLE diff
                    ERROR_VARIABLE why)
    if(NOT diff EQUAL 0)
      message(SEND_ERROR "shot ${g} differs from its golden: ${why}compare ${shot} with ${GOLDEN_DIR}/${g}")
      set(failed 1)
    endif()
  endif()
endforeach()
