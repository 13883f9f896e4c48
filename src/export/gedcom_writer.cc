#include "export/gedcom_writer.h"

#include <cstdio>

#include "base/months.h"
#include "base/text.h"
#include "host/program_end.h"

namespace rw {

void GedcomWriter::Line(std::initializer_list<std::string_view> parts) {
  line_.clear();
  for (std::string_view part : parts) line_.append(part);
  for (char& ch : line_) {
    if (ch == '\r' || ch == '\n' || ch == '\0') ch = ' ';
  }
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
