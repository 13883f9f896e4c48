/*
 * Turns month numbers into abbreviations and back through one packed string, in which month m
 * starts at 3 * m.
 */
#include "base/months.h"

#include "base/text.h"

namespace rw {
namespace {

constexpr std::string_view kMonthTable = "___JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

}  // namespace

std::string_view MonthAbbreviation(int month) {
  // Slot 0 holds the "___", so an out-of-range number reads that instead of running past the
  // table.
  if (month < 0 || month > 12) month = 0;
  return kMonthTable.substr(static_cast<size_t>(3 * month), 3);
}

int MonthOfAbbreviation(std::string_view text) {
  // Every abbreviation is of three letters, capitals in the table.
  if (text.size() != 3) return 0;
  const char first = Capital(text[0]), second = Capital(text[1]), third = Capital(text[2]);
  // Starting at 1 makes "___" give 0, like any unknown text.
  for (int month = 1; month <= 12; ++month) {
    const std::string_view abbreviation = MonthAbbreviation(month);
    if (abbreviation[0] == first && abbreviation[1] == second && abbreviation[2] == third) {
      return month;
    }
  }
  return 0;
}

}  // namespace rw
