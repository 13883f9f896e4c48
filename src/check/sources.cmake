list(APPEND RW_SOURCES src/check/check.cc)
