// The steps both importers take in the same way: the screen of each pass
// (its heading, the progress row, the wrong-dialect report), the preparation
// of the record buffers, the person's title, spouse links and dated events.
#pragma once

#include <string_view>

#include "import/gedcom_lines.h"
#include "run/conversion.h"

namespace rw {

constexpr int kSpouseSlots = 8;

// The individual record being read.
struct ImportPerson {
  int number = 0;        // new person number
  int spouse_count = 1;  // next free marriages slot
  int note_count = 0;
};

// The record buffers in their starting state for an import: cleared name and
// marriage records (reserved_pairs and numbers untouched) and the record end
// on all four.
void PrepareImport(Database& db);

// Two empty rows, the heading of a pass and one empty row.
void ShowPassHeading(Console& console, std::string_view heading);

// The progress row of a record: first its GEDCOM key, then its new number,
// both rewritten in place on one row.
enum class ProgressRow { kPerson, kFamily };
void ShowProgressKey(Console& console, ProgressRow row, std::string_view key);
void ShowProgressNumber(Console& console, ProgressRow row, int number);

// A file of the other dialect: the report naming the dialect to choose
// ("2.0" or "2.1"), the bell, a 12-second pause, and the end (status 1).
[[noreturn]] void ShowWrongDialect(Console& console, std::string_view dialect);

// A "1 TITL" line: its title (columns 8-22) put before or after the name or
// into the occupation field, as the title placement option says.
void PlaceTitle(Conversion& c, std::string_view line);

// Marriage m into the person's next free marriages slot; a ninth is refused
// with the bell and a message (and reported as of GEDCOM line number line).
void LinkSpouse(Conversion& c, ImportPerson& person, int m, int line);

// The tag of a line ("RESI" of "1 RESI", "_UID" of "1 _UID 12").
std::string_view TagOf(std::string_view line);
// The type of the record a level-0 line starts ("SOUR" of "0 @S1@ SOUR").
std::string_view RecordTypeOf(std::string_view line);

// Reports the field of the current line cut when the line's value goes on
// past last_column (the last one the field takes).
void ReportCut(Conversion& c, const GedcomLines& in, std::string_view field, int last_column);

// The date slot (1-4) of the event a line starts: birth, christening (tag
// given by the dialect), death, burial; 0 for any other line.
int EventSlot(const GedcomLines& in, std::string_view christening_tag);

// The "2 DATE" and "2 PLAC" lines of the event of date slot 1-4 (a person)
// or 6 (a marriage), with the date converted as the dialect writes it; the
// line that ends the event stays the current line. In PAF 2.0 the first
// other line ends the event; in PAF 2.1 the event runs to the next line of
// level 0 or 1, and its other lines ("2 TYPE", "2 SOUR", ...) are passed over.
void ReadEventLines(Conversion& c, GedcomLines& in, int slot);

// Whether the current line (of level 0 or 1) ends the structure of a
// level-1 line: the lines of level 2 and deeper (and any without a level)
// belong to it.
bool EndsStructure(const GedcomLines& in);
// Reads on to the line that ends the current level-1 structure, which
// stays the current line.
void PassOverStructure(GedcomLines& in);

}  // namespace rw
