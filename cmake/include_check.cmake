# Checks the include rules of the tree under ROOT (cmake -DROOT=dir -P include_check.cmake):
#  - only src/host/ includes SDL, libpng or a POSIX header; the rest of src/, tools/ and
#    bench/ reach the machine through the host's faces;
#  - a folder of src/ includes only its own layer and the layers below it.
# Every broken rule is listed, then the check fails. The tests start programs and read their
# exit status through <sys/wait.h>, so tests/ is not looked at.

# The layers from the bottom up; a folder of src/ must appear in exactly one of them.
set(LAYERS
  "host"
  "core"
  "fixmath display input"
  "camera mapdata timekeeping texts"
  "render ui"
  "features"
  "menus views"
  "app setup")

# Headers of the machine under us: SDL, libpng and those of POSIX (and Linux) that are not
# part of the C or C++ library.
set(MACHINE_HEADER
  "^(SDL|SDL2/|png\\.h|pngconf\\.h|zlib\\.h|unistd\\.h|fcntl\\.h|sys/|dirent\\.h|pthread\\.h|poll\\.h|termios\\.h|dlfcn\\.h|pwd\\.h|grp\\.h|netdb\\.h|netinet/|arpa/|libgen\\.h|glob\\.h|fnmatch\\.h|spawn\\.h|semaphore\\.h|sched\\.h|syslog\\.h|utime\\.h|strings\\.h|ftw\\.h|wordexp\\.h|mqueue\\.h|aio\\.h|linux/|asm/|mntent\\.h|err\\.h|getopt\\.h|iconv\\.h|langinfo\\.h)")

if(NOT ROOT)
  message(FATAL_ERROR "include_check: give -DROOT=<source folder>")
endif()

set(layer_index 0)
foreach(layer IN LISTS LAYERS)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(LAYER_OF_${folder} ${layer_index})
  endforeach()
  math(EXPR layer_index "${layer_index} + 1")
endforeach()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp
  ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)
list(SORT files)

foreach(file IN LISTS files)
  string(REGEX MATCH "^src/([^/]+)/" in_src "${file}")
  set(folder "${CMAKE_MATCH_1}")
  if(in_src AND NOT DEFINED LAYER_OF_${folder})
    list(APPEND faults "${file}: the folder src/${folder} has no layer in cmake/include_check.cmake")
    continue()
  endif()
  if(folder STREQUAL "host")
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(header MATCHES "${MACHINE_HEADER}")
      list(APPEND faults "${file}: includes <${header}>, which only src/host/ may use")
    endif()
    if(in_src AND header MATCHES "^([a-z_-]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(DEFINED LAYER_OF_${target} AND LAYER_OF_${target} GREATER LAYER_OF_${folder})
        list(APPEND faults
             "${file}: includes ${header}, but src/${target} sits in a layer above src/${folder}")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n" listed)
  message(NOTICE "${listed}")
  message(FATAL_ERROR "include rules broken: ${count}")
endif()
message(STATUS "include rules kept in ${ROOT}")
