// Date values as today's genealogy programs write them, made to fit the 15
// characters of a date field before the PAF 2.1 tidying (TidyDate21) sees them.
#pragma once

#include <string>
#include <string_view>

namespace rw {

// - Calendar escapes ("@#DJULIAN@ ", "@#DFRENCH R@ ", any "@#D...@") are
//   dropped with the blanks after them, wherever they stand; so are, in a
//   file of GEDCOM 7, the calendar words GREGORIAN and JULIAN. Dates of
//   other calendars (HEBREW, FRENCH_R) keep their word.
// - "INT d (phrase)" becomes "d".
// - A value still longer than 15 characters of the form "BET d1 AND d2" or
//   "FROM d1 TO d2" becomes "d1-d2" when that, tidied, fits in 15; else
//   "y1-y2" of the two years (the digits that open the last word of each
//   date that starts with a digit, followed by " BCE" for a date before the
//   common era), when that fits.
// Anything else comes back as it is, escapes dropped. Keywords in any case.
std::string SimplifiedDateValue(std::string_view value, bool gedcom7 = false);

// Whether SimplifiedDateValue hands the value back as it is, told without
// building anything: no calendar escape, no GEDCOM 7 calendar word, no
// "INT" and no range too long for the field.
bool IsSimplifiedDate(std::string_view value, bool gedcom7 = false);

// A "2 DATE ..." line with its value (from column 8) simplified, ready for TidyDate21.
std::string SimplifiedDateLine(std::string_view line, bool gedcom7 = false);

}  // namespace rw
