/*
 * Works out what an import added from two readings of the conversion's next record numbers.
 * RecordsOf has to be called before any record is stored, and ImportSummary after the run, when it
 * subtracts the first reading from the numbers reached. The same conversion's report supplies the
 * counts of what was not carried, while ReportText lists that kind of report entry by entry.
 */
#include "cli/import_summary.h"

#include <cstdio>

namespace rw::cli {
namespace {

// "  people           12 added (records 10-21)"
std::string AddedLine(const char* what, int before, int after) {
  // Both are next free numbers: 10 before and 22 after make 12 added, the last being 21.
  int added = after - before;
  char line[128];
  if (added <= 0) {
    std::snprintf(line, sizeof line, "  %-15s %6d added\n", what, 0);
  } else if (added == 1) {
    std::snprintf(line, sizeof line, "  %-15s %6d added (record %d)\n", what, added, before);
  } else {
    std::snprintf(line, sizeof line, "  %-15s %6d added (records %d-%d)\n", what, added, before,
                  after - 1);
  }
  return line;
}

}  // namespace

RecordsBefore RecordsOf(const Conversion& c) {
  // The values go in by position, so their order must stay that of the fields of RecordsBefore.
  return RecordsBefore{c.next_person_number, c.next_marriage_number, c.next_message_number,
                       c.next_location_number};
}

std::string ImportSummary(const Conversion& c, const RecordsBefore& before) {
  std::string out = "Added to the database:\n";
  out += AddedLine("people", before.people, c.next_person_number);
  out += AddedLine("marriages", before.marriages, c.next_marriage_number);
  out += AddedLine("message lines", before.messages, c.next_message_number);
  out += AddedLine("locations", before.locations, c.next_location_number);
  if (c.placeholders_added > 0) {
    out += "  of the people, " + std::to_string(c.placeholders_added) +
           " placeholder(s) \"*Unknown\" for a missing husband or wife\n";
  }
  if (!c.message_text_files.empty()) {
    out += "  message text files created: " + std::to_string(c.message_text_files.size()) + "\n";
  }
  std::vector<ImportReport::Count> counts = c.report.Counts();
  if (counts.empty()) {
    out += "Everything in the file was carried.\n";
    return out;
  }
  out += "Not carried (count, kind, what):\n";
  for (const ImportReport::Count& count : counts) {
    char line[256];
    std::snprintf(line, sizeof line, "  %6d  %s: %s\n", count.count,
                  std::string(KindText(count.kind)).c_str(), count.what.c_str());
    out += line;
  }
  return out;
}

std::string ReportText(const ImportReport& report) {
  std::string out;
  // Lines follow the order the report holds its entries in; no entries give an empty text.
  for (const ImportReport::Entry& entry : report.entries()) {
    out += "line " + std::to_string(entry.line) + ": " + std::string(KindText(entry.kind)) + ": " +
           entry.what + "\n";
  }
  return out;
}

}  // namespace rw::cli
