/*
 * Turns raw GEDCOM numbers and name columns into values the import passes can use, and sets the
 * rules for reading event lines. A number comes with its source line and leaves as an array index,
 * or the import ends through the exception Stop throws. Paf20Import holds references to the
 * conversion, options and tables, so these must outlive it.
 */
#include "import20/paf20.h"

#include "base/text.h"
#include "dates/dates.h"

namespace rw::paf20 {
namespace {

// A GEDCOM line shown inside a one-line message, cut to a readable length.
std::string Quoted(std::string_view line) {
  std::string quoted(1, '"');
  quoted.append(line.substr(0, 60));
  quoted.push_back('"');
  return quoted;
}

}  // namespace

Paf20Import::Paf20Import(Conversion& conversion, const ImportOptions& import_options,
                         Paf20Tables& t)
    : c(conversion), options(import_options), tables(t) {
  const DateFormat date_format = options.date_format;
  // The format is captured by value, as the local it comes from ends with the constructor.
  event_lines.date = [date_format](Conversion&, const GedcomLines& in) {
    return ConvertDate20(in.line(), date_format);
  };
  event_lines.place = PlaceForm::kPaf20;
  event_lines.other_line_ends = true;
}

void Stop(std::string message) { throw ProgramEnd{ExitStatus::kFailed, std::move(message)}; }

int IndividualIndex(int64_t number, std::string_view line) {
  // Tested at 64 bits, before the narrowing cast; 0 passes and indexes the first element.
  if (number < 0 || number > kMaxIndividual) {
    Stop("Individual number " + std::to_string(number) +
         " is outside 0-17000, which a PAF 2.0 import can take - the import stops at " +
         Quoted(line));
  }
  return static_cast<int>(number);
}

int FamilyIndex(int64_t number, std::string_view line) {
  if (number < 0 || number > kMaxFamily) {
    Stop("Family number " + std::to_string(number) +
         " is outside 0-15500, which a PAF 2.0 import can take - the import stops at " +
         Quoted(line));
  }
  return static_cast<int>(number);
}

void CheckSiblingPerson(int n, std::string_view line) {
  if (n > kMaxSiblingPerson) {
    Stop("Person number " + std::to_string(n) +
         " is above 15500, the limit for sibling links - the import stops at " + Quoted(line));
  }
}

std::string ConvertName(std::string_view line) {
  std::string value(Columns(line, 8, 47));
  for (char& ch : value) {
    if (ch == '/') ch = ' ';
  }
  // Underscores are still in place here, so they escape the merging of blanks: "A__B" keeps two
  // blanks, "A //B" only one.
  std::string reduced;
  for (char ch : TrimRight(value)) {
    if (ch == ' ' && !reduced.empty() && reduced.back() == ' ') continue;
    reduced += ch;
  }
  for (char& ch : reduced) {
    if (ch == '_') ch = ' ';
  }
  return PadTo(reduced, 40);
}

}  // namespace rw::paf20
