#include "dates/dates.h"

#include <array>

#include "base/months.h"
#include "base/numbers.h"
#include "base/text.h"
#include "db/records.h"

namespace rw {
namespace {

constexpr size_t kDateWidth = static_cast<size_t>(NameRecord::birth_date.width);
// 1-based character of a text, a blank past its end.
char At(std::string_view text, size_t position) {
  return position >= 1 && position <= text.size() ? text[position - 1] : ' ';
}

// --- ConvertDate20 -------------------------------------------------------------

// The fixed-column value rearranged to month, day, year, with a qualifier
// letter in column 16 spelt out; other layouts are kept as written.
std::string WorkingText(std::string_view line) {
  std::string text;
  char qualifier = line.size() >= 16 ? line[15] : ' ';
  auto append = [&](int from, int to) { text += Columns(line, from, to); };
  if (qualifier == ' ' || qualifier == 'A' || qualifier == 'B' || qualifier == 'F') {
    if (qualifier == 'A') text = "ABT ";
    if (qualifier == 'B') text = "BEF ";
    if (qualifier == 'F') text = "AFT ";
    append(12, 15);
    append(8, 11);
  } else if (At(line, 8) == 'D') {
    append(18, 21);
    append(9, 13);
    append(16, 17);
  } else {
    append(8, 22);
  }
  return PadTo(text, kDateWidth);
}

// A leading ABT/CIR/BEF/AFT (any case) taken off the text, with one blank
// after it when there is one; the qualifier keeps the letters as written.
std::string TakeQualifier(std::string& text) {
  static constexpr std::array<std::string_view, 4> kWords = {"ABT", "CIR", "BEF", "AFT"};
  std::string_view head = std::string_view(text).substr(0, 3);
  for (std::string_view word : kWords) {
    if (!SameLetters(head, word)) continue;
    std::string qualifier(head);
    text = PadTo(std::string_view(text).substr(3), kDateWidth);
    if (text[0] == ' ') {
      qualifier += ' ';
      text = PadTo(std::string_view(text).substr(1), kDateWidth);
    }
    return qualifier;
  }
  return {};
}

// The eight-character month-day-year date, or false when the text is not one.
// A two-digit year is taken as 19YY.
bool WorkingDate(std::string_view text, std::string& date) {
  if (!IsBlankText(text.substr(8))) return false;
  for (char ch : text.substr(0, 8)) {
    if (!IsDigit(ch) && ch != '-' && ch != ' ' && ch != '_' && ch != '?') return false;
  }
  if (text[7] != ' ') {
    date = std::string(text.substr(0, 8));
    return true;
  }
  if (text[6] != ' ' || text[5] == ' ') return false;
  date = std::string(text.substr(0, 4)) + "19" + std::string(text.substr(4, 2));
  return true;
}

// Positions 1-2 read as a number the way the old runtime reads one: blanks
// skipped, a leading minus, digits up to the first other character.
int MonthNumber(std::string_view digits) {
  std::string number;
  for (char ch : digits) {
    if (ch != ' ') number += ch;
  }
  return static_cast<int>(LeadingNumber(number));
}

std::string_view MonthName(std::string_view date) {
  return MonthAbbreviation(MonthNumber(date.substr(0, 2)));
}

// The date in one of the layouts; empty for any other format.
std::string Layout(std::string_view date, DateFormat date_format) {
  std::string mm(date.substr(0, 2)), dd(date.substr(2, 2)), yyyy(date.substr(4, 4));
  std::string mon(MonthName(date));
  switch (date_format) {
    case DateFormat::kDdMonYyyyDashed: return dd + "-" + mon + "-" + yyyy;
    case DateFormat::kDdMonYyyy: return dd + " " + mon + " " + yyyy;
    case DateFormat::kMmDdYyyySlashed: return mm + "/" + dd + "/" + yyyy;
    case DateFormat::kMmDdYyyyDashed: return mm + "-" + dd + "-" + yyyy;
    case DateFormat::kMonDdYyyyDashed: return mon + "-" + dd + "-" + yyyy;
    case DateFormat::kMonDdYyyy: return mon + " " + dd + " " + yyyy;
    default: return {};
  }
}

// --- TidyDate21 -------------------------------------------------------------

bool IsMonthAbbreviation(std::string_view text) { return MonthOfAbbreviation(text) != 0; }

bool IsDaySeparator(char ch) { return ch == ' ' || ch == '-'; }

// A one-digit day in front of a month ("4 MAY ..."). Of a text shorter than
// six characters the last one stands in for the sixth.
bool HasOneDigitDay(std::string_view text) {
  if (text.size() < 2) return false;
  char sixth = text.size() >= 6 ? text[5] : text.back();
  return IsDaySeparator(text[1]) && IsDaySeparator(sixth) && IsMonthAbbreviation(text.substr(2, 3));
}

// "DD MON YYYY/1YYY": a four-digit alternate year, its slash in position 12,
// is cut to its last two digits. A two-digit alternate year ("1710/11")
// already has its short form and is kept whole.
void ShortenAlternateYear(std::string& text) {
  if (text.size() < 16 || text.compare(11, 2, "/1") != 0) return;
  for (size_t i = 12; i < 16; ++i) {
    if (!IsDigit(text[i])) return;
  }
  text.erase(12, 2);
}

}  // namespace

std::string ConvertDate20(std::string_view line, DateFormat date_format) {
  std::string fallback = WorkingText(line);
  if (date_format < DateFormat::kDdMonYyyyDashed || date_format > DateFormat::kMonDdYyyy) {
    return fallback;
  }
  if (TrimRight(fallback).size() < 6 || !IsBlankText(std::string_view(fallback).substr(12))) {
    return fallback;
  }
  std::string text = fallback;
  const std::string qualifier = TakeQualifier(text);
  std::string date;
  if (!WorkingDate(text, date)) return fallback;
  std::string layout = PadTo(Layout(date, date_format), kDateWidth);
  return qualifier + layout.substr(0, kDateWidth - qualifier.size());
}

std::string TidyDate21(std::string_view line) {
  // Only the first few characters can reach the 15 that are kept.
  std::string text = TidiedDateValue(line.size() > 7 ? line.substr(7, 24) : std::string_view());
  if (text.size() > kDateWidth) text.resize(kDateWidth);
  return text;
}

std::string TidiedDateValue(std::string_view value) {
  std::string text(value);
  ShortenAlternateYear(text);
  if (HasOneDigitDay(text)) {
    text.insert(0, 1, ' ');
    // The blank moves the alternate year's slash into position 12.
    ShortenAlternateYear(text);
  }
  return text;
}

}  // namespace rw
