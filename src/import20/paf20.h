// The pieces of the PAF 2.0 import, shared by its passes. In this dialect a
// record starts at a level-0 line holding its number between "@" signs
// ("@INDI" or "@FAMI" follows), a reference stands on the line after its tag
// line, a record ends at "1 CHEC" or the next level-0 line, and the file ends
// with "0 EOF". GEDCOM numbers index the number arrays of the conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/conversion.h"

namespace rw::paf20 {

// The GEDCOM file as the passes read it: one current line, tested by its
// first characters. A file that ends without "0 EOF" reads as if it had one;
// a read error ends the program.
class GedcomLines {
 public:
  explicit GedcomLines(Conversion& c) : c_(c) {}
  const std::string& line() const { return line_; }
  bool Is(std::string_view tag) const { return line_.starts_with(tag); }
  bool IsLevel0() const { return !line_.empty() && line_[0] == '0'; }
  bool IsEnd() const { return Is("0 EOF"); }
  void Next();
  // Back to the first line; the current line is six blanks until Next.
  void Restart();

 private:
  Conversion& c_;
  std::string line_;
};

// Limits of the number arrays: a GEDCOM individual number indexes
// newPersonNumbers (0-17000), a family number newMarriageNumbers (0-15500),
// and a new person number siblingRefs (0-15500). A number outside its range,
// negative ones included, ends the import at the line that holds it.
constexpr int kMaxIndividual = 17000;
constexpr int kMaxFamily = 15500;
constexpr int kMaxSiblingPerson = 15500;
int IndividualIndex(Conversion& c, int64_t number, std::string_view line);
int FamilyIndex(Conversion& c, int64_t number, std::string_view line);
// Ends the import when person n (above 15500) would need a sibling link.
void CheckSiblingPerson(Conversion& c, int n, std::string_view line);

// Ends the progress row and the import, with a one-line message.
[[noreturn]] void Stop(Conversion& c, std::string message);

// The 40-character name field of a "1 NAME" line (columns 8-47): slashes
// become blanks, runs of blanks one blank, then underscores blanks.
std::string ConvertName20(std::string_view line);

// To "0 EOF": one name record per individual record.
void ReadIndividuals(Conversion& c, GedcomLines& in);
// Gives a marriage number to every family record that has none yet.
void NumberFamilies(Conversion& c, GedcomLines& in);
// One marriage record per family record, with further marriages ("2 OTHE")
// added to the spouses and the children reached through sibling links.
void WriteFamilies(Conversion& c, GedcomLines& in);

}  // namespace rw::paf20
