#include "import/store_place.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/text.h"

namespace rw {

namespace {

constexpr int kPlaceWidth = LocationRecord::place.width;

// The columns of a place line that its field is cleaned from.
constexpr int kFirstColumn = 8, kLastColumn = 57;
constexpr size_t kColumns = kLastColumn - kFirstColumn + 1;

// Writes the cleaned value of raw to out, which has room for twice as many
// characters as raw (a comma takes at most one blank after it), and
// returns how many it wrote.
size_t CleanInto(std::string_view raw, PlaceForm form, char* out) {
  raw = TrimRight(raw);
  if (form == PlaceForm::kPaf21) raw = TrimLeft(raw);
  // A run of commas stands as one; without two commas side by side the
  // value is the text as it stands.
  std::string collapsed;
  std::string_view value = raw;
  if (raw.find(",,") != std::string_view::npos) {
    collapsed.reserve(raw.size());
    for (char ch : raw) {
      if (ch == ',' && !collapsed.empty() && collapsed.back() == ',') continue;
      collapsed += ch;
    }
    value = collapsed;
  }
  if (form == PlaceForm::kPaf21 && !value.empty() && value.front() == ',') value.remove_prefix(1);
  // A blank after each comma that has none, from the left, while the whole
  // text with the blanks put in so far is at most 39 characters; a last
  // comma takes none. The value ends in no blank.
  char* const start = out;
  size_t length = value.size();
  size_t at = 0;
  for (;;) {
    const size_t comma = length > 39 ? std::string_view::npos : value.find(',', at);
    const size_t end = comma == std::string_view::npos ? value.size() : comma + 1;
    out = std::copy(value.begin() + static_cast<std::ptrdiff_t>(at),
                    value.begin() + static_cast<std::ptrdiff_t>(end), out);
    if (comma == std::string_view::npos) break;
    at = end;
    if (at < value.size() && value[at] != ' ') {
      *out++ = ' ';
      ++length;
    }
  }
  return static_cast<size_t>(out - start);
}

std::string CleanValue(std::string_view raw, PlaceForm form) {
  std::string value(2 * raw.size(), ' ');
  value.resize(CleanInto(raw, form, value.data()));
  return value;
}

}  // namespace

std::string CleanPlace(std::string_view line, PlaceForm form) {
  return CleanValue(Columns(line, kFirstColumn, kLastColumn), form);
}

bool PlaceIsCut(std::string_view line, PlaceForm form) {
  // Tidying lengthens a value only up to the field's width, so a value that
  // fits as written fits tidied.
  if (TrimRight(Columns(line, 8, static_cast<int>(line.size()))).size() <=
      static_cast<size_t>(kPlaceWidth)) {
    return false;
  }
  std::string whole = CleanValue(Columns(line, 8, static_cast<int>(line.size())), form);
  // A line that ends within the columns read is stored from the same tidied text.
  std::string stored = line.size() <= kLastColumn ? whole.substr(0, kPlaceWidth)
                                                  : CleanPlace(line, form).substr(0, kPlaceWidth);
  return whole.size() > TrimRight(stored).size();
}

int StorePlace(Conversion& c, int owner, std::string_view line, int slot, PlaceForm form) {
  int number = c.TakeLocationNumber();
  Record<LocationRecord> location = NewRecord<LocationRecord>(number);
  location.SetNum5(LocationRecord::owner, owner);
  // Cleaned where it is set, as CleanPlace cleans it.
  std::array<char, 2 * kColumns> place;
  const size_t size = CleanInto(Columns(line, kFirstColumn, kLastColumn), form, place.data());
  location.SetText(LocationRecord::place, std::string_view(place.data(), size));
  const char slot_digit = static_cast<char>('0' + slot);
  location.SetText(LocationRecord::slot, std::string_view(&slot_digit, 1));
  c.db.locations.Write(number, location);
  c.status.PlaceStored(number);
  return number;
}

}  // namespace rw
