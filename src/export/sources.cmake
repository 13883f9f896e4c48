list(APPEND RW_SOURCES src/export/export.cc src/export/split_name.cc)
