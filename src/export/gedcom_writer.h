// The GEDCOM file as the export writes it: lines ended by CR LF, buffered,
// and any failure to write (also when closing) ending the program with a
// report that names the file. A CR, LF or NUL inside a line is written as a
// blank, so no stored text can end a line early or start one of its own.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/files.h"
#include "host/replacing_writer.h"

namespace rw {

class GedcomWriter {
 public:
  // file is already created; name is the GEDCOM file name as typed.
  GedcomWriter(ReplacingWriter& file, std::string name) : file_(file), name_(std::move(name)) {}

  // Writes the parts, joined, as one line.
  void Line(std::initializer_list<std::string_view> parts);
  // The file complete: it takes the place of any earlier one.
  void Close();

 private:
  [[noreturn]] void Fail(const std::string& reason) const;
  ReplacingWriter& file_;
  std::string name_;
  std::string line_;
};

// The header's date: two-digit day, month abbreviation, four-digit year, as
// "04 MAY 1994"; a month outside 1-12 reads "___".
std::string HeaderDateText(const Date& date);

}  // namespace rw
