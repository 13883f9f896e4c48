list(APPEND RW_SOURCES src/dates/dates.cc src/dates/modern_dates.cc)
list(APPEND RW_TEST_SOURCES tests/dates_test.cc tests/modern_dates_test.cc)
