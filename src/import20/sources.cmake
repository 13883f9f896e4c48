list(APPEND RW_SOURCES src/import20/import20.cc src/import20/refnum.cc src/import20/gedcom_lines.cc
     src/import20/individual_pass.cc src/import20/family_pass.cc)
