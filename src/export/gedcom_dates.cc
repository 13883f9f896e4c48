#include "export/gedcom_dates.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/months.h"
#include "base/text.h"

namespace rw {
namespace {

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

bool IsNumber(std::string_view text) { return AllOf(text, "0123456789"); }

// A day or month the user did not know: 00, ??, __, ___ (and the like).
bool IsUnknown(std::string_view text) { return AllOf(text, "0?_-"); }

bool IsMonthWord(std::string_view text) {
  return MonthOfAbbreviation(text) > 0 || AllOf(text, "_");
}

// The number of a run of digits; a run of more than six digits (which is
// never a day, month or year) reads as 1000000.
int NumberOf(std::string_view digits) {
  constexpr int kTooBig = 1000000;
  int value = 0;
  for (char ch : digits) value = std::min(value * 10 + (ch - '0'), kTooBig);
  return value;
}

// A year written with its month as a number (05/04/1954, 05041954) has at
// least three digits and is at least 100: "05/04/54" most likely left out
// its century, and is no date.
enum class Layout { kMonthName, kMonthNumber };

// The year of a date: one to four digits (three or four in a numeric
// layout), leading zeros dropped, not 0; with an optional two-digit dual
// year "/11" that names one of the ten years after it.
bool ReadYear(std::string_view text, Layout layout, CalendarDate& date) {
  std::string_view alternate;
  size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    alternate = text.substr(slash + 1);
    text = text.substr(0, slash);
    if (alternate.size() != 2 || !IsNumber(alternate)) return false;
  }
  size_t fewest = layout == Layout::kMonthNumber ? 3 : 1;
  if (text.size() < fewest || text.size() > 4 || !IsNumber(text)) return false;
  date.year = NumberOf(text);
  if (date.year < (layout == Layout::kMonthNumber ? 100 : 1)) return false;
  date.alternate_year = 0;
  if (!alternate.empty()) {
    int later = date.year - date.year % 100 + NumberOf(alternate);
    if (later <= date.year) later += 100;
    if (later - date.year > 10) return false;
    date.alternate_year = later;
  }
  return true;
}

// Whether a year is a leap year of the Julian reckoning that the stored
// dates, having lost their calendar, are read in (the lenient choice: every
// fourth year has a 29 February). 1 BC, 5 BC ... are leap years.
bool IsLeapYear(const CalendarDate& date) {
  if (date.before_common_era) return date.year % 4 == 1;
  int year = date.alternate_year > 0 ? date.alternate_year : date.year;
  return year % 4 == 0;
}

int DaysIn(const CalendarDate& date) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (date.month == 2 && !IsLeapYear(date)) return 28;
  return kDays[static_cast<size_t>(date.month - 1)];
}

// Day, month (a number or a name) and year put together; nothing when they
// cannot make a date.
std::optional<CalendarDate> Compose(std::string_view day, std::string_view month,
                                    std::string_view year, Layout layout,
                                    bool before_common_era = false) {
  CalendarDate date;
  date.before_common_era = before_common_era;
  if (!ReadYear(year, layout, date)) return std::nullopt;
  if (IsUnknown(month) || AllOf(month, "_")) {
    date.month = 0;
  } else if (MonthOfAbbreviation(month) > 0) {
    date.month = MonthOfAbbreviation(month);
  } else if (IsNumber(month) && NumberOf(month) <= 12) {
    date.month = NumberOf(month);
  } else {
    return std::nullopt;
  }
  if (!day.empty() && !IsUnknown(day)) {
    if (!IsNumber(day) || date.month == 0) return std::nullopt;
    date.day = NumberOf(day);
    if (date.day < 1 || date.day > DaysIn(date)) return std::nullopt;
  }
  return date;
}

// Eight characters of digits (or ?, _, -): month, day, year as the import
// stores them; failing that day, month, year; failing that year, month, day.
std::optional<CalendarDate> EightDigits(std::string_view t) {
  constexpr Layout kNumbers = Layout::kMonthNumber;
  if (auto date = Compose(t.substr(2, 2), t.substr(0, 2), t.substr(4, 4), kNumbers)) return date;
  if (auto date = Compose(t.substr(0, 2), t.substr(2, 2), t.substr(4, 4), kNumbers)) return date;
  return Compose(t.substr(6, 2), t.substr(4, 2), t.substr(0, 4), kNumbers);
}

// The layouts, without era and qualifier, in capitals and trimmed; layout
// tells whether the month was written as a number.
std::optional<CalendarDate> LayoutDate(std::string_view text, Layout& layout,
                                       bool before_common_era) {
  std::vector<std::string_view> parts;
  if (text.find(' ') != std::string_view::npos) {
    parts = SplitOn(text, ' ');
  } else if (SplitOn(text, '/').size() == 3) {
    parts = SplitOn(text, '/');  // 05/04/1954; a single "/" is a dual year
  } else if (text.find('-') != std::string_view::npos) {
    parts = SplitOn(text, '-');
  } else {
    parts = {text};
  }
  layout = Layout::kMonthName;
  switch (parts.size()) {
    case 1:
      if (text.size() == 8 && AllOf(text, "0123456789?_-")) {
        layout = Layout::kMonthNumber;
        return EightDigits(text);
      }
      if (text.size() == 6 && AllOf(text, "0123456789?_-") && IsNumber(text.substr(4))) {
        layout = Layout::kMonthNumber;
        return Compose(text.substr(2, 2), text.substr(0, 2), "19" + std::string(text.substr(4)),
                       layout);
      }
      return Compose("", "0", text, layout, before_common_era);
    case 2:
      if (!IsMonthWord(parts[0])) return std::nullopt;
      return Compose("", parts[0], parts[1], layout, before_common_era);
    case 3:
      if (IsMonthWord(parts[1])) {
        return Compose(parts[0], parts[1], parts[2], layout, before_common_era);
      }
      if (IsMonthWord(parts[0])) {
        return Compose(parts[1], parts[0], parts[2], layout, before_common_era);
      }
      layout = Layout::kMonthNumber;  // 05/04/1954, 05-04-1954
      return Compose(parts[1], parts[0], parts[2], layout);
    default: return std::nullopt;
  }
}

// The words that may follow a year, with or without a blank before them.
struct Era {
  std::string_view word;
  bool before_common_era;
};
constexpr std::array<Era, 6> kEras = {{
    {"BCE", true},
    {"B.C.", true},
    {"BC", true},
    {"A.D.", false},
    {"AD", false},
    {"CE", false},
}};

// A date of one of the layouts, with an era after its year where the month
// is not written as a number ("05/04/1954 BC" is no date) and the year is
// not a dual year.
std::optional<CalendarDate> PlainDate(std::string_view text) {
  Layout layout = Layout::kMonthName;
  for (const Era& era : kEras) {
    if (!text.ends_with(era.word) || text.size() == era.word.size()) continue;
    std::string_view rest = text.substr(0, text.size() - era.word.size());
    if (!IsDigit(rest.back()) && rest.back() != ' ') continue;  // "1954ABCE" has none
    std::optional<CalendarDate> date = LayoutDate(TrimRight(rest), layout, era.before_common_era);
    if (!date || layout == Layout::kMonthNumber || date->alternate_year > 0) return std::nullopt;
    return date;
  }
  return LayoutDate(text, layout, false);
}

// The year as a number on one line from the past to the future.
int TimeLine(const CalendarDate& date) {
  return date.before_common_era ? 1 - date.year : date.year;
}

bool InOrder(const CalendarDate& first, const CalendarDate& second) {
  return TimeLine(first) <= TimeLine(second);
}

// The import's short range "d1-d2" (and "y1-y2"), split at the first "-"
// that leaves a date on either side. A number of one or two digits before a
// four-digit year ("12-1954") reads as a month and year, and is no range.
std::optional<StoredDate> ShortRange(std::string_view text) {
  for (size_t at = text.find('-'); at != std::string_view::npos; at = text.find('-', at + 1)) {
    std::string_view left = Trim(text.substr(0, at));
    std::string_view right = Trim(text.substr(at + 1));
    std::optional<CalendarDate> first = PlainDate(left);
    std::optional<CalendarDate> second = PlainDate(right);
    if (!first || !second) continue;
    if (IsNumber(left) && left.size() <= 2 && IsNumber(right) && right.size() == 4) {
      return std::nullopt;
    }
    if (!InOrder(*first, *second)) return std::nullopt;
    return StoredDate{DateForm::kBetween, *first, *second};
  }
  return std::nullopt;
}

struct Qualifier {
  std::string_view word;
  DateForm form;
};
constexpr std::array<Qualifier, 7> kQualifiers = {{
    {"ABT", DateForm::kAbout},
    {"CIR", DateForm::kAbout},
    {"CAL", DateForm::kCalculated},
    {"EST", DateForm::kEstimated},
    {"BEF", DateForm::kBefore},
    {"AFT", DateForm::kAfter},
    {"TO", DateForm::kTo},
}};

std::optional<DateForm> QualifierOf(std::string_view word) {
  for (const Qualifier& qualifier : kQualifiers) {
    if (word == qualifier.word) return qualifier.form;
  }
  return std::nullopt;
}

// Two dates joined by a word: "x AND y", "x TO y", in their order.
std::optional<StoredDate> TwoDates(std::string_view text, std::string_view joint, DateForm form) {
  size_t at = text.find(joint);
  if (at == std::string_view::npos) return std::nullopt;
  std::optional<CalendarDate> first = PlainDate(Trim(text.substr(0, at)));
  std::optional<CalendarDate> second = PlainDate(Trim(text.substr(at + joint.size())));
  if (!first || !second || !InOrder(*first, *second)) return std::nullopt;
  return StoredDate{form, *first, *second};
}

// A date with or without qualifier, in capitals and trimmed.
std::optional<StoredDate> QualifiedDate(std::string_view text) {
  size_t letters = 0;
  while (letters < text.size() && text[letters] >= 'A' && text[letters] <= 'Z') ++letters;
  // The import keeps a qualifier written without a blank: "AFTMAY 04 1954".
  if (letters > 3 && QualifierOf(text.substr(0, 3)) &&
      MonthOfAbbreviation(text.substr(3, letters - 3))) {
    letters = 3;
  }
  std::string_view word = text.substr(0, letters);
  std::string_view rest = TrimLeft(text.substr(letters));
  if (std::optional<DateForm> form = QualifierOf(word)) {
    // An abbreviation's period: "abt. 1850", "bef.4 MAY 1954".
    if (word.size() == 3 && text.substr(letters).starts_with('.')) {
      rest = TrimLeft(text.substr(letters + 1));
    }
    std::optional<CalendarDate> date = PlainDate(rest);
    if (!date) return std::nullopt;
    return StoredDate{*form, *date, {}};
  }
  if (word == "BET") return TwoDates(rest, " AND ", DateForm::kBetween);
  if (word == "FROM") {
    if (rest.find(" TO ") != std::string_view::npos) {
      return TwoDates(rest, " TO ", DateForm::kFromTo);
    }
    std::optional<CalendarDate> date = PlainDate(rest);
    if (!date) return std::nullopt;
    return StoredDate{DateForm::kFrom, *date, {}};
  }
  if (std::optional<CalendarDate> date = PlainDate(text)) {
    return StoredDate{DateForm::kExact, *date, {}};
  }
  return ShortRange(text);
}

// --- Writing ------------------------------------------------------------------

enum class Dialect { kGedcom551, kGedcom7 };

std::string DateText(const CalendarDate& date, Dialect dialect) {
  std::string out;
  if (date.day > 0) out = std::to_string(date.day) + " ";
  if (date.month > 0) out += std::string(MonthAbbreviation(date.month)) + " ";
  if (date.alternate_year > 0 && dialect == Dialect::kGedcom7) {
    out += std::to_string(date.alternate_year);
  } else {
    out += std::to_string(date.year);
  }
  if (date.alternate_year > 0 && dialect == Dialect::kGedcom551) {
    int digits = date.alternate_year % 100;
    out += (digits < 10 ? "/0" : "/") + std::to_string(digits);
  }
  if (date.before_common_era) out += dialect == Dialect::kGedcom7 ? " BCE" : " B.C.";
  return out;
}

std::string_view FormWord(DateForm form) {
  switch (form) {
    case DateForm::kExact: return "";
    case DateForm::kAbout: return "ABT ";
    case DateForm::kCalculated: return "CAL ";
    case DateForm::kEstimated: return "EST ";
    case DateForm::kBefore: return "BEF ";
    case DateForm::kAfter: return "AFT ";
    case DateForm::kFrom:
    case DateForm::kFromTo: return "FROM ";
    case DateForm::kTo: return "TO ";
    case DateForm::kBetween: return "BET ";
  }
  return "";
}

std::string ValueText(const StoredDate& date, Dialect dialect) {
  std::string out = std::string(FormWord(date.form)) + DateText(date.first, dialect);
  if (date.form == DateForm::kFromTo) out += " TO " + DateText(date.second, dialect);
  if (date.form == DateForm::kBetween) out += " AND " + DateText(date.second, dialect);
  return out;
}

bool HasDualYear(const StoredDate& date) {
  return date.first.alternate_year > 0 || date.second.alternate_year > 0;
}

}  // namespace

std::optional<StoredDate> ReadStoredDate(std::string_view stored) {
  std::string_view text = Trim(stored);
  if (text.empty()) return std::nullopt;
  return QualifiedDate(Capitals(text));
}

std::string ModernDate(std::string_view stored) {
  std::string_view text = Trim(stored);
  if (text.empty()) return {};
  if (std::optional<StoredDate> date = ReadStoredDate(text)) {
    return ValueText(*date, Dialect::kGedcom551);
  }
  if (text.front() == '(' && text.back() == ')') return std::string(text);
  return "(" + std::string(text) + ")";
}

Gedcom7Date Gedcom7DateOf(std::string_view stored) {
  std::string_view text = Trim(stored);
  Gedcom7Date out;
  if (text.empty()) return out;
  out.present = true;
  if (std::optional<StoredDate> date = ReadStoredDate(text)) {
    out.value = ValueText(*date, Dialect::kGedcom7);
    if (HasDualYear(*date)) out.phrase = std::string(text);
    return out;
  }
  if (text.size() > 2 && text.front() == '(' && text.back() == ')') {
    std::string_view inside = Trim(text.substr(1, text.size() - 2));
    if (!inside.empty()) text = inside;
  }
  out.phrase = std::string(text);
  return out;
}

}  // namespace rw
