list(APPEND RW_SOURCES src/dates/dates.cc)
