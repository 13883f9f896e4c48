// The steps both importers take in the same way: the person's record, its
// title, spouse links and dated events.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "import/gedcom_lines.h"
#include "import/store_place.h"
#include "run/conversion.h"

namespace rw {

constexpr int kSpouseSlots = NameRecord::marriages.count;

// The individual record being read, and the name record it becomes.
struct ImportPerson {
  explicit ImportPerson(int new_number)
      : number(new_number), record(NewRecord<NameRecord>(new_number)) {}

  int number;            // new person number
  int spouse_count = 1;  // next free marriages slot
  int note_count = 0;
  // The line whose value the occupation field holds (0: none) and its tag,
  // and the "1 TITL" lines whose titles are in the name field: a line whose
  // value a later line replaces is reported.
  int occupation_line = 0;
  std::string_view occupation_tag;
  std::vector<int> titles_in_name;
  Record<NameRecord> record;  // written when the individual record is complete
};

// A "1 TITL" line: its title (columns 8-22) put before or after the name or
// into the occupation field, as the title placement option says. A title
// longer than its columns, or a name and title longer than the name field,
// is reported cut.
void PlaceTitle(Conversion& c, const GedcomLines& in, ImportPerson& person,
                TitlePlacement placement);

// The occupation field takes the value of the current line (tag "TITL" or
// "OCCU"); the line whose value it held is reported replaced.
void ReplaceOccupation(Conversion& c, const GedcomLines& in, ImportPerson& person,
                       std::string_view tag);
// The name field is set anew from a name line: the titles put into it
// before are reported replaced.
void ReplaceName(Conversion& c, ImportPerson& person);

// Marriage m into the person's next free marriages slot; a ninth is refused,
// told as over the limit and reported as of GEDCOM line number line.
// False when refused.
bool LinkSpouse(Conversion& c, ImportPerson& person, int m, int line);

// The tag of a line ("RESI" of "1 RESI", "_UID" of "1 _UID 12"); of a
// level-0 line, the type of the record it starts ("SOUR" of "0 @S1@ SOUR").
std::string_view TagOf(std::string_view line);

// Reports the field of the current line cut when the line's value goes on
// past last_column (the last one the field takes).
void ReportCut(Conversion& c, const GedcomLines& in, std::string_view field, int last_column);

// A line of level 1 or deeper of an individual or family record ("INDI" or
// "FAM") that the import passes over: reported as a tag passed over by its
// tag path ("INDI BIRT SOUR"), with the lines under it, unless a line it
// lies under is accounted for already.
void ReportPassedOver(Conversion& c, GedcomLines& in, std::string_view record);

// The date slot (1-4) of the event a line starts: birth, christening (tag
// given by the dialect), death, burial; 0 for any other line.
int EventSlot(const GedcomLines& in, std::string_view christening_tag);

// How a dialect reads the lines under an event.
struct EventLineRules {
  // The date field's text for the current "2 DATE" line (a cut reported),
  // which the field cuts or pads to its width.
  std::function<std::string(Conversion& c, const GedcomLines& in)> date;
  PlaceForm place = PlaceForm::kPaf21;
  // Whether the first line that is no DATE or PLAC line ends the event;
  // else the event runs to the next line of level 0 or 1, and its other
  // lines ("2 TYPE", "2 SOUR", "3 TIME" under the date, ...) are passed
  // over and reported.
  bool other_line_ends = false;
};

// The "2 DATE" and "2 PLAC" lines of the event of date slot 1-4 of a person,
// read by the dialect's rules into the person's record; the line that ends
// the event stays the current line.
void ReadEventLines(Conversion& c, GedcomLines& in, ImportPerson& person, int slot,
                    const EventLineRules& rules);
// The same for the marriage event (date slot 6) of a marriage record.
void ReadEventLines(Conversion& c, GedcomLines& in, Record<MarriageRecord>& marriage,
                    const EventLineRules& rules);

// Whether the current line (of level 0 or 1) ends the structure of a
// level-1 line: the lines of level 2 and deeper (and any without a level)
// belong to it.
bool EndsStructure(const GedcomLines& in);
// Reads on to the line that ends the current level-1 structure, which
// stays the current line.
void PassOverStructure(GedcomLines& in);

}  // namespace rw
