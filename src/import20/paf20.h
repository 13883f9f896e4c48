// The pieces of the PAF 2.0 import, shared by its passes. In this dialect a
// record starts at a level-0 line holding its number between "@" signs
// ("@INDI" or "@FAMI" follows), a reference stands on the line after its tag
// line, a record ends at "1 CHEC" or the next level-0 line, and the file ends
// with "0 EOF". GEDCOM numbers index the number arrays of the import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/gedcom_lines.h"
#include "import/import_steps.h"
#include "run/conversion.h"

namespace rw::paf20 {

// Limits of the number arrays: a GEDCOM individual number indexes
// new_person_numbers (0-17000), a family number new_marriage_numbers (0-15500),
// and a new person number sibling_refs (0-15500). A number outside its range,
// negative ones included, ends the import at the line that holds it.
constexpr int kMaxIndividual = 17000;
constexpr int kMaxFamily = 15500;
constexpr int kMaxSiblingPerson = 15500;
int IndividualIndex(int64_t number, std::string_view line);
int FamilyIndex(int64_t number, std::string_view line);
// Ends the import when person n (above 15500) would need a sibling link.
void CheckSiblingPerson(int n, std::string_view line);

// Ends the import with a one-line message.
[[noreturn]] void Stop(std::string message);

// The 40-character name field of a "1 NAME" line (columns 8-47): slashes
// become blanks, runs of blanks one blank, then underscores blanks.
std::string ConvertName(std::string_view line);

// The working tables of an import, all 0 at the start: new record numbers
// by GEDCOM number, and sibling links (a GEDCOM number) by new person number.
struct Paf20Tables {
  std::vector<int> new_person_numbers = std::vector<int>(kMaxIndividual + 1, 0);
  std::vector<int> new_marriage_numbers = std::vector<int>(kMaxFamily + 1, 0);
  std::vector<int> sibling_refs = std::vector<int>(kMaxSiblingPerson + 1, 0);
  // Marriage numbers this import has written a record for (by number).
  std::vector<bool> marriage_written = std::vector<bool>(kMaxRecordNumber + 1, false);
};

// What the passes of one import share.
struct Paf20Import {
  Paf20Import(Conversion& conversion, const ImportOptions& import_options, Paf20Tables& t);

  Conversion& c;
  const ImportOptions& options;
  Paf20Tables& tables;
  // Dates laid out in the chosen date format; the first line that is no
  // DATE or PLAC line ends an event.
  EventLineRules event_lines;
};

// The GEDCOM file of this dialect: past its end the line is "0 EOF".
inline bool IsEnd(const GedcomLines& in) { return in.Is("0 EOF"); }

// To "0 EOF": one name record per individual record.
void ReadIndividuals(Paf20Import& im, GedcomLines& in);
// Gives a marriage number to every family record that has none yet.
void NumberFamilies(Paf20Import& im, GedcomLines& in);
// One marriage record per family record, with further marriages ("2 OTHE")
// added to the spouses and the children reached through sibling links.
void WriteFamilies(Paf20Import& im, GedcomLines& in);

}  // namespace rw::paf20
