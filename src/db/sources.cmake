list(APPEND RW_SOURCES
  src/db/database.cc
  src/db/journal.cc
  src/db/marriage_rules.cc
  src/db/num_codes.cc
  src/db/record_file.cc)
