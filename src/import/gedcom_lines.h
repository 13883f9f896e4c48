// The GEDCOM file as the passes of an import read it: one current line,
// tested by its first characters. Past the end of the file the current line
// is the dialect's closing line ("0 TRLR" or "0 EOF"), so a file that ends
// without one reads as if it had it.
#pragma once

#include <string>
#include <string_view>

#include "run/conversion.h"

namespace rw {

class GedcomLines {
 public:
  GedcomLines(Conversion& c, std::string_view closing_line)
      : c_(c), closing_line_(closing_line) {}

  const std::string& line() const { return line_; }
  bool Is(std::string_view tag) const { return line_.starts_with(tag); }
  bool IsLevelZero() const { return !line_.empty() && line_[0] == '0'; }
  // The level number the line starts with; -1 when it starts with none.
  int Level() const;
  // The file is over: the current line is the stand-in closing line.
  bool ended() const { return ended_; }

  // The next line; a read error ends the program with a report.
  void Next();
  // Back to the first line; the current line is six blanks until Next.
  void Restart();

 private:
  Conversion& c_;
  std::string closing_line_;
  std::string line_;
  bool ended_ = false;
};

// Ends the program with the report of a GEDCOM file that cannot be read.
[[noreturn]] void GedcomReadError(const Conversion& c, const std::string& reason);

}  // namespace rw
