// What the two passes of a PAF 2.1 import share: the options, the
// cross-reference tables with the new record numbers of their entries, and
// the GEDCOM file with its current line.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "import/gedcom_lines.h"
#include "import/import_steps.h"
#include "import21/cross_refs.h"
#include "import21/note_records.h"
#include "run/conversion.h"

namespace rw::paf21 {

// The working tables of an import: new record numbers by entry of the
// cross-reference tables (0: none yet), and the marriages written.
struct Paf21Tables {
  std::vector<int> new_person_numbers = std::vector<int>(kMaxIndividualKeys + 1, 0);
  std::vector<int> new_marriage_numbers = std::vector<int>(kMaxFamilyKeys + 1, 0);
  // Marriage numbers this import has written a record for (by number).
  std::vector<bool> marriage_written = std::vector<bool>(kMaxRecordNumber + 1, false);
};

struct Paf21Import {
  Paf21Import(Conversion& conversion, const ImportOptions& import_options, Paf21Tables& t);

  Conversion& c;
  const ImportOptions& options;
  CrossRefs refs;
  Paf21Tables& tables;
  // Dates tidied as the file has them; an event runs to the next line of
  // level 0 or 1.
  EventLineRules event_lines;
  GedcomLines in;  // past the end of the file the line is "0 TRLR"
  NoteRecords notes;
  int records_done = 0;  // of the pass, for the progress line
};

// Tells of a line that holds no usable identifier, under the heading of its
// error screen, and puts it in the report as kind and what.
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
// The level-0 lines the family pass stops at: a family record's first line
// and "0 TRLR"; it passes over every other record whole.
bool StopsFamilyPass(std::string_view line);
// The family pass: the file read again, one marriage record per family
// record that an individual named.
void ReadFamilies(Paf21Import& im);

}  // namespace rw::paf21
