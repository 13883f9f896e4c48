list(APPEND RW_SOURCES
  src/dialogue/answers.cc
  src/dialogue/census_options.cc
  src/dialogue/dialogue_screen.cc
  src/dialogue/menu.cc
  src/dialogue/open_files.cc
  src/dialogue/program.cc)
