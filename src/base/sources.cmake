list(APPEND RW_SOURCES src/base/months.cc src/base/numbers.cc src/base/text.cc src/base/utf8.cc)
