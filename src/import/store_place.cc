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

void StorePlace(Conversion& c, std::string_view line, int slot, PlaceForm form) {
  RecordFile& locations = c.db.locations;
  const RecordFile& owner = slot <= 5 ? c.db.names : c.db.marriages;
  int number = c.TakeLocationNumber();
  locations.SetNum5(LocationRecord::number, number);
  locations.SetText(LocationRecord::owner,
                    owner.Text(slot <= 5 ? NameRecord::number : MarriageRecord::number));
  locations.SetText(LocationRecord::place, CleanPlace(line, form));
  locations.Blank(LocationRecord::reserved);
  locations.SetText(LocationRecord::slot, std::string(1, static_cast<char>('0' + slot)));
  locations.Blank(LocationRecord::reserved2);
  SetRecordEnd(locations, LocationRecord::record_mark, LocationRecord::record_end);
  locations.Write(number);
  c.status.PlaceStored(number);
  switch (slot) {
    case 6: c.db.marriages.SetNum2(MarriageRecord::marriage_place, number); break;
    case 7: c.db.marriages.SetNum2(MarriageRecord::after_marriage_place, number); break;
    default: c.db.names.SetNum2(NameRecord::places[slot - 1], number); break;
  }
}

}  // namespace rw
