# cmake --install to a fresh prefix, then the installed belvu run headless from an unrelated
# folder: it finds its data beside bin/, draws the globe and keeps its files in ~/.local.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)
if(NOT PREFIX)
  return()
endif()

expect_file(${PREFIX}/bin/belvu)
foreach(f world.glo geofiles.reg belvu.hlp belvu.inf start0.rlx signoff.txt CREDITS)
  expect_file(${PREFIX}/share/belvu/${f})
endforeach()
expect_file(${PREFIX}/share/applications/belvu.desktop)
expect_file(${PREFIX}/share/man/man6/belvu.6)
# Each icon is a PNG of the size its folder names (width and height in the IHDR chunk).
foreach(size 32 48 64 128 256)
  set(icon ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/belvu.png)
  expect_file(${icon})
  if(EXISTS ${icon})
    file(READ ${icon} head LIMIT 24 HEX)
    math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${hex}" 2 -1 hex)
    string(LENGTH "${hex}" n)
    while(n LESS 8)
      string(PREPEND hex "0")
      math(EXPR n "${n} + 1")
    endwhile()
    string(TOLOWER "${hex}" hex)
    if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452${hex}${hex}$")
      message(SEND_ERROR "${icon} is not a ${size}x${size} PNG: ${head}")
    endif()
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/belvu.desktop entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=belvu" "Icon=belvu")
  if(NOT line IN_LIST entry)
    message(SEND_ERROR "belvu.desktop lacks the line ${line}")
  endif()
endforeach()

run_installed(r "wait 21\nshot globe.png\n")
if(NOT r_rc EQUAL 0)
  message(SEND_ERROR "the installed belvu failed (${r_rc}): ${r_out}${r_err}")
endif()
# The shot is written where the program was started; the last view goes to the user's
# folder and nothing into the data folder.
expect_file(${WORK}/elsewhere/globe.png)
expect_file(${WORK}/home/.local/share/belvu/last.stt)
expect_no_file(${PREFIX}/share/belvu/last.stt)
if(EXISTS ${WORK}/elsewhere/globe.png)
  file(SIZE ${WORK}/elsewhere/globe.png bytes)
  if(bytes LESS 2000)
    message(SEND_ERROR "globe.png holds only ${bytes} bytes")
  endif()
endif()
file(STRINGS ${WORK}/elsewhere/text.log status REGEX "Altitude 10000 Km")
if(NOT status)
  message(SEND_ERROR "the status line was never drawn")
endif()

# setup, when it is built, is installed beside belvu and finds its own files the same way.
if(HAS_SETUP)
  expect_file(${PREFIX}/bin/setup)
  file(WRITE ${WORK}/elsewhere/setup.script "key Escape\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK}/home
            XDG_DATA_DIRS=${WORK}/nowhere TZ=UTC
            ${PREFIX}/bin/setup --headless --script setup.script
    WORKING_DIRECTORY ${WORK}/elsewhere
    RESULT_VARIABLE s_rc OUTPUT_VARIABLE s_out ERROR_VARIABLE s_err)
  if(NOT s_rc EQUAL 0)
    message(SEND_ERROR "the installed setup failed (${s_rc}): ${s_out}${s_err}")
  endif()
endif()

# No data anywhere: one line that names the file and where it looked, and exit 66.
file(RENAME ${PREFIX}/share/belvu ${PREFIX}/share/belvu-away)
run_installed(m "")
file(RENAME ${PREFIX}/share/belvu-away ${PREFIX}/share/belvu)
if(NOT m_rc EQUAL 66 OR NOT m_err MATCHES "^belvu: cannot find its data: no world.glo in ")
  message(SEND_ERROR "without data: exit ${m_rc}, \"${m_err}\"")
endif()
