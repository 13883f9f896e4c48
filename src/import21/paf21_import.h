// What the two passes of a PAF 2.1 import share: the cross-reference tables
// and the current line of the GEDCOM file.
#pragma once

#include <string>
#include <string_view>

#include "dialogue/conversion.h"
#include "import21/cross_refs.h"

namespace rw {

struct Paf21Import {
  explicit Paf21Import(Conversion& conversion) : c(conversion), refs(conversion.console) {}

  Conversion& c;
  CrossRefs refs;
  std::string line;    // the current line, without its line end
  bool ended = false;  // the file is over: line is the stand-in "0 TRLR"

  // Reads the next line. Past the end of the file the line is "0 TRLR", so a
  // file without a trailer ends each pass as if it had one. A read error
  // ends the program with a report naming the file.
  void NextLine();
  bool Is(std::string_view tag) const { return line.starts_with(tag); }
  bool IsLevelZero() const { return !line.empty() && line[0] == '0'; }
};

// Shows a reference line that holds no usable identifier: the heading, the
// line itself and an empty line, then a 2-second pause.
void ShowLineError(Paf21Import& im, std::string_view heading);

// The individual pass: one name record per individual record, to "0 TRLR".
void ReadIndividuals(Paf21Import& im);
// The family pass: the file read again, one marriage record per family
// record that an individual named.
void ReadFamilies(Paf21Import& im);

}  // namespace rw
