/*
 * Stands in for a screen and keyboard: screen calls and reads append to one transcript in call
 * order, while answers are taken from the front of a queue.
 */
#include "support/scripted_console.h"

namespace rw {

ScriptedConsole::ScriptedConsole(std::vector<std::string> answers)
    : answers_(answers.begin(), answers.end()) {}

void ScriptedConsole::ClearScreen() { transcript_ += "<CLS>"; }

void ScriptedConsole::MoveTo(int row, int column) {
  transcript_ += "<AT " + std::to_string(row) + "," + std::to_string(column) + ">";
}

void ScriptedConsole::MoveToColumn(int column) {
  transcript_ += "<COL " + std::to_string(column) + ">";
}

void ScriptedConsole::Write(std::string_view text) { transcript_ += text; }

void ScriptedConsole::Bell() { transcript_ += "<BEL>"; }

bool ScriptedConsole::ReadLine(std::string& line) {
  // Running out of answers acts as end of input: line is left unchanged and the marker shows where
  // it happened.
  if (answers_.empty()) {
    transcript_ += "<EOF>";
    return false;
  }
  line = std::move(answers_.front());
  answers_.pop_front();
  transcript_ += "<IN " + line + ">\n";
  return true;
}

void ScriptedConsole::Pause(int seconds) {
  transcript_ += "<PAUSE " + std::to_string(seconds) + ">";
}

}  // namespace rw
