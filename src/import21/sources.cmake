list(APPEND RW_SOURCES
  src/import21/convname.cc
  src/import21/cross_refs.cc
  src/import21/family_pass.cc
  src/import21/import21.cc
  src/import21/individual_pass.cc
  src/import21/note_records.cc)
