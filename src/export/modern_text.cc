#include "export/modern_text.h"

#include <array>
#include <optional>

#include "base/months.h"
#include "base/text.h"
#include "base/utf8.h"

namespace rw {
namespace {

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

bool IsNumber(std::string_view text) { return AllOf(text, "0123456789"); }

// A day or month the user did not know: 00, ??, __, ___ (and the like).
bool IsUnknown(std::string_view text) { return AllOf(text, "0?_-"); }

int MonthOfName(std::string_view text) {
  for (int month = 1; month <= 12; ++month) {
    if (text == MonthAbbreviation(month)) return month;
  }
  return 0;
}

bool IsMonthWord(std::string_view text) { return MonthOfName(text) > 0 || AllOf(text, "_"); }

int NumberOf(std::string_view digits) {
  int value = 0;
  for (char ch : digits) value = value * 10 + (ch - '0');
  return value;
}

// A GEDCOM year: three or four digits (leading zeros dropped, at least 100),
// with an optional two-digit alternate year "/11". Empty when it is none.
std::string YearText(std::string_view text, int& year) {
  std::string_view alternate;
  size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    alternate = text.substr(slash + 1);
    text = text.substr(0, slash);
    if (alternate.size() != 2 || !IsNumber(alternate)) return {};
  }
  if (text.size() < 3 || text.size() > 4 || !IsNumber(text)) return {};
  year = NumberOf(text);
  if (year < 100) return {};
  std::string out = std::to_string(year);
  if (!alternate.empty()) out += "/" + std::string(alternate);
  return out;
}

int DaysIn(int month, int year) {
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && year % 4 != 0) return 28;
  return kDays[static_cast<size_t>(month - 1)];
}

// Day, month (a number or a name) and year put together as "4 MAY 1954",
// "MAY 1954" or "1954"; nothing when they cannot make a date.
std::optional<std::string> Compose(std::string_view day, std::string_view month,
                                   std::string_view year) {
  int year_value = 0;
  std::string year_text = YearText(year, year_value);
  if (year_text.empty()) return std::nullopt;
  int month_value = 0;
  if (IsUnknown(month) || AllOf(month, "_")) {
    month_value = 0;
  } else if (MonthOfName(month) > 0) {
    month_value = MonthOfName(month);
  } else if (IsNumber(month) && NumberOf(month) <= 12) {
    month_value = NumberOf(month);
  } else {
    return std::nullopt;
  }
  int day_value = 0;
  if (!day.empty() && !IsUnknown(day)) {
    if (!IsNumber(day) || month_value == 0) return std::nullopt;
    day_value = NumberOf(day);
    if (day_value < 1 || day_value > DaysIn(month_value, year_value)) return std::nullopt;
  }
  std::string out;
  if (day_value > 0) out = std::to_string(day_value) + " ";
  if (month_value > 0) out += std::string(MonthAbbreviation(month_value)) + " ";
  return out + year_text;
}

// Eight characters of digits (or ?, _, -): month, day, year as the import
// stores them; failing that day, month, year; failing that year, month, day.
std::optional<std::string> EightDigits(std::string_view t) {
  if (auto date = Compose(t.substr(2, 2), t.substr(0, 2), t.substr(4, 4))) return date;
  if (auto date = Compose(t.substr(0, 2), t.substr(2, 2), t.substr(4, 4))) return date;
  return Compose(t.substr(6, 2), t.substr(4, 2), t.substr(0, 4));
}

std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    std::string_view part = text.substr(start, at == std::string_view::npos ? at : at - start);
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// A date without qualifier, in capitals and trimmed.
std::optional<std::string> PlainDate(std::string_view text) {
  std::vector<std::string_view> parts;
  if (text.find(' ') != std::string_view::npos) {
    parts = SplitOn(text, ' ');
  } else if (SplitOn(text, '/').size() == 3) {
    parts = SplitOn(text, '/');  // 05/04/1954; a single "/" is an alternate year
  } else if (text.find('-') != std::string_view::npos) {
    parts = SplitOn(text, '-');
  } else {
    parts = {text};
  }
  switch (parts.size()) {
    case 1:
      if (text.size() == 8 && AllOf(text, "0123456789?_-")) return EightDigits(text);
      if (text.size() == 6 && AllOf(text, "0123456789?_-") && IsNumber(text.substr(4))) {
        return Compose(text.substr(2, 2), text.substr(0, 2), "19" + std::string(text.substr(4)));
      }
      return Compose("", "0", text);
    case 2:
      if (!IsMonthWord(parts[0])) return std::nullopt;
      return Compose("", parts[0], parts[1]);
    case 3:
      if (IsMonthWord(parts[1])) return Compose(parts[0], parts[1], parts[2]);
      if (IsMonthWord(parts[0])) return Compose(parts[1], parts[0], parts[2]);
      return Compose(parts[1], parts[0], parts[2]);  // 05/04/1954, 05-04-1954
    default: return std::nullopt;
  }
}

std::optional<std::string> QualifiedDate(std::string_view text) {
  size_t letters = 0;
  while (letters < text.size() && text[letters] >= 'A' && text[letters] <= 'Z') ++letters;
  auto is_short_qualifier = [](std::string_view word) {
    return word == "ABT" || word == "CIR" || word == "CAL" || word == "EST" || word == "BEF" ||
           word == "AFT";
  };
  // The import keeps a qualifier written without a blank: "AFTMAY 04 1954".
  if (letters > 3 && is_short_qualifier(text.substr(0, 3)) &&
      MonthOfName(text.substr(3, letters - 3)) > 0) {
    letters = 3;
  }
  std::string_view word = text.substr(0, letters);
  std::string_view rest = TrimLeft(text.substr(letters));
  if (is_short_qualifier(word) || word == "TO") {
    std::optional<std::string> date = PlainDate(rest);
    if (!date) return std::nullopt;
    return std::string(word == "CIR" ? "ABT" : word) + " " + *date;
  }
  if (word == "BET" || word == "FROM") {
    std::string_view joint = word == "BET" ? " AND " : " TO ";
    size_t at = rest.find(joint);
    if (at == std::string_view::npos) {
      if (word == "BET") return std::nullopt;
      std::optional<std::string> from = PlainDate(rest);
      if (!from) return std::nullopt;
      return "FROM " + *from;
    }
    std::optional<std::string> first = PlainDate(Trim(rest.substr(0, at)));
    std::optional<std::string> second = PlainDate(Trim(rest.substr(at + joint.size())));
    if (!first || !second) return std::nullopt;
    return std::string(word) + " " + *first + std::string(joint) + *second;
  }
  return PlainDate(text);
}

// Runs of blanks made one, and the ends trimmed; words of five underscores left out.
std::string NamePart(std::string_view text) {
  std::string out;
  for (std::string_view word : SplitOn(text, ' ')) {
    if (word == "_____") continue;
    if (!out.empty()) out += ' ';
    out += word;
  }
  return out;
}

// Where to end a piece of at most width bytes of text (which is longer):
// the last cut with no blank on either side and not inside a UTF-8
// sequence, else the last cut not inside a sequence.
size_t CutPoint(std::string_view text, size_t width) {
  size_t fallback = 0;
  for (size_t cut = width; cut > 0; --cut) {
    if (IsUtf8Continuation(text[cut])) continue;
    if (fallback == 0) fallback = cut;
    if (text[cut - 1] != ' ' && text[cut] != ' ') return cut;
  }
  return fallback > 0 ? fallback : width;  // width only for text that is not UTF-8
}

}  // namespace

std::string ModernDate(std::string_view stored) {
  std::string_view text = Trim(stored);
  if (text.empty()) return {};
  if (std::optional<std::string> date = QualifiedDate(Capitals(text))) return *date;
  if (text.front() == '(' && text.back() == ')') return std::string(text);
  return "(" + std::string(text) + ")";
}

ModernName ModernNameOf(const SplitName& split) {
  ModernName name;
  name.given = NamePart(split.given);
  name.surname = NamePart(split.surname);
  std::string_view suffix = Trim(split.suffix);
  if (!suffix.empty() && suffix.front() == ',') suffix.remove_prefix(1);
  name.suffix = NamePart(suffix);
  if (!name.given.empty()) name.value = name.given + " ";
  name.value += "/" + name.surname + "/";
  if (!name.suffix.empty()) name.value += " " + name.suffix;
  return name;
}

char ModernSex(std::string_view stored) {
  if (stored == "M" || stored == "m") return 'M';
  if (stored == "F" || stored == "f") return 'F';
  return 'U';
}

std::vector<std::string_view> SplitForConc(std::string_view value, size_t first_width,
                                           size_t conc_width) {
  std::vector<std::string_view> pieces;
  size_t width = first_width;
  while (value.size() > width) {
    size_t cut = CutPoint(value, width);
    pieces.push_back(value.substr(0, cut));
    value.remove_prefix(cut);
    width = conc_width;
  }
  pieces.push_back(value);
  return pieces;
}

}  // namespace rw
