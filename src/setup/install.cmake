# The expander of .gec files (shared with tools/gecpack) and the installer's file writes.
belvu_library(expand SOURCES expand.cpp install_save.cpp DEPS core host)
