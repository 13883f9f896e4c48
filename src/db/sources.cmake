list(APPEND RW_SOURCES
  src/db/num_codes.cc
  src/db/record_file.cc)
