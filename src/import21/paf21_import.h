// What the two passes of a PAF 2.1 import share: the cross-reference tables
// and the GEDCOM file with its current line.
#pragma once

#include <optional>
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

// Shows a line that holds no usable identifier: the heading, the line
// itself and an empty line, then a 2-second pause; and puts it in the report
// as kind and what.
void ShowLineError(Paf21Import& im, std::string_view heading, ImportReport::Kind kind,
                   std::string_view what);

// The identifier of the individual or family that the current reference
// line names ("1 FAMS @F3@" names "F3"). None for "@VOID@", which is
// reported, and for an identifier that cannot be read, which is shown under
// heading and reported. what names the line in the report ("INDI FAMS").
std::optional<std::string_view> ReferencedIdentifier(Paf21Import& im, std::string_view heading,
                                                     std::string_view what);

// The individual pass: one name record per individual record, to "0 TRLR".
void ReadIndividuals(Paf21Import& im);
// The family pass: the file read again, one marriage record per family
// record that an individual named.
void ReadFamilies(Paf21Import& im);

}  // namespace rw::paf21
