# The zone every test runs in: US Eastern, the settings' own default home zone.
set(BELVU_TEST_TZ "America/New_York")
# The user's own folder of every test run, inside the build.
set(BELVU_TEST_USER_DATA "${CMAKE_BINARY_DIR}/tests/user-data")

# Helpers shared by every folder. Each subsystem folder calls belvu_library once;
# each test folder calls belvu_test; golden and fuzz helpers are below.

# belvu_library(NAME SOURCES a.cpp b.cpp DEPS other_subsystems... [LIBS external...] [CONVERSION])
# Makes target belvu_NAME with src/ on its include path, so "NAME/NAME.h" is the public header.
function(belvu_library name)
  cmake_parse_arguments(ARG "CONVERSION" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_library(belvu_${name} STATIC ${ARG_SOURCES})
  target_include_directories(belvu_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(belvu_${name} PUBLIC belvu_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(belvu_${name} PUBLIC ${ARG_LIBS})
  endif()
  if(ARG_CONVERSION)
    target_compile_options(belvu_${name} PRIVATE -Wconversion -Wsign-conversion)
  endif()
endfunction()

# belvu_test(NAME SOURCES t1.cpp ... DEPS subsystems... [LIBS ...])
# One GoogleTest program per subsystem, registered with CTest case by case.
function(belvu_test name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(test-${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/scratch_dir.cpp)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(test-${name} PRIVATE belvu_${dep})
  endforeach()
  target_link_libraries(test-${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(test-${name} PRIVATE
    BELVU_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BELVU_BINARY_DIR="${CMAKE_BINARY_DIR}"
    BELVU_SHARE_DIR="${BELVU_SHARE_DIR}")
  set(wd ${CMAKE_CURRENT_BINARY_DIR})
  if(ARG_WORKING_DIRECTORY)
    set(wd ${ARG_WORKING_DIRECTORY})
  endif()
  # Tests never depend on the machine's zone (with no custime.dat the home zone follows TZ)
  # nor write into the user's own folder.
  gtest_discover_tests(test-${name} WORKING_DIRECTORY ${wd} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=${BELVU_TEST_TZ}"
    ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${BELVU_TEST_USER_DATA}")
endfunction()

# belvu_golden_test(NAME PROGRAM target SCRIPT file GOLDENS a.png b.png [ARGS ...] [DIR dir])
# Runs PROGRAM --headless --script SCRIPT in a scratch folder (or DIR) and compares each
# shot it writes with tests/golden/<name> by its decoded pixels and palette. The script writes shots by bare
# file name; the test copies nothing back, so reviewing a new golden means copying it by hand.
function(belvu_golden_test name)
  cmake_parse_arguments(ARG "" "PROGRAM;SCRIPT;DIR" "GOLDENS;ARGS" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/golden-${name})
  add_test(NAME golden.${name}
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=$<TARGET_FILE:${ARG_PROGRAM}> -DSCRIPT=${ARG_SCRIPT} -DOUT=${out}
      -DRUN_DIR=${ARG_DIR} "-DARGS=${ARG_ARGS}" "-DGOLDENS=${ARG_GOLDENS}"
      -DGOLDEN_DIR=${PROJECT_SOURCE_DIR}/tests/golden -DPNG_SAME=$<TARGET_FILE:png-same>
      -P ${PROJECT_SOURCE_DIR}/cmake/golden_compare.cmake)
  set_tests_properties(golden.${name} PROPERTIES
    ENVIRONMENT "TZ=${BELVU_TEST_TZ};XDG_DATA_HOME=${BELVU_TEST_USER_DATA}")
endfunction()

# belvu_fuzz_target(NAME SOURCES f.cpp DEPS subsystems... CORPUS dir)
# f.cpp defines LLVMFuzzerTestOneInput. With BELVU_FUZZ (clang) it links libFuzzer;
# otherwise it links a replay driver, and CTest replays every file of the corpus.
function(belvu_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  if(BELVU_FUZZ)
    add_executable(fuzz-${name} ${ARG_SOURCES})
    target_compile_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz-${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(fuzz-${name} PRIVATE belvu_${dep})
  endforeach()
  if(NOT BELVU_FUZZ)
    add_test(NAME fuzz.${name}.replay COMMAND fuzz-${name} ${ARG_CORPUS})
  endif()
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt,
# in name order, so each team member only ever edits their own folder.
macro(belvu_add_subfolders)
  file(GLOB _belvu_children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _belvu_children)
  foreach(_child IN LISTS _belvu_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()
