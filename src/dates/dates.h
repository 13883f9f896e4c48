// GEDCOM date lines ("2 DATE ...") turned into the 15-character date text of
// the database.
#pragma once

#include <string>
#include <string_view>

#include "dates/date_format.h"

namespace rw {

// PAF 2.0: fixed-column digits rearranged (month, day, year) and written in
// the date format; always exactly 15 characters. A value that cannot be
// converted, or one in kAsInFile, is kept as its working text.
std::string ConvertDate20(std::string_view line, DateFormat date_format);

// PAF 2.1: the text as written (columns 8-22), with a four-digit alternate
// year cut to two digits and a one-digit day given a leading blank; 0-15
// characters, which the caller pads to 15.
std::string TidyDate21(std::string_view line);
// The same tidying of the value alone (the text from column 8), not cut to 15.
std::string TidiedDateValue(std::string_view value);

}  // namespace rw
