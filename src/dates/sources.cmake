list(APPEND RW_SOURCES src/dates/dates.cc src/dates/modern_dates.cc)
