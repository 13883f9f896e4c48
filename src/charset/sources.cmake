list(APPEND RW_SOURCES
  src/charset/code_page.cc
  src/charset/gedcom_charset.cc
  src/charset/letters.cc
  src/charset/line_convert.cc
  src/charset/tables.cc
  src/charset/utf16_stream.cc)
