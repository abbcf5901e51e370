# The expander, the packer and the diskettes; the installer's own tests.
belvu_test(expand SOURCES expand_test.cpp gec_roundtrip_test.cpp DEPS gecpack expand core host)
add_dependencies(test-expand gecpack)
belvu_test(install SOURCES install_test.cpp DEPS install gecpack expand core host)
belvu_test(drives SOURCES drives_test.cpp DEPS host)
belvu_test(diskettes SOURCES diskettes_test.cpp DEPS install core host)
# The installer in the real setup program, and belvu from the installed folder.
belvu_test(install-e2e
  SOURCES install_e2e_test.cpp setup_run.cpp ${PROJECT_SOURCE_DIR}/tests/app/belvu_run.cpp
  DEPS renderframe host)
target_include_directories(test-install-e2e PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
target_compile_definitions(test-install-e2e PRIVATE BELVU_VERSION_TEXT="${PROJECT_VERSION}")
add_dependencies(test-install-e2e setup belvu diskettes)
