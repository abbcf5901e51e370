# The expander, the packer and the diskettes; the installer's own tests.
belvu_test(expand SOURCES expand_test.cpp gec_roundtrip_test.cpp DEPS gecpack expand core host)
belvu_test(install SOURCES install_test.cpp DEPS install gecpack expand core host)
belvu_test(drives SOURCES drives_test.cpp DEPS host)
belvu_test(diskettes SOURCES diskettes_test.cpp DEPS install core host)
