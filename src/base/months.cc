#include "base/months.h"

#include "base/text.h"

namespace rw {
namespace {

constexpr std::string_view kMonthTable = "___JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

}  // namespace

std::string_view MonthAbbreviation(int month) {
  if (month < 0 || month > 12) month = 0;
  return kMonthTable.substr(static_cast<size_t>(3 * month), 3);
}

int MonthOfAbbreviation(std::string_view text) {
  // Every abbreviation is of three letters, capitals in the table.
  if (text.size() != 3) return 0;
  const std::string capitals = Capitals(text);
  for (int month = 1; month <= 12; ++month) {
    if (capitals == MonthAbbreviation(month)) return month;
  }
  return 0;
}

}  // namespace rw
