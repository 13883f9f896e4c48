#include "export/gedcom_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/months.h"
#include "base/text.h"
#include "host/program_end.h"

namespace rw {

namespace {

// A line end or NUL byte inside a line is written as a blank. All three are
// below 14, so eight bytes at a time tell where the first such byte may
// be; most lines have none.
void BlankLineEnds(std::string& line) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  size_t at = 0;
  for (; at + 8 <= line.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    if (((word - kOnes * 14) & ~word & kHighs) != 0) break;
  }
  for (; at < line.size(); ++at) {
    char& ch = line[at];
    if (ch == '\r' || ch == '\n' || ch == '\0') ch = ' ';
  }
}

}  // namespace

void GedcomWriter::Line(std::initializer_list<std::string_view> parts) {
  line_.clear();
  for (std::string_view part : parts) line_.append(part);
  BlankLineEnds(line_);
  std::string error;
  if (!file_.WriteLine(line_, error)) Fail(error);
}

void GedcomWriter::Close() {
  std::string error;
  if (!file_.Commit(error)) Fail(error);
}

void GedcomWriter::Fail(const std::string& reason) const {
  throw ProgramEnd{ExitStatus::kFailed, "Error writing " + name_ + ": " + reason};
}

std::string HeaderDateText(const Date& date) {
  char day[16];
  std::snprintf(day, sizeof day, "%02d", date.day);
  std::string text = std::string(day) + " " + std::string(MonthAbbreviation(date.month)) + " " +
                     std::to_string(date.year);
  return std::string(TrimRight(text));
}

}  // namespace rw
