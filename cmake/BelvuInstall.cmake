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
  PATTERN "snap*.pcx" EXCLUDE
  PATTERN "*.png" EXCLUDE
  PATTERN "*.tmp" EXCLUDE)
