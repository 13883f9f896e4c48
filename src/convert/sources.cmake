list(APPEND RW_SOURCES
  src/convert/census.cc
  src/convert/conversion_run.cc
  src/convert/open_files.cc
  src/convert/stop_path.cc)
