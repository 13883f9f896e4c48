// A console for tests: answers come from a list of lines, and everything the
// program shows is recorded as a transcript, with the screen operations as
// markers: <CLS>, <AT r,c>, <COL c>, <BEL>, <PAUSE n>, and each answer read
// as <IN answer> followed by a line end.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "host/console.h"

namespace rw {

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::vector<std::string> answers = {});

  void ClearScreen() override;
  void MoveTo(int row, int column) override;
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  void Bell() override;
  bool ReadLine(std::string& line) override;
  void Pause(int seconds) override;
  // Notes are kept apart from the transcript, one line each.
  void Note(std::string_view line) override { notes_ += std::string(line) + "\n"; }

  void AddAnswer(std::string line) { answers_.push_back(std::move(line)); }
  const std::string& transcript() const { return transcript_; }
  void ClearTranscript() { transcript_.clear(); }
  size_t answers_left() const { return answers_.size(); }
  const std::string& notes() const { return notes_; }

 private:
  std::deque<std::string> answers_;
  std::string transcript_;
  std::string notes_;
};

}  // namespace rw
