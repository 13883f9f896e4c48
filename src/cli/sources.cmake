list(APPEND RW_SOURCES
  src/cli/args.cc
  src/cli/command_status.cc
  src/cli/commands.cc
  src/cli/import_summary.cc)
