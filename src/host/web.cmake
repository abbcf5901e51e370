# Link settings of the browser page (BELVU_WEB under emcmake). The program is compiled as it
# is; the waits of the web front end give the tab back through Asyncify. The packed data is
# the native build's data folder, staged by scripts/web.sh.
set(BELVU_WEB_DATA "" CACHE PATH "folder of the data files packed into the page (read-only /data)")
if(NOT IS_DIRECTORY "${BELVU_WEB_DATA}")
  message(FATAL_ERROR "BELVU_WEB_DATA must name the data folder of a native build")
endif()

target_link_options(belvu_host INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']"
  "--preload-file=${BELVU_WEB_DATA}@/data")

# The page around the program, beside belvu.js, belvu.wasm and belvu.data.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web.html ${CMAKE_BINARY_DIR}/belvu.html COPYONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web_page.js ${CMAKE_BINARY_DIR}/belvu-page.js COPYONLY)

# A changed data file packs the page again.
if(TARGET belvu)
  file(GLOB belvu_web_data_files CONFIGURE_DEPENDS "${BELVU_WEB_DATA}/*")
  set_property(TARGET belvu APPEND PROPERTY LINK_DEPENDS ${belvu_web_data_files})
endif()
