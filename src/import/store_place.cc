#include "import/store_place.h"

#include "base/text.h"

namespace rw {

namespace {

constexpr int kPlaceWidth = LocationRecord::place.width;

std::string CleanValue(std::string_view raw, PlaceForm form) {
  raw = TrimRight(raw);
  if (form == PlaceForm::kPaf21) raw = TrimLeft(raw);
  // A run of commas stands as one; without two commas side by side the
  // value is the text as it stands.
  std::string value;
  if (raw.find(",,") == std::string_view::npos) {
    value.assign(raw);
  } else {
    value.reserve(raw.size());
    for (char ch : raw) {
      if (ch == ',' && !value.empty() && value.back() == ',') continue;
      value += ch;
    }
  }
  if (form == PlaceForm::kPaf21 && !value.empty() && value.front() == ',') value.erase(0, 1);
  size_t search = 0;
  for (;;) {
    value.resize(TrimRight(value).size());
    if (value.size() > 39) break;
    size_t comma = value.find(',', search);
    if (comma == std::string::npos) break;
    search = comma + 1;
    if (search == value.size() || value[search] != ' ') value.insert(search, 1, ' ');
  }
  return value;
}

}  // namespace

std::string CleanPlace(std::string_view line, PlaceForm form) {
  return CleanValue(Columns(line, 8, 57), form);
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
  std::string stored = line.size() <= 57 ? whole.substr(0, kPlaceWidth)
                                         : CleanPlace(line, form).substr(0, kPlaceWidth);
  return whole.size() > TrimRight(stored).size();
}

int StorePlace(Conversion& c, int owner, std::string_view line, int slot, PlaceForm form) {
  int number = c.TakeLocationNumber();
  Record<LocationRecord> location = NewRecord<LocationRecord>(number);
  location.SetNum5(LocationRecord::owner, owner);
  location.SetText(LocationRecord::place, CleanPlace(line, form));
  location.SetText(LocationRecord::slot, std::string(1, static_cast<char>('0' + slot)));
  c.db.locations.Write(number, location);
  c.status.PlaceStored(number);
  return number;
}

}  // namespace rw
