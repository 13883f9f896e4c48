// The pieces of the PAF 2.0 import, shared by its passes. In this dialect a
// record starts at a level-0 line holding its number between "@" signs
// ("@INDI" or "@FAMI" follows), a reference stands on the line after its tag
// line, a record ends at "1 CHEC" or the next level-0 line, and the file ends
// with "0 EOF". GEDCOM numbers index the number arrays of the conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/gedcom_lines.h"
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

// The GEDCOM file of this dialect: past its end the line is "0 EOF".
inline bool IsEnd(const GedcomLines& in) { return in.Is("0 EOF"); }

// To "0 EOF": one name record per individual record.
void ReadIndividuals(Conversion& c, GedcomLines& in);
// Gives a marriage number to every family record that has none yet.
void NumberFamilies(Conversion& c, GedcomLines& in);
// One marriage record per family record, with further marriages ("2 OTHE")
// added to the spouses and the children reached through sibling links.
void WriteFamilies(Conversion& c, GedcomLines& in);

}  // namespace rw::paf20
