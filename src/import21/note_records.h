// The note records of a PAF 2.1 file ("0 @N12@ NOTE ...", GEDCOM 7's shared
// notes "0 @N12@ SNOTE ..."), which today's programs write once and refer to
// from each person ("1 NOTE @N12@", "1 SNOTE @N12@"). They may stand
// anywhere in the file, so the import finds them first and keeps only where
// each one starts; a person's reference then reads its lines from the file
// again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/files.h"
#include "run/conversion.h"

namespace rw::paf21 {

// One line of a note record: its first line's text starts the note, a
// "1 CONT" line is a further note line, a "1 CONC" line's text joins the
// line before it.
struct NoteText {
  std::string_view text;
  bool starts_note = false;
  bool joins = false;
  bool html = false;  // the record's "1 MIME" is text/html
};

class NoteRecords {
 public:
  using Decode = std::function<void(std::string& line)>;

  // Reads the GEDCOM file (source: its name, or the file the import reads in
  // its place) once for the note records; a read error ends the program with
  // a report. decode turns each line into the database's text. A note record
  // that no reference can name (no usable identifier, or one an earlier
  // note record has) goes into the report as a record passed over, as does
  // every other record after "0 TRLR", which the passes do not read; so
  // does every line that does not begin with a level number, which no pass
  // can read.
  void Index(Conversion& c, const std::string& source, Decode decode);

  // Hands over the lines of the note record with this identifier (the text
  // between its "@" signs), in order. False for an identifier that has no
  // record. A record whose text is itself a reference hands over nothing and
  // counts as named by no one, so that the report lists it.
  bool Copy(std::string_view identifier, const std::function<void(const NoteText&)>& take);

  // Whether the note of the "1 NOTE" line at this line number of the file
  // is HTML: a "2 MIME text/html" line stands among its lines.
  bool IsHtmlNote(int line) const;

  // The individual and family records with a usable identifier the scan found.
  int individuals() const { return individuals_; }
  int families() const { return families_; }

  // Every note record no person referred to, as a record passed over.
  void ReportUnreferenced(ImportReport& report) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  Conversion* c_ = nullptr;
  int individuals_ = 0;
  int families_ = 0;
  Decode decode_;
  TextReader reader_;
  struct Start {
    int64_t offset = 0;
    int line = 0;
    bool referenced = false;
    bool html = false;
    bool shared = false;  // an SNOTE record
  };
  std::unordered_map<std::string, Start, Hash, std::equal_to<>> starts_;
  std::vector<int> html_note_lines_;  // in the order of the file
};

}  // namespace rw::paf21
