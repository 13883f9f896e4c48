# What is the same on every host is in FILE.cc; what each host does its own
# way is in FILE_posix.cc or FILE_win32.cc, behind the same headers, chosen
# here by the platform the build is for. Nothing above this folder knows it.
if(WIN32)
  set(RW_HOST_PLATFORM win32)
else()
  set(RW_HOST_PLATFORM posix)
endif()

list(APPEND RW_SOURCES
  src/host/background.cc
  src/host/console.cc
  src/host/database_lock_${RW_HOST_PLATFORM}.cc
  src/host/files.cc
  src/host/files_${RW_HOST_PLATFORM}.cc
  src/host/host_file.cc
  src/host/host_file_${RW_HOST_PLATFORM}.cc
  src/host/out_of_memory.cc
  src/host/replacing_writer.cc
  src/host/terminal_console.cc
  src/host/text_file_queue.cc
  src/host/terminal_console_${RW_HOST_PLATFORM}.cc)

# The files that hold test seams (a crash at the Nth write, a signal at a
# named point) are built apart: without the seams into the program, and with
# RWGEDCOM_TEST_SEAMS into the test build of it.
set(RW_SEAM_SOURCES
  src/host/interrupt_${RW_HOST_PLATFORM}.cc
  src/host/write_hook.cc)
