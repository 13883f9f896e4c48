// Places of dated events. Every place line becomes a new location record
// (places are never shared), owned by the person or marriage being built,
// which links it from the place field of its date slot.
#pragma once

#include <string>
#include <string_view>

#include "run/conversion.h"

namespace rw {

enum class PlaceForm {
  kPaf21,  // leading blanks and a leading comma removed
  kPaf20,  // both kept
};

// The cleaned value of a "2 PLAC" line (columns 8-57): runs of commas made
// one, and a blank after each comma while the text is at most 39 characters.
std::string CleanPlace(std::string_view line, PlaceForm form);
// Whether the place field keeps less than the line holds: the line's whole
// value, cleaned, is longer than what the field stores of it.
bool PlaceIsCut(std::string_view line, PlaceForm form);

// Writes location record next_location_number for the place of date slot
// (1-5 of a person, 6-7 of a marriage) and returns its number, for the
// owner's place field. owner_number is the owner's record number as its
// number field holds it, the text the location's owner field takes.
int StorePlace(Conversion& c, std::string_view owner_number, std::string_view line, int slot,
               PlaceForm form = PlaceForm::kPaf21);

}  // namespace rw
