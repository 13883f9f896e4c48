/*
 * Puts the closing questions before a conversion and reports whether the user wants to go ahead.
 * AskOptions branches on the direction: an import goes through AskImportOptions, which stores each
 * answer in the caller's options as it comes, while an export shows its notice and the 2.1 format
 * and leaves the options untouched. Both branches end in Confirm, whose result is returned. On "N"
 * the import options are therefore already filled in, and the caller has to go by the returned
 * false.
 */
#include "dialogue/census_options.h"

#include <cstdint>

#include "base/numbers.h"
#include "convert/open_files.h"
#include "dialogue/answers.h"

namespace rw {
namespace {

std::string AskMessageTextPath(Console& console) {
  console.WriteLine();
  console.WriteLine(
      "If a person has over 5 message or note lines, which drive or path do you want");
  for (;;) {
    std::string path = NormaliseMessageTextPath(
        AskText(console, "the message text file created on?  A: B: C: C:\\PATH\\   "));
    // The limit applies to the normalised path, not to the text as typed. A path that is too long
    // brings back only the prompt, not the introduction above the loop.
    if (path.size() <= kLongestMessageTextPath) return path;
    console.Bell();
    console.WriteLine("Path too long - at most 64 characters");
  }
}

std::string AskDialect(Console& console) {
  console.WriteLine();
  console.WriteLine("(PAF 2.2 files are the same as PAF 2.1 files.)");
  std::string answer =
      AskText(console, "Is the Gedcom file you are reading in 2.0 or 2.1 format?  (0 or 1) ");
  // An empty answer becomes "1", which DialectOf reads as PAF 2.1. The answer is kept as text and
  // is not checked against the two choices in the prompt, so a typed 5 also gets through and
  // selects My Roots.
  return answer.empty() ? "1" : answer;
}

void ShowExportNotice(Console& console) {
  console.WriteLine();
  console.Pause(2);
  console.WriteLine("This version will copy all names from Rootwell files.  If you wish to");
  console.WriteLine("copy only some of the names, use the program SPLITOFF first.");
  console.WriteLine();
  console.WriteLine("This version creates GEDCOM files in PAF 2.1 format. ");
}

void ShowDialect(Console& console, Dialect dialect) {
  console.WriteLine();
  console.WriteLine(dialect == Dialect::kPaf20     ? "2.0 Format"
                    : dialect == Dialect::kMyRoots ? "My Roots program Format"
                                                   : "2.1 Format");
  console.Pause(1);
}

int AskDateFormat(Console& console) {
  console.WriteLine();
  console.WriteLine(
      "You may choose to have all dates converted into one of the following formats:");
  console.WriteLine("That is the way the dates will display and print");
  for (const char* line :
       {"0 -   05041954   ", "1 -   04-MAY-1954", "2 -   04 MAY 1954", "3 -   05/04/1954",
        "4 -   05-04-1954", "5 -   MAY-04-1954", "6 -   MAY 04 1954"}) {
    console.WriteLine(line);
  }
  for (;;) {
    int format = AskNumber(console, "Choose date format desired  0-6  ");
    // A number outside 0 to 6 rings the bell and repeats the question without the list. An empty
    // line counts as 0 in ParseNumberAnswer, so pressing Enter picks the first format.
    if (format >= 0 && format <= 6) return format;
    console.Bell();
  }
}

int AskTitlePlacement(Console& console) {
  console.WriteLine();
  console.WriteLine("Move the TITLE field (if used) to:    1 = before the name");
  console.WriteLine("                                      2 = after the name");
  return AskNumber(console, "                                      3 = occupation field   ");
}

void NotReady(Console& console) {
  console.WriteLine();
  console.WriteLine(" PROGRAM STOPS - YOU ARE NOT READY");
}

// Asks until the answer is Y or N (either case); false on "N", which stops.
bool Confirm(Console& console, std::string_view prompt) {
  for (;;) {
    console.WriteLine();
    std::string answer = AskText(console, prompt);
    // Only the single letter is accepted; "yes" or an empty line asks again.
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") {
      NotReady(console);
      return false;
    }
  }
}

bool AskImportOptions(const Conversion& c, Console& console, ImportOptions& options) {
  options.message_text_path = AskMessageTextPath(console);
  options.dialect = DialectOf(AskDialect(console));
  ShowDialect(console, options.dialect);
  // The dialect must be known here, as it selects the questions: PAF 2.1 skips the date format, My
  // Roots skips the title placement, and PAF 2.0 gets both. A skipped option keeps the value the
  // caller put in.
  if (options.dialect != Dialect::kPaf21) {
    options.date_format = static_cast<DateFormat>(AskDateFormat(console));
  }
  if (options.dialect != Dialect::kMyRoots) {
    options.title_placement = static_cast<TitlePlacement>(AskTitlePlacement(console));
  }
  console.WriteLine();
  console.WriteLine(
      options.dialect == Dialect::kPaf20     ? "Will read GEDCOM file in PAF version 2.0 format."
      : options.dialect == Dialect::kMyRoots ? "Will read GEDCOM file in My Roots program format."
                                             : "Will read GEDCOM file in PAF version 2.1 format.");
  // The census is the next record number, so 1 means that the name file holds no people yet and
  // the prompt says "write" instead of "add".
  return Confirm(console, c.people_census > 1 ? "Ready to add to Rootwell file?  Y or N "
                                              : "Ready to write to Rootwell file?  Y or N ");
}

}  // namespace

Dialect DialectOf(std::string_view answer) {
  double value = LeadingNumber(answer);
  // NaN and numbers beyond 16 bits leave here before the rounding. For the rest, "0.5" rounds to 0
  // and gives PAF 2.0, "4.5" rounds to 4 and gives PAF 2.1, and "5.5" rounds to 6, also PAF 2.1.
  if (!(value >= -32768.5 && value <= 32767.5)) return Dialect::kPaf21;
  int64_t whole = RoundHalfEven(value);
  return whole == 0 ? Dialect::kPaf20 : whole == 5 ? Dialect::kMyRoots : Dialect::kPaf21;
}

bool AskOptions(const Conversion& c, Console& console, ImportOptions& options) {
  if (c.direction == Direction::kImport) return AskImportOptions(c, console, options);
  ShowExportNotice(console);
  ShowDialect(console, Dialect::kPaf21);
  return Confirm(console, "Ready to create GEDCOM file? (Y or N) ");
}

}  // namespace rw
