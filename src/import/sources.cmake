list(APPEND RW_SOURCES src/import/note_lines.cc)
list(APPEND RW_TEST_SOURCES tests/note_lines_test.cc)
