list(APPEND RW_SOURCES src/alpha/alpha_file.cc)
