list(APPEND RW_SOURCES src/import20/import20.cc)
