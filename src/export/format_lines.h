// The few lines the export formats write differently: the header, the
// name, the sex, the dates and the text of every value line. The PAF 2.1
// file keeps the stored text as it is (padding and DOS code page included);
// the modern files write it trimmed and in UTF-8: GEDCOM 5.5.1 with every
// "@" doubled and long values cut into CONC lines within 255 bytes, GEDCOM 7
// with only a value's first "@" doubled and every value on one line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "charset/code_page.h"
#include "export/export_run.h"

namespace rw {

// GEDCOM 5.5.1 or GEDCOM 7: the formats of today's programs.
inline bool IsModern(const ExportRun& run) { return run.options.format != ExportFormat::kPaf21; }
inline bool IsGedcom7(const ExportRun& run) { return run.options.format == ExportFormat::kGedcom7; }

// The header of a modern file and its submitter record (GEDCOM 7: only a
// named submitter's).
void WriteModernHeader(ExportRun& run);

// "head value" as one line, head being level and tag ("2 PLAC", "2 CONT").
// Modern: control characters as blanks, trimmed (a NOTE or CONT value on
// the right only, its leading blanks being the writer's), UTF-8, "@"
// escaped, "head" alone when nothing is left; GEDCOM 5.5.1 with CONC lines
// past 255 bytes.
void WriteValue(ExportRun& run, std::string_view head, std::string_view stored);

// The NAME line (and TITL or NSFX) of a stored 40-character name. A modern
// file writes none for the no-name marker "-----".
void WriteNameLines(ExportRun& run, std::string_view stored_name);

// The SEX value: as stored for PAF 2.1, M, F or U in GEDCOM 5.5.1, and
// also X in GEDCOM 7.
std::string SexValue(const ExportRun& run, std::string_view stored);

// The "2 DATE" line of a stored date that is not blank: trimmed for PAF
// 2.1, a GEDCOM date (or date phrase) in GEDCOM 5.5.1, a GEDCOM 7 date with
// a "3 PHRASE" line under it for text that is no date.
void WriteDate(ExportRun& run, std::string_view stored);

// An event of a stored date and 40-character place: "tag" ("1 BIRT"), its
// "2 TYPE" when type is not empty, then "2 DATE" and "2 PLAC" for what is
// not blank; nothing at all when both are blank.
void WriteEvent(ExportRun& run, std::string_view tag, std::string_view type,
                std::string_view stored_date, std::string_view place);

// Stored text as modern text, before "@" is escaped or a value cut:
// control characters as blanks, trimmed (on the right only when asked),
// turned from the code page into UTF-8.
std::string ModernText(std::string_view stored, CodePage page, bool keep_leading_blanks);
// Every "@" doubled, as GEDCOM 5.5.1 writes it in a value.
std::string DoubledAts(std::string_view text);

// A modern value cut into the pieces of one line and its CONC lines: the
// first at most first_width bytes, the others at most conc_width; no cut
// inside a UTF-8 sequence or an "@@" pair.
std::vector<std::string_view> ConcPieces(std::string_view value, size_t first_width,
                                         size_t conc_width);

// Today's date as a GEDCOM date: "4 MAY 1994".
std::string GedcomDateText(const Date& date);
// The time of day of a header's "2 TIME" line: "09:05:03".
std::string GedcomTimeText(const Date& date);

}  // namespace rw
