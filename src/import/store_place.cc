#include "import/store_place.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "base/text.h"

namespace rw {

namespace {

constexpr int kPlaceWidth = LocationRecord::place.width;

// The columns of a place line that its field is cleaned from.
constexpr int kFirstColumn = 8, kLastColumn = 57;
constexpr size_t kColumns = kLastColumn - kFirstColumn + 1;

// How many commas of text stand right after another comma.
size_t RepeatedCommas(std::string_view text) {
  size_t count = 0;
  for (size_t at = text.find(",,"); at != std::string_view::npos; at = text.find(",,", at + 1)) {
    ++count;
  }
  return count;
}

// Writes the cleaned value of raw to out, which has room for twice as many
// characters as raw (a comma takes at most one blank after it), and
// returns how many it wrote.
size_t CleanInto(std::string_view raw, PlaceForm form, char* out) {
  raw = TrimRight(raw);
  if (form == PlaceForm::kPaf21) {
    raw = TrimLeft(raw);
    // A leading comma goes, and with it the run of commas it opens.
    const size_t text = raw.find_first_not_of(',');
    raw.remove_prefix(text == std::string_view::npos ? raw.size() : text);
  }
  // A run of commas stands as one. A blank goes after each comma that has
  // none, from the left, while the whole text (its runs made one, with the
  // blanks put in so far) is at most 39 characters; a last comma takes none.
  // The value ends in no blank.
  size_t blanks = 0;
  // Made one, the runs only shorten the text: they are counted once the
  // text with them is too long, and mostly never.
  std::optional<size_t> repeated;
  const auto fits = [&] {
    if (raw.size() + blanks <= 39) return true;
    if (!repeated) repeated = RepeatedCommas(raw);
    return raw.size() - *repeated + blanks <= 39;
  };
  char* const start = out;
  size_t at = 0;
  for (;;) {
    const size_t comma = raw.find(',', at);
    const size_t end = comma == std::string_view::npos ? raw.size() : comma + 1;
    out = std::copy(raw.begin() + static_cast<std::ptrdiff_t>(at),
                    raw.begin() + static_cast<std::ptrdiff_t>(end), out);
    if (comma == std::string_view::npos) break;
    at = end;
    while (at < raw.size() && raw[at] == ',') ++at;  // the rest of its run
    if (at < raw.size() && raw[at] != ' ' && fits()) {
      *out++ = ' ';
      ++blanks;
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

int StorePlace(Conversion& c, std::string_view owner_number, std::string_view line, int slot,
               PlaceForm form) {
  int number = c.TakeLocationNumber();
  Record<LocationRecord> location = NewRecord<LocationRecord>(number);
  // Both are number fields of five characters: the owner's is copied, not made anew.
  location.SetText(LocationRecord::owner, owner_number);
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
