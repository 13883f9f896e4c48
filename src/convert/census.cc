/*
 * Turns the census of each open record file into the next free record number and shows the record
 * counts, each one less.
 */
#include "convert/census.h"

#include <cstdint>

#include "base/text.h"
#include "host/console.h"
#include "host/program_end.h"

namespace rw {
namespace {

int CensusOf(const RecordFile& file) {
  int64_t census = file.Census();
  // Compared in 64 bits, before the narrowing to int below could lose digits.
  if (census > kMaxRecordNumber) {
    throw ProgramEnd{ExitStatus::kFailed,
                     file.name() + " holds more than 32766 records - too many for Rootwell."};
  }
  return static_cast<int>(census);
}

}  // namespace

void TakeCensus(Conversion& c, Console& console) {
  // All four are taken before anything is shown, so a file too large ends the run without a
  // partial list.
  c.people_census = c.next_person_number = CensusOf(c.db.names);
  c.marriage_census = c.next_marriage_number = CensusOf(c.db.marriages);
  c.next_message_number = CensusOf(c.db.messages);
  c.next_location_number = CensusOf(c.db.locations);
  console.WriteLine();
  console.WriteLine("Rootwell files currently contain:");
  // A census of 1 means no records yet: 0 is shown and the next person gets number 1.
  console.WriteLine(NumberText(c.people_census - 1) + "people");
  console.WriteLine(NumberText(c.next_marriage_number - 1) + "marriages");
  console.WriteLine(NumberText(c.next_message_number - 1) + "message lines");
  console.WriteLine(NumberText(c.next_location_number - 1) + "locations");
}

}  // namespace rw
