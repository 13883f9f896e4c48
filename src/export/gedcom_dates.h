// The dates of the modern exports. A stored 15-character date field is read
// once into a small value (a form such as ABT or BET ... AND, and one or two
// calendar dates); that value is then written in the words of GEDCOM 5.5.1
// or of GEDCOM 7. Text that is no date becomes a date phrase.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

// One date of a stored value: an unknown day or month is 0, a year is 1 or
// more, counted back from the common era when before_common_era is set.
struct CalendarDate {
  int day = 0;
  int month = 0;
  int year = 0;
  int alternate_year = 0;  // the later year of a dual year "1710/11" (1711), 0 when none
  bool before_common_era = false;
};

enum class DateForm {
  kExact,
  kAbout,  // ABT, and CIR as it
  kCalculated,
  kEstimated,
  kBefore,
  kAfter,
  kFrom,
  kTo,
  kFromTo,
  kBetween,  // BET ... AND, and the import's short ranges d1-d2 and y1-y2
};

struct StoredDate {
  DateForm form = DateForm::kExact;
  CalendarDate first;
  CalendarDate second;  // kFromTo and kBetween only
};

// What a stored date field says, in any case and with its padding:
//  - a date in one of the layouts the imports write: 04-MAY-1954,
//    04 MAY 1954, 05/04/1954, 05-04-1954, MAY-04-1954, MAY 04 1954, the
//    eight digits 05041954 (month, day, year as the import stores them;
//    failing that day, month, year; then year, month, day) and six digits
//    050454 (a year 19YY); "MAY 1954"; a year alone of one to four digits
//    ("40", "0954" as 954); an unknown day (00, ??, __) and an unknown
//    month (00, ___) with its day are left out;
//  - BC, B.C. or BCE after the year for the years before the common era
//    (AD, A.D. and CE for the common era, which needs no word), unless the
//    month is written as a number; a dual year "1710/11";
//  - a qualifier in front: ABT, CIR, CAL, EST, BEF, AFT (also with a
//    period, "abt. 1850"), TO, FROM, a qualifier glued to a month
//    ("AFTMAY 04 1954"), FROM x TO y and BET x AND y; and the import's
//    short ranges d1-d2 and y1-y2, read as BET d1 AND d2.
// Nothing when it says anything else, such as an impossible day (29 FEB
// only in every fourth year), year 0, a year under 100 with its month
// written as a number ("05/04/54" lost its century), a dual year with an
// era or one whose second year is not one to ten years after the first, a
// range whose second year comes before its first, "12-1954", a blank field.
std::optional<StoredDate> ReadStoredDate(std::string_view stored);

// A stored date as a GEDCOM 5.5.1 DATE value: "4 MAY 1954", "ABT 1091 B.C.",
// "BET 1794 AND 1796", "10 FEB 1710/11"; any other text as the date phrase
// "(text)" (a text already in parentheses as it is); "" for a blank field,
// which has no DATE line.
std::string ModernDate(std::string_view stored);

// A stored date as the payload of a GEDCOM 7 DATE line and its PHRASE:
// "ABT 1091 BCE", "BET 1794 AND 1796"; a dual year as the date of its later
// year with the text as written for the phrase ("10 FEB 1711" and
// "10 FEB 1710/11"); any other text as an empty payload with the text (out
// of its parentheses) as the phrase. present is false for a blank field,
// which has no DATE line.
struct Gedcom7Date {
  std::string value;
  std::string phrase;
  bool present = false;
};
Gedcom7Date Gedcom7DateOf(std::string_view stored);

}  // namespace rw
