list(APPEND RW_SOURCES src/alpha/alpha_file.cc)
list(APPEND RW_TEST_SOURCES tests/alpha_test.cc)
