#include "dates/modern_dates.h"

#include <cctype>

#include "base/text.h"
#include "dates/dates.h"
#include "db/records.h"

namespace rw {
namespace {

constexpr size_t kDateWidth = static_cast<size_t>(NameRecord::birth_date.width);
constexpr size_t kValueColumn = 7;  // "2 DATE " comes before the value

// Whether text starts with the keyword (any case) followed by a blank.
bool StartsWithWord(std::string_view text, std::string_view keyword) {
  if (text.size() <= keyword.size() || text[keyword.size()] != ' ') return false;
  for (size_t i = 0; i < keyword.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != keyword[i]) return false;
  }
  return true;
}

// The first " KEYWORD " (any case) in text; npos when there is none.
size_t FindWord(std::string_view text, std::string_view keyword) {
  for (size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
    if (StartsWithWord(text.substr(at + 1), keyword)) return at;
  }
  return std::string_view::npos;
}

std::string DropCalendarEscapes(std::string_view value) {
  std::string text(value);
  for (size_t at = text.find("@#D"); at != std::string::npos; at = text.find("@#D", at)) {
    size_t close = text.find('@', at + 3);
    if (close == std::string::npos) break;
    size_t end = text.find_first_not_of(' ', close + 1);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return text;
}

// The words of the two calendars whose dates read as those of the database,
// taken out with the blanks after them.
std::string DropCalendarWords(std::string text) {
  for (size_t at = 0; at < text.size();) {
    if (at > 0 && text[at - 1] != ' ') {
      at = text.find(' ', at);
      if (at == std::string::npos) break;
      ++at;
      continue;
    }
    std::string_view rest = std::string_view(text).substr(at);
    size_t length = 0;
    for (std::string_view word : {std::string_view("GREGORIAN"), std::string_view("JULIAN")}) {
      if ((rest.size() == word.size() && SameLetters(rest, word)) || StartsWithWord(rest, word)) {
        length = word.size();
      }
    }
    if (length == 0) {
      ++at;
      continue;
    }
    size_t end = text.find_first_not_of(' ', at + length);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return text;
}

// Whether the keyword (any case) is one of the words of text.
bool HasWord(std::string_view text, std::string_view keyword) {
  return StartsWithWord(text, keyword) || FindWord(text, keyword) != std::string_view::npos ||
         (text.size() >= keyword.size() + 1 && text.ends_with(keyword) &&
          text[text.size() - keyword.size() - 1] == ' ' &&
          SameLetters(text.substr(text.size() - keyword.size()), keyword));
}

// "INT d (phrase)": d; empty when the value is not of that form.
std::string_view InterpretedDate(std::string_view text) {
  if (!StartsWithWord(text, "INT") || !text.ends_with(')')) return {};
  size_t open = text.find(" (", 3);
  if (open == std::string_view::npos || open < 4) return {};
  return Trim(text.substr(4, open - 4));
}

// The digits that open the last word starting with a digit.
std::string_view YearOf(std::string_view date) {
  for (size_t end = date.size(); end > 0;) {
    size_t start = date.rfind(' ', end - 1);
    start = start == std::string_view::npos ? 0 : start + 1;
    if (start < end && IsDigit(date[start])) {
      size_t digits = start;
      while (digits < end && IsDigit(date[digits])) ++digits;
      return date.substr(start, digits - start);
    }
    end = start == 0 ? 0 : start - 1;
  }
  return {};
}

bool FitsTidied(const std::string& value) { return TidiedDateValue(value).size() <= kDateWidth; }

// "BET d1 AND d2" / "FROM d1 TO d2" as "d1-d2" or "y1-y2"; empty when the
// text is not a range or neither fits.
std::string ShortRange(std::string_view text) {
  std::string_view first_word, second_word;
  if (StartsWithWord(text, "BET")) {
    first_word = "BET", second_word = "AND";
  } else if (StartsWithWord(text, "FROM")) {
    first_word = "FROM", second_word = "TO";
  } else {
    return {};
  }
  std::string_view rest = text.substr(first_word.size() + 1);
  size_t between = FindWord(rest, second_word);
  if (between == std::string_view::npos) return {};
  std::string_view first = Trim(rest.substr(0, between));
  std::string_view second = Trim(rest.substr(between + second_word.size() + 2));
  if (first.empty() || second.empty()) return {};
  std::string range = std::string(first) + "-" + std::string(second);
  if (FitsTidied(range)) return range;
  std::string_view first_year = YearOf(first), second_year = YearOf(second);
  if (first_year.empty() || second_year.empty()) return {};
  // A year before the common era keeps its era.
  auto era = [](std::string_view date) { return HasWord(date, "BCE") ? " BCE" : ""; };
  range = std::string(first_year) + era(first) + "-" + std::string(second_year) + era(second);
  return FitsTidied(range) ? range : std::string();
}

}  // namespace

std::string SimplifiedDateValue(std::string_view value, bool gedcom7) {
  std::string text = DropCalendarEscapes(value);
  if (gedcom7) text = DropCalendarWords(std::move(text));
  // The forms are told by the value without the blanks a program pads it
  // with; a value of no form keeps them, as the tidying has always seen it.
  std::string_view form = TrimRight(text);
  if (std::string_view date = InterpretedDate(form); !date.empty()) return std::string(date);
  if (form.size() > kDateWidth) {
    if (std::string range = ShortRange(form); !range.empty()) return range;
  }
  return text;
}

bool IsSimplifiedDate(std::string_view value, bool gedcom7) {
  if (gedcom7 || value.find("@#D") != std::string_view::npos) return false;
  std::string_view form = TrimRight(value);
  return form.size() <= kDateWidth && !StartsWithWord(form, "INT");
}

std::string SimplifiedDateLine(std::string_view line, bool gedcom7) {
  if (line.size() <= kValueColumn || IsSimplifiedDate(line.substr(kValueColumn), gedcom7)) {
    return std::string(line);
  }
  return std::string(line.substr(0, kValueColumn)) +
         SimplifiedDateValue(line.substr(kValueColumn), gedcom7);
}

}  // namespace rw
