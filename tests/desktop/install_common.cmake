# Shared by the install tests: a fresh install of the build into WORK/prefix, and a run of
# the installed belvu from a folder of its own with a clean environment.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS ${BUILD}/share/belvu/world.glo)
  message("SKIPPED: the map data has not been built")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere ${WORK}/home)
set(PREFIX ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

# run_installed(OUT_PREFIX script-lines [extra env...]): runs PREFIX/bin/belvu headless in
# WORK/elsewhere; sets <OUT_PREFIX>_rc, _out, _err.
function(run_installed out script)
  file(WRITE ${WORK}/elsewhere/run.script "${script}")
  file(REMOVE ${WORK}/elsewhere/text.log) # the log is added to, not replaced
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK}/home
            XDG_DATA_DIRS=${WORK}/nowhere TZ=UTC ${ARGN}
            ${PREFIX}/bin/belvu --headless --script run.script --text-log text.log
            --clock 1994-06-21T12:00
    WORKING_DIRECTORY ${WORK}/elsewhere
    RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out}_rc ${rc} PARENT_SCOPE)
  set(${out}_out "${o}" PARENT_SCOPE)
  set(${out}_err "${e}" PARENT_SCOPE)
endfunction()

function(expect_file path)
  if(NOT EXISTS ${path})
    message(SEND_ERROR "missing: ${path}")
  endif()
endfunction()

function(expect_no_file path)
  if(EXISTS ${path})
    message(SEND_ERROR "should not be there: ${path}")
  endif()
endfunction()
