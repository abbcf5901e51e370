# The expander of .gec files (shared with tools/gecpack) and the installer's file writes.
belvu_library(expand SOURCES expand.cpp install_save.cpp DEPS core host safesave)
# The installer; its figures come from the diskettes the build packed (data/diskettes).
belvu_library(install SOURCES install.cpp DEPS expand core host)
target_include_directories(belvu_install PRIVATE ${CMAKE_BINARY_DIR}/generated)
add_dependencies(belvu_install diskettes)
