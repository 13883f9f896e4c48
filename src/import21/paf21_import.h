// What the two passes of a PAF 2.1 import share: the cross-reference tables
// and the GEDCOM file with its current line.
#pragma once

#include <string_view>

#include "import/gedcom_lines.h"
#include "import21/cross_refs.h"
#include "import21/note_records.h"
#include "run/conversion.h"

namespace rw::paf21 {

struct Paf21Import {
  explicit Paf21Import(Conversion& conversion)
      : c(conversion), refs(conversion.console), in(conversion, "0 TRLR") {}

  Conversion& c;
  CrossRefs refs;
  GedcomLines in;  // past the end of the file the line is "0 TRLR"
  NoteRecords notes;
  int records_done = 0;  // of the pass, for the progress line
};

// Shows a reference line that holds no usable identifier: the heading, the
// line itself and an empty line, then a 2-second pause.
void ShowLineError(Paf21Import& im, std::string_view heading);

// The individual pass: one name record per individual record, to "0 TRLR".
void ReadIndividuals(Paf21Import& im);
// The family pass: the file read again, one marriage record per family
// record that an individual named.
void ReadFamilies(Paf21Import& im);

}  // namespace rw::paf21
