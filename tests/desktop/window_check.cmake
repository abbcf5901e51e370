# belvu in a window on virtual screens of two sizes: the default scale is the largest that
# fits, --scale wins, and a machine without a sound card prints nothing on stderr.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# window(screen expected-width expected-height args...)
function(window screen width height)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env BELVU_ERR=${WORK}/err.txt SDL_AUDIODRIVER=alsa
            ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME=${WORK}/user
            ${XVFB_RUN} -a -s "-screen 0 ${screen}x24" ${RUNNER} ${PROGRAM} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE xerr)
  file(READ ${WORK}/err.txt err)
  if(NOT out MATCHES "Width ${width}\nHeight ${height}\nexit 0")
    message(SEND_ERROR "on ${screen} with \"${ARGN}\": wanted ${width}x${height} and exit 0, "
                       "got \"${out}\" ${xerr}")
  endif()
  if(NOT err STREQUAL "")
    message(SEND_ERROR "on ${screen}: stderr was not quiet:\n${err}")
  endif()
endfunction()

window(1400x1050 1280 960)
window(1366x768 640 480)
window(2600x1500 1920 1440)
window(1366x768 1920 1440 --scale 3)
