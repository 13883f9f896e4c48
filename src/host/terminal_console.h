// The console on the real standard input and output. A terminal on standard
// output gets VT100/ANSI sequences; anything else (a pipe, a file) gets the
// same texts without them, a carriage return for "back to the start of the
// row", and a line end after each answer read, as the screen would show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/console.h"

namespace rw {

class TerminalConsole : public Console {
 public:
  TerminalConsole(int input_fd = 0, int output_fd = 1);
  ~TerminalConsole() override;

  void ClearScreen() override;
  void MoveTo(int row, int column) override;
  void MoveToColumn(int column) override;
  void Write(std::string_view text) override;
  char* Row(int column, size_t size) override;
  void ShowRow() override;
  void Bell() override;
  bool ReadLine(std::string& line) override;
  void Pause(int seconds) override;
  void Note(std::string_view line) override;  // after what the screen holds so far

  // Kept out of line, so that the common paths that may call it save no
  // registers for it.
  [[gnu::noinline]] void Flush();

 private:
  static constexpr size_t kFlushSize = 64 * 1024;  // the room for output held

  // Adds text to the output held.
  void Put(std::string_view text);
  void PutBeyondRoom(std::string_view text);
  // The rare ends of Row and ShowRow (a row that runs past the room's end),
  // out of line as Flush is.
  [[gnu::noinline]] char* RowBeyondRoom(size_t size);
  [[gnu::noinline]] void ShowRowApart();
  // Adds the move to a column of the row to the output: a sequence on a
  // terminal, else a carriage return for column 1 and nothing for another.
  void PutColumn(int column);
  void PutColumnSequence(int column);
  // After output was added: it is written once the room is full, and on a
  // terminal also once the last writing is long enough ago.
  void FlushWhenDue();
  void WriteOut(const char* data, size_t size);
  bool FillInput();  // false: input ended
  bool NextKey(char& key);
  bool ReadEditedLine(std::string& line);

  int in_;
  int out_;
  bool screen_;    // standard output is a terminal
  bool keyboard_;  // standard input is a terminal
  bool input_ended_ = false;
  std::unique_ptr<char[]> pending_;  // output not yet written: pending_size_ bytes
  size_t pending_size_ = 0;
  std::string row_apart_;  // a row of Row larger than the room, until ShowRow
  std::string input_;      // input read but not yet taken
  size_t input_pos_ = 0;
  int64_t last_flush_ms_;  // terminal_io::CoarseMilliseconds() at the last writing
};

// Whether a file descriptor (2: standard error) is a terminal.
bool IsTerminal(int fd);

}  // namespace rw
