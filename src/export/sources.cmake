list(APPEND RW_SOURCES
  src/export/export.cc
  src/export/families.cc
  src/export/family_links.cc
  src/export/format_lines.cc
  src/export/gedcom_dates.cc
  src/export/gedcom_writer.cc
  src/export/individuals.cc
  src/export/modern_text.cc
  src/export/split_name.cc)
