list(APPEND RW_SOURCES
  src/import/gedcom_lines.cc
  src/import/html_text.cc
  src/import/import_steps.cc
  src/import/marriage_check.cc
  src/import/note_lines.cc
  src/import/store_note.cc
  src/import/store_place.cc)
