list(APPEND RW_SOURCES
  src/dialogue/answers.cc
  src/dialogue/census_options.cc
  src/dialogue/dialogue_screen.cc
  src/dialogue/file_questions.cc
  src/dialogue/menu.cc
  src/dialogue/run_dialogue.cc)
