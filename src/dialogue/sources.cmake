list(APPEND RW_SOURCES src/dialogue/program.cc)
