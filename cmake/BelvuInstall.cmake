# cmake --install: the programs to bin/, the shipped data to share/belvu/ (found there by
# the program beside bin/). The desktop entry, icon and manual page install from data/.
include(GNUInstallDirs)
install(TARGETS belvu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET setup)
  install(TARGETS setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# Files a run with --dir may have left in the build's share folder are the user's, not data.
install(DIRECTORY ${BELVU_SHARE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/belvu
  PATTERN "last.stt" EXCLUDE
  PATTERN "custime.dat" EXCLUDE
  PATTERN "pcclock.txt" EXCLUDE
  PATTERN "snap*.pcx" EXCLUDE
  PATTERN "*.png" EXCLUDE
  PATTERN "*.tmp" EXCLUDE)

# `globe`: only what running the programs needs, the programs and every target of data/
# (./run.sh builds this; the tests, tools' own checks and benchmarks are left out).
function(belvu_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    belvu_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
belvu_targets_under(${PROJECT_SOURCE_DIR}/data data_targets)
add_custom_target(globe)
add_dependencies(globe belvu ${data_targets})
if(TARGET setup)
  add_dependencies(globe setup)
endif()
