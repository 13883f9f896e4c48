list(APPEND RW_SOURCES
  src/import20/family_pass.cc
  src/import20/import20.cc
  src/import20/individual_pass.cc
  src/import20/paf20.cc
  src/import20/refnum.cc)
