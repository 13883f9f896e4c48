list(APPEND RW_SOURCES
  src/host/console.cc
  src/host/database_lock.cc
  src/host/files.cc
  src/host/host_file.cc
  src/host/interrupt.cc
  src/host/out_of_memory.cc
  src/host/replacing_writer.cc
  src/host/terminal_console.cc
  src/host/write_hook.cc)
