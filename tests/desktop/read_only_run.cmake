# The installed data folder is only read: the view saved at the end of a run lands in the
# user's folder, is read back from there before the shipped files, and a save that cannot
# be made is reported rather than lost.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)
if(NOT PREFIX)
  return()
endif()
set(data ${PREFIX}/share/belvu)
set(mine ${WORK}/user/belvu)
file(CHMOD_RECURSE ${data} FILE_PERMISSIONS OWNER_READ GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                           WORLD_EXECUTE)
file(GLOB_RECURSE before RELATIVE ${data} ${data}/*)

# One step down from 10000 km, then the normal end saves "last".
run_installed(a "key PgDn\n" XDG_DATA_HOME=${WORK}/user)
if(NOT a_rc EQUAL 0)
  message(SEND_ERROR "first run failed (${a_rc}): ${a_out}${a_err}")
endif()
expect_file(${mine}/last.stt)
expect_no_file(${WORK}/home/.local/share/belvu)

# Kept as the start view in the user's folder, it is what the next run starts from.
file(COPY_FILE ${mine}/last.stt ${mine}/start.stt)
run_installed(b "wait 1\n" XDG_DATA_HOME=${WORK}/user)
if(NOT b_rc EQUAL 0)
  message(SEND_ERROR "second run failed (${b_rc}): ${b_out}${b_err}")
endif()
file(STRINGS ${WORK}/elsewhere/text.log shown REGEX "Altitude [0-9]+ Km")
list(GET shown 0 first)
if(NOT first MATCHES "Altitude 7500 Km")
  message(SEND_ERROR "the saved view was not restored: ${first}")
endif()

# A "last" that cannot be written (a folder stands in its way) is named at the end.
file(REMOVE ${mine}/last.stt)
file(MAKE_DIRECTORY ${mine}/last.stt)
run_installed(c "" XDG_DATA_HOME=${WORK}/user)
if(NOT c_rc EQUAL 1 OR NOT c_out MATCHES "Could Not Write")
  message(SEND_ERROR "a failed save went unreported: exit ${c_rc}, \"${c_out}\"")
endif()

file(GLOB_RECURSE after RELATIVE ${data} ${data}/*)
if(NOT before STREQUAL after)
  message(SEND_ERROR "the data folder changed")
endif()
# Leave the prefix removable.
file(CHMOD_RECURSE ${data} FILE_PERMISSIONS OWNER_READ OWNER_WRITE
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
