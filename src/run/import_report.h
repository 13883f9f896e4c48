// What an import did not carry into the database, counted by kind, each
// with the GEDCOM line numbers where it happened: records and tags passed
// over, later values passed over in favour of the first, marriages and
// children past the database's slots, fields cut to their width, values
// that a later line replaced in their field. The dialogue shows none of
// it; the command line prints the counts and can write every line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class ImportReport {
 public:
  // A new kind is one more value here and one more row in the table of
  // their words (import_report.cc).
  enum class Kind {
    kRecordPassedOver,  // a record of another type: "SOUR", "REPO", "NOTE" not referred to, ...
    kTagPassedOver,     // a tag inside an individual or family: "INDI RESI", "FAM DIV", ...
    kLaterValue,        // a later "NAME", "BIRT", "FAMC", ...
    kOverLimit,         // "ninth marriage", "25th child"
    kFieldCut,          // "name", "place", "occupation", "reference number", "date", "title"
    kReplaced,          // a "TITL" or "OCCU" whose value a later line put in its place
    kNoIdentifier,      // a reference line whose identifier cannot be read: "INDI FAMS", ...
    kVoidPointer,       // a pointer to nothing, "@VOID@": "INDI FAMC", "FAM CHIL", ...
    kNamedNoRecord,     // named by a reference but without a record: "INDI", "FAM", "NOTE"
    kRecordReplaced,    // a record whose identifier an earlier one had: "INDI", "FAM"
    kNoLevel,           // a line that does not begin with a level number, by its record: "INDI"
  };
  struct Entry {
    Kind kind;
    std::string what;
    int line;  // from 1, in the GEDCOM file
  };

  void Add(Kind kind, std::string_view what, int line);
  // Puts the entries of another report in this one's, as if they had been
  // added when it held its first `at` entries.
  void Insert(size_t at, ImportReport&& earlier);
  // Entries of kind and what, counted; in the order of their first entry.
  struct Count {
    Kind kind;
    std::string what;
    int count;
  };
  std::vector<Count> Counts() const;
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
  std::map<std::pair<Kind, std::string>, size_t> first_;  // the index of the first entry
};

// The words a report line uses for a kind ("passed over", "cut to its width", ...).
std::string_view KindText(ImportReport::Kind kind);

}  // namespace rw
