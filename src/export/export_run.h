// What the two passes of the export share: the conversion, the name and
// marriage records read once, the marriages that get a family record, the
// links of a modern file, and the GEDCOM file being written.
#pragma once

#include <string>
#include <vector>

#include "db/record_table.h"
#include "export/family_links.h"
#include "export/gedcom_writer.h"
#include "host/host_file.h"
#include "run/conversion.h"
#include "run/options.h"

namespace rw {

struct ExportRun {
  ExportRun(Conversion& conversion, const ExportOptions& export_options);

  // Whether marriage m gets a family record, so links to it may be written.
  bool InUse(int m) const {
    return m >= 1 && static_cast<size_t>(m) < in_use.size() && in_use[static_cast<size_t>(m)];
  }

  Conversion& c;
  const ExportOptions& options;
  RecordTable<NameRecord> names;          // records 1 to the people census - 1
  RecordTable<MarriageRecord> marriages;  // records 1 to next_marriage_number - 1
  // Records 1 to next_location_number - 1: a person's places and those of
  // the person's marriages lie far apart in the file.
  RecordTable<LocationRecord> places;
  std::vector<bool> in_use;
  // A modern file's links both ways (empty for the PAF 2.1 file, which
  // writes the links as the records hold them).
  FamilyLinks links;
  GedcomWriter out;
  // What a "$$" line must never bring in, known by their identities from
  // the start of the export, so that each text file is looked at once: the
  // files of the database, and the GEDCOM file being written (the file
  // written and the one it replaces).
  std::vector<FileIdentity> database_files;
  std::vector<FileIdentity> output_files;
};

// A marriage is in use when its husband field is empty, or when the husband
// named there lists it among his own marriages. One entry per marriage
// number, 0 to the table's count.
std::vector<bool> MarriagesInUse(RecordTable<MarriageRecord>& marriages,
                                 RecordTable<NameRecord>& names);

// The 40-character place of a location record; 40 blanks for no reference.
std::string PlaceText(RecordTable<LocationRecord>& places, int location);

// One individual record per person, each told as it is reached.
void WriteIndividuals(ExportRun& run);
// One family record per marriage in use, each marriage told as it is reached.
void WriteFamilies(ExportRun& run);

}  // namespace rw
