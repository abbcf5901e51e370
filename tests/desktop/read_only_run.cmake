# The installed data folder is only read: a view saved with the Save/Quit menu lands in the
# user's folder and is restored from there the next run, and a save that cannot be made is
# reported rather than lost.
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

# Save/Quit menu clicks: its title, the name box, "Save" and "Restore" set to Yes, and Ok.
set(save_quit "click 100 44\n")
set(name_box "click 116 130\n")
set(save_yes "click 104 152\n")
set(restore_yes "click 104 218\n")
set(ok "click 30 284\n")

# The eye at 400 km saved as "home"; then back to 10000 km, where the run ends.
run_installed(a "wait 21\nkey End\n${save_quit}${name_box}type home\nkey Enter\n${save_yes}${ok}key Home\n"
  XDG_DATA_HOME=${WORK}/user)
if(NOT a_rc EQUAL 0)
  message(SEND_ERROR "first run failed (${a_rc}): ${a_out}${a_err}")
endif()
expect_file(${mine}/home.stt)
expect_file(${mine}/last.stt)
expect_no_file(${WORK}/home/.local/share/belvu)

# The next run lists "home" and restores it: the eye is back at 400 km.
run_installed(b "wait 21\n${save_quit}${restore_yes}${ok}wait 1\n" XDG_DATA_HOME=${WORK}/user)
if(NOT b_rc EQUAL 0)
  message(SEND_ERROR "second run failed (${b_rc}): ${b_out}${b_err}")
endif()
file(STRINGS ${WORK}/elsewhere/text.log shown REGEX "Altitude [0-9]+ Km")
list(GET shown -1 last_shown)
if(NOT last_shown MATCHES "Altitude 400 Km")
  message(SEND_ERROR "the saved view was not restored: ${last_shown}")
endif()
file(STRINGS ${WORK}/elsewhere/text.log listed REGEX " home$")
if(NOT listed)
  message(SEND_ERROR "the Save/Quit menu did not list the view saved in the user's folder")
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
