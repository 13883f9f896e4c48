list(APPEND RW_SOURCES
  src/host/console.cc
  src/host/files.cc
  src/host/terminal_console.cc)
