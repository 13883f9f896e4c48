list(APPEND RW_SOURCES
  src/host/console.cc
  src/host/database_lock.cc
  src/host/files.cc
  src/host/host_file.cc
  src/host/out_of_memory.cc
  src/host/replacing_writer.cc
  src/host/terminal_console.cc)

# The two files that hold test seams (a crash at the Nth write, a signal at a
# named point) are built apart: without the seams into the program, and with
# RWGEDCOM_TEST_SEAMS into the test build of it.
set(RW_SEAM_SOURCES
  src/host/interrupt.cc
  src/host/write_hook.cc)
