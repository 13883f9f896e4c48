list(APPEND RW_SOURCES src/run/conversion.cc)
