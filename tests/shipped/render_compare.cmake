# Renders one view of the shipped data and compares it with its golden, pixels and palette.
separate_arguments(arg_list UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${TOOL} --map ${MAP} ${arg_list} --out ${SHOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "render-frame failed (${rc}):\n${out}${err}")
endif()
if(NOT EXISTS ${GOLDEN})
  message(FATAL_ERROR "no golden ${GOLDEN}; look at ${SHOT} and copy it there if it is right")
endif()
execute_process(COMMAND ${PNG_SAME} ${SHOT} ${GOLDEN} RESULT_VARIABLE diff ERROR_VARIABLE why)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${SHOT} differs from ${GOLDEN}: ${why}look at both")
endif()
