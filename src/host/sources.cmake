list(APPEND RW_SOURCES
  src/host/console.cc
  src/host/files.cc
  src/host/interrupt.cc
  src/host/scripted_console.cc
  src/host/terminal_console.cc)
list(APPEND RW_TEST_SOURCES tests/host_test.cc)
