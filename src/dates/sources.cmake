list(APPEND RW_SOURCES src/dates/dates.cc)
list(APPEND RW_TEST_SOURCES tests/dates_test.cc)
