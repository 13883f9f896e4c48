list(APPEND RW_SOURCES
  src/cli/args.cc
  src/cli/check_command.cc
  src/cli/import_summary.cc)
